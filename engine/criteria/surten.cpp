// Quality factor of the played resonance: the energy stored in the column times the angular
// frequency, over the power it loses (walls and radiation). Without any dissipated power the
// factor is undefined; it is then given as 0 with a warning.

#include "criteria/surten.h"

#include "format.h"

namespace vexa {

void surten(float PUITOT, float ESTO, float OTUBE, float& Q, std::ostream& console) {
  if (PUITOT == 0.0f) {
    console << " ATTENTION, PUISSANCE DISSIPEE NULLE: Q MIS A 0\n";
    Q = 0.0f;
  } else {
    Q = static_cast<float>(static_cast<double>(ESTO) * OTUBE / PUITOT);
  }
  console << " COEFFICIENT DE SURTENSION =" << formatF(Q, 12, 4) << '\n';
}

}  // namespace vexa
