#include "criteria/satis.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {

namespace {

CriteriaParameters weights(float s1, float s2, float s3, float s4, float s5) {
  CriteriaParameters c;
  c.SAT1 = s1;
  c.SAT2 = s2;
  c.SAT3 = s3;
  c.SAT4 = s4;
  c.SAT5 = s5;
  return c;
}

float score(float SJUS, float STIM, float VOL, float EMI, float SLIB, const CriteriaParameters& c) {
  float SCRIT = -9.0f;
  satis(SJUS, STIM, VOL, EMI, SLIB, c, 500.0f, 10.0f, SCRIT);
  return SCRIT;
}

}  // namespace

struct SatisCase {
  const char* name;
  float SJUS, STIM, VOL, EMI, SLIB;
  CriteriaParameters crit;
  double expected;
};

TEST(Satis, EachScoreAtItsReferencePoints) {
  const double e1 = std::exp(-1.0), th1 = std::tanh(1.0);
  const SatisCase cases[] = {
      {"in tune", 0.0f, 0.5f, 0.0f, 0.0f, 0.0f, weights(1, 0, 0, 0, 0), 1.0},
      {"1.2 % out of tune", 0.012f, 0.0f, 0.0f, 0.0f, 0.0f, weights(1, 0, 0, 0, 0), e1},
      {"1.2 % out of tune below", -0.012f, 0.0f, 0.0f, 0.0f, 0.0f, weights(1, 0, 0, 0, 0), e1},
      {"harmonic modes", 0.3f, 0.0f, 0.0f, 0.0f, 0.0f, weights(0, 1, 0, 0, 0), 1.0},
      {"1.2 % inharmonic", 0.0f, 0.012f, 0.0f, 0.0f, 0.0f, weights(0, 1, 0, 0, 0), e1},
      {"no volume", 0.0f, 0.0f, 0.0f, 5.0f, 0.0f, weights(0, 0, 1, 0, 0), 0.0},
      {"volume at its scale", 0.0f, 0.0f, 500.0f / 0.6f, 0.0f, 0.0f, weights(0, 0, 1, 0, 0), th1},
      {"silent note", 0.0f, 0.0f, 5.0f, 0.0f, 0.0f, weights(0, 0, 0, 1, 0), 0.0},
      {"emission at its scale", 0.0f, 0.0f, 0.0f, 10.0f / 0.6f, 0.0f, weights(0, 0, 0, 1, 0), th1},
      {"ideal freedom", 0.0f, 0.0f, 0.0f, 0.0f, 0.03f, weights(0, 0, 0, 0, 1), 1.0},
      {"no freedom", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, weights(0, 0, 0, 0, 1), 0.0},
      {"negative freedom", 0.0f, 0.0f, 0.0f, 0.0f, -0.03f, weights(0, 0, 0, 0, 1), -1.0},
      {"twice the ideal freedom", 0.0f, 0.0f, 0.0f, 0.0f, 0.06f, weights(0, 0, 0, 0, 1), 0.8},
      {"only intonation weighs", 0.012f, 0.2f, 9.0f, 0.0f, -0.5f, weights(3, 0, 0, 0, 0), e1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(score(c.SJUS, c.STIM, c.VOL, c.EMI, c.SLIB, c.crit), c.expected, 2e-6);
  }
}

TEST(Satis, EqualWeightsGiveThePlainMeanOfTheScores) {
  const float SJUS = 0.006f, STIM = 0.02f, VOL = 300.0f, EMI = 4.0f, SLIB = 0.01f;
  const double FJ = std::exp(-std::pow(SJUS / 0.012, 2)), FT = std::exp(-std::pow(STIM / 0.012, 2));
  const double FV = std::tanh(0.6 * VOL / 500.0), FE = std::tanh(0.6 * EMI / 10.0);
  const double y = SLIB / 0.03, FL = 2.0 * y / (1.0 + y * y);
  const double mean = (FJ + FT + FV + FE + FL) / 5.0;
  EXPECT_NEAR(score(SJUS, STIM, VOL, EMI, SLIB, weights(2, 2, 2, 2, 2)), mean, 2e-6);
  EXPECT_NEAR(score(SJUS, STIM, VOL, EMI, SLIB, weights(0.5f, 0.5f, 0.5f, 0.5f, 0.5f)), mean, 2e-6);
}

TEST(Satis, WeightsSummingToZeroGiveZero) {
  EXPECT_EQ(score(0.0f, 0.0f, 300.0f, 4.0f, 0.03f, weights(0, 0, 0, 0, 0)), 0.0f);
  EXPECT_EQ(score(0.0f, 0.0f, 300.0f, 4.0f, 0.03f, weights(1, -1, 0, 0, 0)), 0.0f);
}

}  // namespace vexa
