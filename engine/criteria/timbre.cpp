// Timbre: a note sounds rich and stable when the resonances of the column line up with the
// harmonics of the played one. Each harmonic k OTUBE (k = 2 .. 10) up to the highest mode found
// is matched with its nearest mode; STIM is the mean relative mismatch over the ranks 1 .. m
// examined, the fundamental counting as 0. With no mode, or no played frequency, STIM is 0.

#include "criteria/timbre.h"

#include "criteria/proxi.h"

namespace vexa {

void timbre(float OTUBE, const Modes& modes, float& STIM, Messages& log) {
  STIM = 0.0f;
  const int NZ = modes.NZ > kModeCapacity ? kModeCapacity : modes.NZ;
  if (NZ <= 0 || !(OTUBE > 0.0f)) return;

  const float FL = modes.WZERO(NZ);
  float m = 1.0f;
  for (float k = 2.0f; k <= 10.0f; k += 1.0f) {
    const float h = k * OTUBE;
    if (h > FL) break;
    int mode = 0;
    float cents = 0.0f, deviation = 0.0f, nearest = 0.0f;
    proxi(h, modes, mode, cents, deviation, nearest, log);
    STIM = STIM + deviation;
    m = k;
  }
  STIM = STIM / m;
}

}  // namespace vexa
