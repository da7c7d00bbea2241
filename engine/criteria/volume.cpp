// Volume criterion: how loud the note can be, as the radiated power PUITOT PCR weighted by the
// ease of emission ESTOCA, per unit of energy stored in the column. A column that stores no
// energy gives 0.

#include "criteria/volume.h"

namespace vexa {

void volume(float PUITOT, float ESTO, float ESTOCA, float PCR, float& PRAYR, float& VOL) {
  if (ESTO == 0.0f) {
    PRAYR = 0.0f;
  } else {
    PRAYR = static_cast<float>((static_cast<double>(PUITOT) * ESTOCA) *
                               (static_cast<double>(PCR) / ESTO));
  }
  VOL = PRAYR;
}

}  // namespace vexa
