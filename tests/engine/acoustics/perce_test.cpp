#include "acoustics/perce.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {

namespace {

struct PerceTest : ::testing::Test {
  Bore bore;
  Holes holes;
  void SetUp() override {
    bore.SSEG.fill(-1.0f);
    bore.CONS.fill(-1.0f);
    holes.STROU.fill(-1.0f);
    holes.CONT.fill(-1.0f);
  }
  void segment(int i, float d0, float dl, float l) {
    bore.D0SEG(i) = d0;
    bore.DLSEG(i) = dl;
    bore.LSEG(i) = l;
  }
  void hole(int i, float d0, float dl, float h) {
    holes.D0TROU(i) = d0;
    holes.DLTROU(i) = dl;
    holes.HTROU(i) = h;
  }
};

}  // namespace

TEST_F(PerceTest, SectionsAndTapersFollowTheDiameterLaws) {
  segment(1, 0.016f, 0.020f, 0.10f);   // widening towards the open end
  segment(2, 0.015f, 0.015f, 0.25f);   // cylinder
  segment(3, 0.014f, 0.0135f, 0.05f);  // top segment, narrowing downwards
  hole(1, 0.008f, 0.006f, 0.004f);     // narrowing towards the bore
  hole(2, 0.005f, 0.007f, 0.003f);     // undercut
  perce(2, bore, holes);

  for (int i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(bore.SSEG(i), static_cast<float>(0.7853975 * bore.D0SEG(i) * bore.D0SEG(i)));
    EXPECT_NEAR(bore.D0SEG(i) * (1.0 + bore.CONS(i) * bore.LSEG(i)), bore.DLSEG(i), 1e-8) << i;
  }
  EXPECT_EQ(bore.CONS(2), 0.0f);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_FLOAT_EQ(holes.STROU(i),
                    static_cast<float>(0.7853975 * holes.D0TROU(i) * holes.D0TROU(i)));
    EXPECT_NEAR(holes.D0TROU(i) * (1.0 + holes.CONT(i) * holes.HTROU(i)), holes.DLTROU(i), 1e-8);
  }
  EXPECT_LT(holes.CONT(1), 0.0f);
  EXPECT_GT(holes.CONT(2), 0.0f);
  // Nothing is written for a hole above the top segment.
  EXPECT_EQ(holes.STROU(3), -1.0f);
  EXPECT_EQ(bore.SSEG(4), -1.0f);
}

TEST_F(PerceTest, HolesBelowTheThresholdAreAbsent) {
  struct Case {
    float d0, h;
    bool present;
  };
  const Case cases[] = {
      {1.0e-8f, 0.003f, true},  // exactly the threshold counts as present
      {std::nextafter(1.0e-8f, 0.0f), 0.003f, false},
      {0.0f, 0.003f, false},
      {0.008f, 0.0f, false},
      {0.008f, 1.0e-8f, true},
      {-0.008f, 0.003f, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    ++n;
    segment(n, 0.015f, 0.015f, 0.02f);
    hole(n, c.d0, 0.006f, c.h);
  }
  segment(n + 1, 0.015f, 0.015f, 0.02f);
  perce(n, bore, holes);
  for (int i = 1; i <= n; ++i) {
    const Case& c = cases[i - 1];
    if (c.present) {
      EXPECT_GT(holes.STROU(i), 0.0f) << i;
      EXPECT_NE(holes.CONT(i), 0.0f) << i;
    } else {
      EXPECT_EQ(holes.STROU(i), 0.0f) << i;
      EXPECT_EQ(holes.CONT(i), 0.0f) << i;
    }
  }
}

TEST_F(PerceTest, WithoutHolesOnlySegmentOneIsFilled) {
  segment(1, 0.015f, 0.017f, 0.3f);
  for (int NTROU : {0, -3}) {
    perce(NTROU, bore, holes);
    EXPECT_FLOAT_EQ(bore.SSEG(1), static_cast<float>(0.7853975 * 0.015f * 0.015f));
    EXPECT_NEAR(bore.CONS(1), 0.002 / (0.015 * 0.3), 1e-5);
    EXPECT_EQ(bore.SSEG(2), -1.0f);
    EXPECT_EQ(holes.STROU(1), -1.0f);
    EXPECT_EQ(holes.CONT(1), -1.0f);
  }
}

}  // namespace vexa
