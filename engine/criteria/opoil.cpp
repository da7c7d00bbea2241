// Standing-wave pressure along the bore and the acoustic energy stored in the column. In
// segment j, x runs from its mouthpiece-side end and p(x) = (AS e^{j KC x} + BS e^{-j KC x}) /
// (1 + CONS x) over an area SSEG (1 + CONS x)^2. The potential energy is the integral of
// area |p|^2 / (2 rho c^2), with rho c^2 = GAMMA PATM, summed with NPTS right-endpoint samples
// per segment whatever its length. Points run from the mouthpiece to the open end, XABS being
// the distance from the input; the energy always covers the whole bore, even when the profile
// holds more points than its table can keep.

#include "criteria/opoil.h"

#include <cmath>
#include "precision.h"

namespace vexa {

void opoil(int NTROU, const Bore& bore, const Waves& waves, int NPTS, Profile& profile, float PATM,
           float GAMMA, float& DEBIT, float& PEMB, float& ESTO) {
  const int NSEG = topSegment(NTROU);

  ESTO = 0.0f;
  float X0 = 0.0f;  // distance from the input to the mouthpiece-side end of segment j
  int k = 0;
  for (int j = NSEG; j >= 1 && NPTS >= 1; --j) {
    if (j < NSEG) X0 = X0 + bore.LSEG(j + 1);
    const float h = static_cast<float>((1.0 / NPTS) * bore.LSEG(j));
    const Wide AS = wide(waves.AS(j)), BS = wide(waves.BS(j)), KC = wide(waves.KC(j));
    const double CONS = bore.CONS(j);
    double a = 0.0;
    for (int m = 1; m <= NPTS; ++m) {
      ++k;
      const float x = static_cast<float>(m * static_cast<double>(h));
      const Wide E = wide(single(timesJ(KC) * static_cast<double>(x)));
      const double radius = 1.0 + CONS * x;  // relative to the radius at x = 0
      const Complex p = single((AS * std::exp(E) + BS * std::exp(-E)) / radius);
      if (k <= kProfileCapacity) {
        profile.PRESS(k) = p;
        profile.XABS(k) = X0 + x;
      }
      const double pm = magnitude(p);
      a = a + pm * pm * radius * radius * bore.SSEG(j);
    }
    ESTO = static_cast<float>(ESTO + h * a / (2.0 * PATM * GAMMA));
  }

  DEBIT = magnitude(waves.UIN);
  PEMB = magnitude(waves.PIN);
}

}  // namespace vexa
