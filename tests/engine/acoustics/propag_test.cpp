#include "acoustics/propag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vexa {

namespace {

struct PropagTest : ::testing::Test {
  Air air;
  Bore bore;
  Waves waves;
  void SetUp() override {
    air.ETA = 1.85e-5f;
    air.RHOA = 1.19f;
    air.GAMMA = 1.4f;
    air.TEMP1 = 30.0f;
    air.TEMP2 = 20.0f;
  }
  void segment(int i, float d0, float dl, float l, float cseg = 1.0f) {
    bore.D0SEG(i) = d0;
    bore.DLSEG(i) = dl;
    bore.LSEG(i) = l;
    bore.CSEG(i) = cseg;
  }
  // The loss ratio eps of KC = k (1 + (1 - j) eps).
  double lossRatio(int i) const {
    const Complex kc = waves.KC(i);
    return -static_cast<double>(kc.imag()) / (kc.real() + kc.imag());
  }
};

}  // namespace

TEST_F(PropagTest, OneWarmSegmentAt440Hz) {
  segment(1, 0.015f, 0.015f, 0.2f);
  waves.KC(2) = Complex(-1.0f, -1.0f);
  propag(air, static_cast<float>(2.0 * std::numbers::pi * 440.0), 0, bore, waves);
  EXPECT_NEAR(waves.KC(1).real(), 8.02179, 1e-5);
  EXPECT_NEAR(waves.KC(1).imag(), -0.0860925, 2e-7);
  EXPECT_NEAR(lossRatio(1), 0.0108488, 1e-7);
  EXPECT_EQ(waves.KC(2), Complex(-1.0f, -1.0f));  // one segment only
}

TEST_F(PropagTest, TemperatureRelaxesWithTheDistanceFromTheMouthpiece) {
  // Lossless segments: KC = W / c with c = 329.95 + 0.69 T at the middle of each segment.
  const float L[] = {0.3f, 0.2f, 0.1f};
  for (int i = 1; i <= 3; ++i) segment(i, 0.015f, 0.012f, L[i - 1], 0.0f);
  const float W = 3000.0f;
  const double middles[] = {0.3 / 2 + 0.2 + 0.1, 0.2 / 2 + 0.1, 0.1 / 2};  // segments 1, 2, 3
  propag(air, W, 2, bore, waves);
  for (int i = 1; i <= 3; ++i) {
    const double T = 20.0 + 10.0 * std::exp(-4.0 * middles[i - 1]);
    EXPECT_NEAR(waves.KC(i).real(), W / (329.95 + 0.69 * T), 2e-6) << i;
    EXPECT_EQ(waves.KC(i).imag(), 0.0f) << i;
  }
  EXPECT_LT(waves.KC(2).real(), waves.KC(1).real());  // segment 1, far down, is the coolest

  air.TEMP1 = air.TEMP2 = 25.0f;
  propag(air, W, 2, bore, waves);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(waves.KC(i).real(), W / (329.95 + 0.69 * 25.0), 2e-6);
}

TEST_F(PropagTest, WallLossesScaleWithMultiplierRadiusAndFrequency) {
  segment(1, 0.015f, 0.015f, 0.1f);          // reference
  segment(2, 0.010f, 0.020f, 0.1f);          // same mean diameter, another taper
  segment(3, 0.015f, 0.015f, 0.1f, 2.0f);    // twice the losses
  segment(4, 0.030f, 0.030f, 0.1f);          // twice the radius
  segment(5, 0.015f, 0.015f, 0.1f, -1.0f);   // negative multiplier kept with its sign
  air.TEMP1 = air.TEMP2 = 20.0f;
  propag(air, 2000.0f, 4, bore, waves);
  const double eps = lossRatio(1);
  EXPECT_GT(eps, 0.0);
  EXPECT_NEAR(lossRatio(2), eps, 1e-6 * eps);
  EXPECT_NEAR(lossRatio(3), 2.0 * eps, 1e-5 * eps);
  EXPECT_NEAR(lossRatio(4), 0.5 * eps, 1e-5 * eps);
  EXPECT_NEAR(lossRatio(5), -eps, 1e-5 * eps);
  EXPECT_GT(waves.KC(5).imag(), 0.0f);
  // Nominal size: 1.53448 / r sqrt(ETA / (2 W RHOA)) with r = 7.5 mm.
  EXPECT_NEAR(eps, 1.53448 / 0.0075 * std::sqrt(1.85e-5 / (2.0 * 2000.0 * 1.19)), 1e-5 * eps);

  const float k = waves.KC(1).real() / static_cast<float>(1.0 + eps);
  propag(air, 4000.0f, 4, bore, waves);
  EXPECT_NEAR(lossRatio(1), eps / std::sqrt(2.0), 1e-5 * eps);
  EXPECT_NEAR(waves.KC(1).real() / (1.0 + lossRatio(1)), 2.0 * k, 1e-5 * k);
}

}  // namespace vexa
