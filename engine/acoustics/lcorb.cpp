// Open-end correction of the lower end of the bore: the radiating end behaves as if the tube
// went on by 0.7 times its radius. CEXT = 0 is a free open end, CEXT = 1 a closed end that gets
// no correction; values in between scale it. The driver adds it to the length of segment 1.

#include "acoustics/lcorb.h"

namespace vexa {

namespace {
constexpr float kHalf = 0.5f;
constexpr float kOpenEndFactor = 0.7f;
}  // namespace

void lcorb([[maybe_unused]] float LSEG1, float CEXT, float DLSEG1, float& DLBOUT) {
  DLBOUT = static_cast<float>(kHalf * static_cast<double>(DLSEG1) * kOpenEndFactor *
                              (1.0 - static_cast<double>(CEXT)));
}

}  // namespace vexa
