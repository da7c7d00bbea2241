#include "scale.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {

namespace {
double cents(double ratio) { return 1200.0 * std::log2(ratio); }
}  // namespace

TEST(Gamme, EqualTemperamentAroundA440) {
  DegreeReals WDEG;
  gamme(440.0f, 1, 22, 9, WDEG);
  EXPECT_EQ(WDEG(10), 2764.5994f);                 // 440 x 6.28318, rounded once
  EXPECT_NEAR(WDEG(22), 5529.1987f, 0.001f);        // 880 Hz
  EXPECT_NEAR(WDEG(1) / 6.28318, 440.0 * std::pow(2.0, -9.0 / 12.0), 1e-3);
  for (int k = 1; k < 22; ++k) EXPECT_NEAR(cents(WDEG(k + 1) / WDEG(k)), 100.0, 0.01) << k;
}

TEST(Gamme, SeventhOfAPureFifth) {
  DegreeReals WDEG;
  gamme(440.0f, 0, 22, 9, WDEG);
  EXPECT_EQ(WDEG(10), 2764.5994f);
  EXPECT_NEAR(WDEG(17), 4146.899f, 0.001f);         // seven steps: 660 Hz
  EXPECT_NEAR(WDEG(22) / 6.28318, 881.705, 0.001);  // twelve steps
  EXPECT_NEAR(cents(WDEG(22) / WDEG(10)), 1203.35, 0.01);
  EXPECT_NEAR(cents(WDEG(11) / WDEG(10)), 100.28, 0.01);
}

TEST(Gamme, ReferenceDegreeMayBeTheLowest) {
  DegreeReals WDEG;
  gamme(293.66f, 1, 3, 0, WDEG);
  EXPECT_EQ(WDEG(1), static_cast<float>(293.66f * static_cast<double>(6.28318f)));
  EXPECT_GT(WDEG(2), WDEG(1));
}

TEST(Gamme, FillsOnlyTheDegreesOfTheScale) {
  DegreeReals WDEG;
  WDEG.fill(-1.0f);
  gamme(440.0f, 1, 0, 0, WDEG);
  gamme(440.0f, 1, -5, 0, WDEG);
  EXPECT_EQ(WDEG(1), -1.0f);

  gamme(440.0f, 1, 4, 2, WDEG);
  EXPECT_GT(WDEG(4), 0.0f);
  EXPECT_EQ(WDEG(5), -1.0f);

  // A count beyond the table fills its 60 rows and nothing else.
  gamme(100.0f, 1, 500, 0, WDEG);
  EXPECT_NEAR(cents(WDEG(60) / WDEG(1)), 5900.0, 0.05);
}

}  // namespace vexa
