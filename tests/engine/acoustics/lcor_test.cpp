#include "acoustics/lcor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {

namespace {

struct Hole {
  float D0, DL, H;
  float etat;
  int ICLE = 0;
  float HCLE = 0.0f;
};

// The hole under test is hole 2 of three, between segments 2 and 3; the bore diameter at its
// junction is 0.5 (DLSEG(3) + D0SEG(2)) = 0.016. The other segment ends are far off, so that
// a wrong junction shows.
constexpr double kJunction = 0.016;

struct LcorTest : ::testing::Test {
  Bore bore;
  Holes holes;
  void SetUp() override {
    bore.D0SEG.fill(0.5f);
    bore.DLSEG.fill(0.5f);
    bore.D0SEG(2) = 0.015f;
    bore.DLSEG(3) = 0.017f;
    holes.LCORRIGE.fill(-1.0f);
    set(1, {0.006f, 0.006f, 0.003f, 1.0f});
    set(3, {0.006f, 0.006f, 0.003f, 1.0f});
  }
  void set(int i, const Hole& h) {
    holes.D0TROU(i) = h.D0;
    holes.DLTROU(i) = h.DL;
    holes.HTROU(i) = h.H;
    holes.ETAT(i) = h.etat;
    holes.ICLE(i) = h.ICLE;
    holes.HCLE(i) = h.HCLE;
  }
  float corrected(const Hole& h) {
    set(2, h);
    lcor(3, bore, holes);
    return holes.LCORRIGE(2);
  }
  // Open hole of effective diameter deff: height + outer + inner corrections.
  static double openLength(const Hole& h, double deff) {
    return h.H + 0.35 * h.D0 + 0.5 * deff * (1.3 - 0.9 * deff / kJunction);
  }
};

}  // namespace

TEST_F(LcorTest, ClosedHoleKeepsItsHeightPlusTheClosedPad) {
  struct Case {
    Hole hole;
    double added;
  };
  const Case cases[] = {
      {{0.008f, 0.006f, 0.0034f, 1.0f}, 0.0},
      {{0.0f, 0.0f, 0.0f, 1.0f}, 0.0},  // dummy hole of a side embouchure
      {{0.008f, 0.006f, 0.0034f, 1.0f, 1, 0.004f}, 0.001},
      {{0.008f, 0.006f, 0.0034f, 1.0f, 2, 0.004f}, 0.0},
      {{0.008f, 0.006f, 0.0034f, 1.0f, 3, 0.004f}, 0.001},
      {{0.008f, 0.006f, 0.0034f, 1.0f, 1, 0.0f}, 0.001},  // no pad height: still finite
  };
  for (const Case& c : cases) {
    const float L = corrected(c.hole);
    if (c.added == 0.0) {
      EXPECT_EQ(L, c.hole.H) << c.hole.ICLE;
    } else {
      EXPECT_FLOAT_EQ(L, static_cast<float>(c.hole.H + c.added)) << c.hole.ICLE;
    }
  }
  EXPECT_EQ(holes.LCORRIGE(1), 0.003f);
  EXPECT_EQ(holes.LCORRIGE(4), -1.0f);
}

TEST_F(LcorTest, OpenHoleEffectiveDiameterFollowsTheChimneyLength) {
  const Hole longChimney{0.008f, 0.006f, 0.2f, 0.0f};  // e = 0: the bore-side diameter
  EXPECT_NEAR(corrected(longChimney), openLength(longChimney, 0.006), 1e-7);

  const Hole flushNarrowing{0.008f, 0.006f, 0.0f, 0.0f};  // e = 1: the narrower end
  EXPECT_NEAR(corrected(flushNarrowing), openLength(flushNarrowing, 0.006), 1e-7);
  const Hole flushWidening{0.005f, 0.007f, 0.0f, 0.0f};
  EXPECT_NEAR(corrected(flushWidening), openLength(flushWidening, 0.005), 1e-7);

  const Hole shortChimney{0.005f, 0.007f, 0.003f, 0.0f};
  const double e = std::exp(-0.003 / (0.007 + 1.0e-5));
  EXPECT_NEAR(corrected(shortChimney), openLength(shortChimney, e * 0.005 + (1 - e) * 0.007),
              1e-7);
}

TEST_F(LcorTest, PadAboveAnOpenHoleWeighsByKeyKind) {
  const Hole bare{0.008f, 0.008f, 0.004f, 0.0f};
  const float noKey = corrected(bare);

  // A pad at one outer radius adds nothing, for either kind.
  for (int kind : {1, 2}) {
    Hole h = bare;
    h.ICLE = kind;
    h.HCLE = 0.004f;
    EXPECT_EQ(corrected(h), noKey) << kind;
  }

  // Pad at two radii: 0.5 ICLE 0.65 a (0.5^0.39 - 1), negative, full weight for kind 2.
  const double pad = 0.5 * 0.65 * 0.004 * (std::pow(0.5, 0.39) - 1.0);
  Hole h = bare;
  h.HCLE = 0.008f;
  h.ICLE = 2;
  EXPECT_NEAR(corrected(h), noKey + 2.0 * pad, 1e-8);
  h.ICLE = 1;
  EXPECT_NEAR(corrected(h), noKey + pad, 1e-8);
}

}  // namespace vexa
