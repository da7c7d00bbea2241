#include "criteria/opoil.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {

namespace {

constexpr float kPatm = 101325.0f;
constexpr float kGamma = 1.4f;

// NSEG segments each carrying a single travelling wave of real wavenumber: |p| times the local
// radius ratio is then constant, and so is area |p|^2 along every segment.
struct Column {
  int NTROU;
  Bore bore;
  Waves waves;
  explicit Column(int ntrou) : NTROU(ntrou) {
    for (int j = 1; j <= NTROU + 1; ++j) {
      bore.LSEG(j) = 0.01f + 0.002f * j;
      bore.SSEG(j) = 1.0e-4f * (1.0f + 0.1f * j);
      bore.CONS(j) = (j % 3 == 0) ? 0.0f : 0.7f * (j % 2 == 0 ? 1.0f : -1.0f);
      waves.KC(j) = {6.0f + 0.1f * j, 0.0f};
      waves.AS(j) = {0.5f * j, -0.2f};
      waves.BS(j) = {0.0f, 0.0f};
    }
  }
  // Stored energy of that column: the sum of SSEG L |AS|^2 / (2 GAMMA PATM).
  double expectedEnergy() const {
    double e = 0.0;
    for (int j = 1; j <= NTROU + 1; ++j)
      e += bore.SSEG(j) * bore.LSEG(j) *
           std::norm(std::complex<double>(waves.AS(j).real(), waves.AS(j).imag()));
    return e / (2.0 * kPatm * kGamma);
  }
};

struct Outputs {
  Profile profile;
  float DEBIT = -1.0f, PEMB = -1.0f, ESTO = -1.0f;
};

Outputs run(const Column& c, Outputs out = {}) {
  opoil(c.NTROU, c.bore, c.waves, 40, out.profile, kPatm, kGamma, out.DEBIT, out.PEMB, out.ESTO);
  return out;
}

}  // namespace

TEST(Opoil, ASingleSegmentGivesFortyPointsDownToItsEnd) {
  Column c(0);
  c.bore.LSEG(1) = 0.4f;
  Outputs before;
  before.profile.XABS(41) = -7.0f;
  const Outputs out = run(c, before);
  for (int m = 1; m <= 40; ++m) EXPECT_NEAR(out.profile.XABS(m), 0.01 * m, 1e-6) << m;
  EXPECT_EQ(out.profile.XABS(41), -7.0f);  // beyond the profile: left as it was
}

TEST(Opoil, SegmentsRunFromTheMouthpieceTowardsTheOpenEnd) {
  Column c(1);
  c.bore.LSEG(1) = 0.3f;
  c.bore.LSEG(2) = 0.2f;
  const Outputs out = run(c);
  EXPECT_NEAR(out.profile.XABS(1), 0.2f / 40, 1e-7);
  EXPECT_NEAR(out.profile.XABS(40), 0.2f, 1e-6);
  EXPECT_NEAR(out.profile.XABS(41), 0.2f + 0.3f / 40, 1e-6);
  EXPECT_NEAR(out.profile.XABS(80), 0.5f, 1e-6);
  // The first 40 points are the mouthpiece segment's own wave.
  EXPECT_NEAR(std::abs(out.profile.PRESS(40)) * (1.0f + c.bore.CONS(2) * 0.2f),
              std::abs(c.waves.AS(2)), 1e-5);
}

TEST(Opoil, PressureOfOneWaveInACylinderFollowsItsDamping) {
  struct Case {
    const char* name;
    float imagK;
  };
  for (const Case& k : {Case{"lossless", 0.0f}, Case{"lossy", -0.5f}}) {
    SCOPED_TRACE(k.name);
    Column c(0);
    c.bore.LSEG(1) = 0.8f;
    c.bore.CONS(1) = 0.0f;
    c.waves.KC(1) = {7.0f, k.imagK};
    c.waves.AS(1) = {0.6f, 0.8f};
    const Outputs out = run(c);
    for (int m = 1; m <= 40; ++m) {
      const double x = out.profile.XABS(m);
      EXPECT_NEAR(std::abs(out.profile.PRESS(m)), std::exp(-k.imagK * x), 1e-5) << m;
    }
    if (k.imagK < 0.0f) {
      EXPECT_GT(std::abs(out.profile.PRESS(40)), std::abs(out.profile.PRESS(1)));
    }
  }
}

TEST(Opoil, StoredEnergyIsTheIntegralOfAreaTimesSquaredPressure) {
  for (int ntrou : {0, 1, 4}) {
    SCOPED_TRACE(ntrou);
    const Column c(ntrou);
    const double expected = c.expectedEnergy();
    EXPECT_NEAR(run(c).ESTO, expected, 1e-5 * expected);
  }
}

TEST(Opoil, StoresAtMostOneThousandPointsButCountsTheWholeBore) {
  for (int ntrou : {24, 25}) {  // 25 segments fill the table exactly, 26 overflow it
    SCOPED_TRACE(ntrou);
    const Column c(ntrou);
    Outputs before;
    before.profile.XABS(kProfileCapacity + 1) = -7.0f;
    const Outputs out = run(c, before);
    EXPECT_EQ(out.profile.XABS(kProfileCapacity + 1), -7.0f);
    // Point 1000 is the last point of segment 2 when 26 segments are sampled.
    double upToSegment = 0.0;
    for (int j = ntrou + 1; j >= (ntrou == 25 ? 2 : 1); --j) upToSegment += c.bore.LSEG(j);
    EXPECT_NEAR(out.profile.XABS(kProfileCapacity), upToSegment, 1e-5);
    const double expected = c.expectedEnergy();
    EXPECT_NEAR(out.ESTO, expected, 1e-5 * expected);
  }
}

TEST(Opoil, InputMagnitudes) {
  Column c(0);
  c.waves.UIN = {3.0f, -4.0f};
  c.waves.PIN = {-6.0f, 8.0f};
  const Outputs out = run(c);
  EXPECT_FLOAT_EQ(out.DEBIT, 5.0f);
  EXPECT_FLOAT_EQ(out.PEMB, 10.0f);

  c.waves.UIN = {0.0f, 0.0f};
  const Outputs still = run(c);
  EXPECT_EQ(still.DEBIT, 0.0f);
  EXPECT_EQ(still.ESTO, out.ESTO);
  EXPECT_EQ(still.profile.PRESS(20), out.profile.PRESS(20));
}

}  // namespace vexa
