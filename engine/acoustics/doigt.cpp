// Hole states of one fingering: row J of the fingering table, hole by hole, as reals. 1 closes
// the hole (no flow at its outer end), 0 opens it (no pressure there); any other entry is kept
// as it stands and gives an intermediate termination in the wave solution.

#include "acoustics/doigt.h"

namespace vexa {

void doigt(int J, const FingeringTable& IDOIGT, int NTROU, Holes& holes) {
  for (int i = 1; i <= NTROU; ++i) holes.ETAT(i) = static_cast<float>(IDOIGT(J, i));
}

}  // namespace vexa
