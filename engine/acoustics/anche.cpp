// Reed (or equivalent mass-spring element) of the mouthpiece, seen by the air column as the
// series impedance j (W MA - KA / W). Its resonance may follow the playing frequency: the
// tracking term A moves it from the fixed value w0 = EXC7 EXC5 / EXC4 towards W by the weight
// EXC8 / EXC7. IACC = 1 takes a reed whose stiffness grows with the cube of its thickness over
// its length; every other kind a mass of air EXC6 RHOA EXC3 EXC4 tuned to A EXC5 / EXC4.

#include "acoustics/anche.h"

namespace vexa {

namespace {
constexpr float kOne = 1.0f;
constexpr float kReedDensity = 500.0f;
constexpr float kHalf = 0.5f;
}  // namespace

void anche(float W, const Excitation& exc, float RHOA, float& MA, float& KA) {
  const double EXC3 = exc.EXC3, EXC4 = exc.EXC4, EXC5 = exc.EXC5;
  const double EXC6 = exc.EXC6, EXC7 = exc.EXC7, EXC8 = exc.EXC8;
  const double A = EXC7 + EXC8 * (EXC4 * W / (EXC7 * EXC5) - kOne);
  if (exc.IACC != 1) {
    MA = static_cast<float>(EXC6 * RHOA * (EXC3 * EXC4));
    const double w = A * EXC5 / EXC4;
    KA = static_cast<float>(MA * (w * w));  // from the stored mass
  } else {
    KA = static_cast<float>(2.0 * A * EXC3 * (EXC5 * EXC5) * (EXC6 * EXC6 * EXC6) /
                            (EXC4 * EXC4 * EXC4));
    MA = static_cast<float>(EXC3 * (EXC6 * kReedDensity) * (EXC4 * kHalf));
  }
}

}  // namespace vexa
