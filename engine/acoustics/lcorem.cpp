// Length corrections at the mouthpiece end, by mouthpiece kind. A reed or other closed
// mouthpiece (IACC > 0) needs none. An opening at the top of the bore (IACC = 0) is an open hole
// of diameter d on the bore: inner correction 0.5 d (1.3 - 0.9 d / D), outer 0.7 times its
// radius. A side embouchure (IACC < 0) gives the top bore segment the inner correction of its
// own lower end, and the embouchure segment a length of its radius times a factor that changes
// linearly with the scale degree of the note around its mid-scale value.

#include "acoustics/lcorem.h"

#include <cmath>

#include "acoustics/endcorrection.h"

namespace vexa {

namespace {
constexpr float kHalf = 0.5f;
}  // namespace

void lcorem(int IDG, int NTESSG, int IACC, float P4, float P5, float P6, float P7, float P8,
            float P9, float P10, float P11, float& CLINT, float& CLOUT) {
  if (IACC > 0) {
    CLINT = 0.0f;
    CLOUT = 0.0f;
  } else if (IACC == 0) {
    CLINT = static_cast<float>(innerEndCorrection(1.0, P7, P8));
    CLOUT = static_cast<float>(outerEndCorrection(1.0, P6));
  } else {
    const float e = static_cast<float>(std::exp(-static_cast<double>(P9) / P5));
    const double dmin = P5 <= P4 ? P5 : P4;
    const double deff = dmin * e + static_cast<double>(P5) * (1.0 - e);
    CLINT = static_cast<float>(innerEndCorrection(1.0, deff, P8));
    CLOUT = static_cast<float>(kHalf * static_cast<double>(P6) *
                               ((IDG - kHalf * static_cast<double>(NTESSG)) * P10 + P11));
  }
}

}  // namespace vexa
