#include "criteria/surten.h"

#include <gtest/gtest.h>

#include "engine/console_log.h"

#include <sstream>

namespace vexa {

namespace {

float quality(float PUITOT, float ESTO, float OTUBE, std::string* console = nullptr) {
  float Q = -1.0f;
  testing::ConsoleLog out;
  surten(PUITOT, ESTO, OTUBE, Q, out);
  if (console) *console = out.str();
  return Q;
}

}  // namespace

TEST(Surten, QualityFactorIsLinearInEnergyAndFrequency) {
  const float PUITOT = 3.0e-4f, ESTO = 2.5e-6f, OTUBE = 2764.6f;
  const float q = quality(PUITOT, ESTO, OTUBE);
  EXPECT_NEAR(q, 2.5e-6 * 2764.6 / 3.0e-4, 1e-6 * q);
  EXPECT_EQ(quality(PUITOT, 2.0f * ESTO, OTUBE), 2.0f * q);
  EXPECT_EQ(quality(PUITOT, ESTO, 4.0f * OTUBE), 4.0f * q);
  EXPECT_FLOAT_EQ(quality(PUITOT, 3.0f * ESTO, OTUBE), 3.0f * q);
  EXPECT_FLOAT_EQ(quality(5.0f * PUITOT, ESTO, OTUBE), q / 5.0f);
}

TEST(Surten, PrintsTheFactorInItsField) {
  std::string console;
  EXPECT_EQ(quality(2.0f, 3.0f, 17.0f, &console), 25.5f);
  EXPECT_EQ(console, " COEFFICIENT DE SURTENSION =     25.5000\n");
}

TEST(Surten, NoDissipatedPowerGivesZeroAndAWarning) {
  std::string console;
  EXPECT_EQ(quality(0.0f, 3.0f, 17.0f, &console), 0.0f);
  EXPECT_EQ(console,
            " ATTENTION, PUISSANCE DISSIPEE NULLE: Q MIS A 0\n"
            " COEFFICIENT DE SURTENSION =      0.0000\n");
}

}  // namespace vexa
