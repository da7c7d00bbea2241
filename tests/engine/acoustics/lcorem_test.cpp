#include "acoustics/lcorem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vexa {

namespace {
const float kUnread = std::numeric_limits<float>::quiet_NaN();

double innerCorrection(double d, double D) { return 0.5 * d * (1.3 - 0.9 * d / D); }
}  // namespace

TEST(Lcorem, ClosedMouthpieceHasNoCorrection) {
  for (int IACC : {1, 7}) {
    float CLINT = -1.0f, CLOUT = -1.0f;
    lcorem(3, 12, IACC, kUnread, kUnread, kUnread, kUnread, kUnread, kUnread, kUnread, kUnread,
           CLINT, CLOUT);
    EXPECT_EQ(CLINT, 0.0f);
    EXPECT_EQ(CLOUT, 0.0f);
  }
}

TEST(Lcorem, TopOpeningIsAnOpenHoleOnTheBore) {
  float CLINT = -1.0f, CLOUT = -1.0f;
  // The inner correction takes P7 on the bore P8, the outer one P6.
  lcorem(3, 12, 0, kUnread, kUnread, 0.012f, 0.010f, 0.016f, kUnread, kUnread, kUnread, CLINT,
         CLOUT);
  EXPECT_NEAR(CLINT, innerCorrection(0.010, 0.016), 1e-8);
  EXPECT_FLOAT_EQ(CLOUT, 0.35f * 0.012f);
}

TEST(Lcorem, SideEmbouchureFollowsTheScaleDegree) {
  const float P4 = 0.019f, P5 = 0.017f, P6 = 0.010f, P8 = 0.018f, P10 = 0.05f, P11 = 0.8f;
  float CLINT = -1.0f, CLOUT = -1.0f;

  // A long top segment: the inner correction uses its lower diameter P5.
  lcorem(6, 12, -1, P4, P5, P6, kUnread, P8, 1.0f, P10, P11, CLINT, CLOUT);
  EXPECT_NEAR(CLINT, innerCorrection(P5, P8), 1e-8);
  // Mid-scale: the radius times the mid-scale factor.
  EXPECT_EQ(CLOUT, static_cast<float>(0.5 * P6 * static_cast<double>(P11)));
  const float mid = CLOUT;

  lcorem(7, 12, -1, P4, P5, P6, kUnread, P8, 1.0f, P10, P11, CLINT, CLOUT);
  EXPECT_NEAR(CLOUT - mid, 0.5 * P6 * P10, 1e-8);

  // A top segment of zero length: the narrower of its two diameters.
  lcorem(6, 12, -1, 0.015f, P5, P6, kUnread, P8, 0.0f, P10, P11, CLINT, CLOUT);
  EXPECT_NEAR(CLINT, innerCorrection(0.015, P8), 1e-8);
  lcorem(6, 12, -1, P4, P5, P6, kUnread, P8, 0.0f, P10, P11, CLINT, CLOUT);
  EXPECT_NEAR(CLINT, innerCorrection(P5, P8), 1e-8);

  const float e = std::exp(-0.02f / P5);
  lcorem(6, 12, -1, 0.015f, P5, P6, kUnread, P8, 0.02f, P10, P11, CLINT, CLOUT);
  EXPECT_NEAR(CLINT, innerCorrection(0.015 * e + P5 * (1.0 - e), P8), 1e-8);

  // A negative factor gives a negative length, kept as it is.
  lcorem(1, 12, -1, P4, P5, P6, kUnread, P8, 1.0f, P10, -0.2f, CLINT, CLOUT);
  EXPECT_NEAR(CLOUT, 0.5 * P6 * ((1 - 6) * P10 - 0.2), 1e-8);
  EXPECT_LT(CLOUT, 0.0f);
}

}  // namespace vexa
