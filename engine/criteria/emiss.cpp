// Emission: a self-sustained oscillation can start only on a resonance narrow enough, that is
// when its bandwidth OTUBE / Q stays below the threshold EMI1; the criterion is the margin left,
// in units of EMI2. A zero scale EMI2 leaves the criterion undefined: it is then 0, with a
// warning of its own.

#include "criteria/emiss.h"

namespace vexa {

void emiss(float Q, float OTUBE, float EMI1, float EMI2, float& ESTOCA, float& EMI, Messages& log) {
  if (EMI2 == 0.0f) {
    log.add(MessageKind::NoEmissionScale);
    ESTOCA = 0.0f;
  } else {
    const float e =
        static_cast<float>(static_cast<double>(EMI1) / EMI2 -
                           static_cast<double>(OTUBE) / (static_cast<double>(EMI2) * Q));
    if (!(e >= 0.0f)) {  // a zero Q (no bandwidth defined) counts as an infinite bandwidth
      log.add(MessageKind::CannotSpeak);
      ESTOCA = 0.0f;
    } else {
      ESTOCA = e;
    }
  }
  EMI = ESTOCA;
}

}  // namespace vexa
