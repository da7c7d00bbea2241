// Reference scale. Degree NTESSB + 1 sounds at FREF; every degree above multiplies the frequency
// by one step, every degree below divides it. Equal temperament steps by 2^(1/12); the other
// temperament steps by (3/2)^(1/7), so that seven steps make a pure fifth and twelve an octave
// about 3.35 cents wide. The scale is kept as angular frequencies.

#include "scale.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {
constexpr float kTwelfth = 0.0833333358f;   // 1/12 in single precision
constexpr float kSeventh = 0.142857149f;    // 1/7 in single precision
constexpr float kTwoPi = 6.28318f;          // the factor of the scale, not 2 pi itself
}  // namespace

void gamme(float FREF, int ITEMP, int NTESSG, int NTESSB, DegreeReals& WDEG) {
  const int last = std::min(NTESSG, DegreeReals::capacity);
  for (int k = 1; k <= last; ++k) {
    // Steps from the reference degree; 64-bit so that no offset read from a file overflows.
    const long long e = static_cast<long long>(k) - 1 - NTESSB;
    // The exponent is rounded to single precision before the power is taken.
    float x;
    double r;
    if (ITEMP != 0) {
      x = static_cast<float>(static_cast<double>(e) * kTwelfth);
      r = std::pow(2.0, static_cast<double>(x));
    } else {
      x = static_cast<float>(static_cast<double>(e) * kSeventh);
      r = std::pow(1.5, static_cast<double>(x));
    }
    // The frequency FREF * r of the degree is not rounded before it becomes angular.
    WDEG(k) = static_cast<float>((static_cast<double>(FREF) * r) * kTwoPi);
  }
}

}  // namespace vexa
