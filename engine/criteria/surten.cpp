// Quality factor of the played resonance: the energy stored in the column times the angular
// frequency, over the power it loses (walls and radiation). Without any dissipated power the
// factor is undefined; it is then given as 0 with a warning.

#include "criteria/surten.h"


namespace vexa {

void surten(float PUITOT, float ESTO, float OTUBE, float& Q, Messages& log) {
  if (PUITOT == 0.0f) {
    log.add(MessageKind::NoQualityFactor);
    Q = 0.0f;
  } else {
    Q = static_cast<float>(static_cast<double>(ESTO) * OTUBE / PUITOT);
  }
  log.add(MessageKind::QualityFactor, 0, Q);
}

}  // namespace vexa
