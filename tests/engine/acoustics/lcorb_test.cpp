#include "acoustics/lcorb.h"

#include <gtest/gtest.h>

#include <limits>

namespace vexa {

TEST(Lcorb, SevenTenthsOfTheRadiusScaledByTheEndCondition) {
  const float unread = std::numeric_limits<float>::quiet_NaN();  // LSEG1 is not used
  const float D = 0.0152f;
  float open = -1.0f, closed = -1.0f, half = -1.0f;
  lcorb(unread, 0.0f, D, open);
  lcorb(unread, 1.0f, D, closed);
  lcorb(unread, 0.5f, D, half);
  EXPECT_EQ(open, static_cast<float>(0.5f * static_cast<double>(D) * 0.7f));
  EXPECT_FLOAT_EQ(open, 0.35f * D);
  EXPECT_EQ(closed, 0.0f);
  EXPECT_FLOAT_EQ(half, 0.5f * open);
}

}  // namespace vexa
