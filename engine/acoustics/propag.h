#pragma once
// Complex wavenumber of every bore segment at one angular frequency.

#include <cmath>

#include "model.h"

namespace vexa {

// What the wavenumber of a segment takes from the bore and the air, whatever the frequency:
// the inverse speed of sound at its temperature, its mean diameter D and the numerator
// D CSEG pi (1 + 1.581 (gamma - 1) / sqrt(gamma)) sqrt(ETA) of its loss factor.
struct SegmentPropagation {
  double inverseSpeed = 0.0;
  double meanDiameter = 0.0;
  double lossNumerator = 0.0;
};
using PropagationTerms = Table<SegmentPropagation, kSegmentCapacity>;

// The terms of segments 1..NTROU + 1 for the lengths as they stand (they change with the
// fingering's end corrections).
void propagationTerms(const Air& air, int NTROU, const Bore& bore, PropagationTerms& terms);

// The factor 2 V pi/4 of the loss denominators at angular frequency W, V = sqrt(2 W RHOA)
// stored in single precision.
inline double lossScale(float W, float RHOA) {
  constexpr float kQuarterPi = 0.7853975f;
  const float V = static_cast<float>(std::sqrt(2.0 * W * RHOA));
  return 2.0 * V * kQuarterPi;
}

// KC = (W / c) (1 + (1 - j) eps), eps = lossNumerator / (2 V pi/4 D^2), for a double or a
// pack of doubles (W and scale the angular frequency and its lossScale); both parts are
// returned unrounded. Always inlined, so that the sweep's packs never cross a call.
template <class Real>
[[gnu::always_inline]] inline void wavenumber(const SegmentPropagation& s, const Real& W,
                                              const Real& scale, Real& re, Real& im) {
  const double D = s.meanDiameter;
  const Real eps = s.lossNumerator / (scale * D * D);
  const Real k = W * s.inverseSpeed;
  re = k * (1.0 + eps);
  im = -k * eps;
}

// Writes waves.KC(1..NTROU + 1) at angular frequency W from ETA, RHOA, GAMMA, TEMP1, TEMP2 of
// air and LSEG, CSEG, D0SEG, DLSEG of the bore. Re KC is the phase constant, Im KC <= 0 the
// attenuation (waves e^{+j KC x} and e^{-j KC x}).
void propag(const Air& air, float W, int NTROU, const Bore& bore, Waves& waves);

}  // namespace vexa
