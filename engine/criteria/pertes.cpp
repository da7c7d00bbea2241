// Losses at the played resonance. The input flow U follows from the pressure gradient of the
// mouthpiece segment at x = 0 by Euler's equation, U = -SSEG dp/dx / (i OTUBE RHOA); the power
// lost in the walls is ZRVP |U|^2 / 2, the radiated power comes from rayonn, and the input
// resistance that would dissipate their sum under the same flow is ZRE = 2 PUITOT / |U|^2.
// Without input flow there is no wall loss and no equivalent resistance (ZRE = 0); without any
// dissipated power the two shares are 0. Both cases are reported on the console.

#include "criteria/pertes.h"

#include <cmath>

#include "acoustics/flow.h"
#include "acoustics/rayonn.h"
#include "precision.h"

namespace vexa {

void pertes(float OTUBE, int NTROU, const Bore& bore, const Holes& holes, const Waves& waves,
            float RHOA, float ZRVP, float RHOC, float& PUITOT, float& ZRE, float& PCR, float& PCV,
            Messages& log) {
  const int n = topSegment(NTROU);

  const float YC = static_cast<float>(bore.SSEG(n) / (static_cast<double>(OTUBE) * RHOA));
  const Complex KP = single(timesJ(wide(waves.KC(n))) - static_cast<double>(bore.CONS(n)));
  const Complex KM = single(timesJ(wide(waves.KC(n))) + static_cast<double>(bore.CONS(n)));
  const Complex D = single(gradientTerm(wide(waves.AS(n)), wide(waves.BS(n)), wide(KP), wide(KM)));
  const Complex U = single(timesJ(static_cast<double>(YC) * wide(D)));
  const float absU = magnitude(U);

  double RU = 0.0, PUIVIS = 0.0;
  const bool noFlow = absU == 0.0f;
  if (noFlow) {
    log.add(MessageKind::NoInputFlow);
  } else {
    RU = 2.0 / (static_cast<double>(absU) * absU);
    PUIVIS = ZRVP / RU;
  }

  float PUIRAY = 0.0f;
  rayonn(OTUBE, NTROU, bore, holes, waves, RHOA, RHOC, PUIRAY);

  PUITOT = static_cast<float>(PUIVIS + PUIRAY);
  if (PUITOT == 0.0f) {
    log.add(MessageKind::NoDissipatedPower);
    PCV = 0.0f;
    PCR = 0.0f;
  } else {
    PCV = static_cast<float>(PUIVIS / PUITOT);
    PCR = static_cast<float>(PUIRAY / static_cast<double>(PUITOT));
  }
  ZRE = noFlow ? 0.0f : static_cast<float>(RU * PUITOT);
}

}  // namespace vexa
