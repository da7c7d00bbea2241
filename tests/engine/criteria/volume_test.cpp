#include "criteria/volume.h"

#include <gtest/gtest.h>

namespace vexa {

struct VolumeCase {
  const char* name;
  float PUITOT, ESTO, ESTOCA, PCR;
  float expected;
};

TEST(Volume, IsTheRadiatedPowerTimesTheEmissionOverTheStoredEnergy) {
  const VolumeCase cases[] = {
      {"plain", 2.0f, 4.0f, 3.0f, 0.5f, 0.75f},
      {"silent note", 2.0f, 4.0f, 0.0f, 0.5f, 0.0f},
      {"nothing radiated", 2.0f, 4.0f, 3.0f, 0.0f, 0.0f},
      {"small values", 3.0e-4f, 2.0e-6f, 1.5f, 0.25f, 56.25f},
      {"no stored energy", 2.0f, 0.0f, 3.0f, 0.5f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float PRAYR = -1.0f, VOL = -2.0f;
    volume(c.PUITOT, c.ESTO, c.ESTOCA, c.PCR, PRAYR, VOL);
    EXPECT_FLOAT_EQ(PRAYR, c.expected);
    EXPECT_EQ(VOL, PRAYR);
  }
}

}  // namespace vexa
