#include "criteria/pertes.h"

#include <gtest/gtest.h>

#include "engine/console_log.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "acoustics/rayonn.h"

namespace vexa {

namespace {

using Wide = std::complex<double>;
constexpr float kRho = 1.2f;
constexpr float kRhoC = 410.0f;
constexpr float kOtube = 1800.0f;

// One hole between a lower segment and a tapered mouthpiece segment.
struct Column {
  Bore bore;
  Holes holes;
  Waves waves;
  Column() {
    bore.SSEG(1) = 2.0e-4f;
    bore.CONS(1) = 0.5f;
    bore.LSEG(1) = 0.15f;
    bore.SSEG(2) = 1.6e-4f;
    bore.CONS(2) = -1.2f;
    bore.LSEG(2) = 0.25f;
    holes.STROU(1) = 4.0e-5f;
    holes.CONT(1) = 1.0f;
    waves.KC(1) = {5.3f, -0.02f};
    waves.KC(2) = {5.4f, -0.03f};
    waves.AS(1) = {0.8f, -0.1f};
    waves.BS(1) = {0.3f, 0.6f};
    waves.AS(2) = {1.2f, 0.4f};
    waves.BS(2) = {-0.5f, 0.7f};
    waves.AT(1) = {0.2f, 0.1f};
    waves.BT(1) = {0.1f, -0.3f};
  }
  // |U|^2 of the input flow -SSEG p'(0) / (i OTUBE RHOA) of the mouthpiece segment's wave.
  double inputFlowSquared() const {
    const Wide i(0.0, 1.0);
    const Wide A(waves.AS(2).real(), waves.AS(2).imag()), B(waves.BS(2).real(), waves.BS(2).imag());
    const Wide k(waves.KC(2).real(), waves.KC(2).imag());
    const Wide dp = i * k * (A - B) - static_cast<double>(bore.CONS(2)) * (A + B);
    return std::norm(-static_cast<double>(bore.SSEG(2)) * dp / (i * double(kOtube) * double(kRho)));
  }
};

struct Balance {
  float PUITOT = -1.0f, ZRE = -1.0f, PCR = -1.0f, PCV = -1.0f;
  std::string console;
};

Balance balance(const Column& c, float ZRVP, float RHOC = kRhoC) {
  Balance b;
  testing::ConsoleLog out;
  pertes(kOtube, 1, c.bore, c.holes, c.waves, kRho, ZRVP, RHOC, b.PUITOT, b.ZRE, b.PCR, b.PCV, out);
  b.console = out.str();
  return b;
}

float radiated(const Column& c, float RHOC = kRhoC) {
  float PUIRAY = 0.0f;
  rayonn(kOtube, 1, c.bore, c.holes, c.waves, kRho, RHOC, PUIRAY);
  return PUIRAY;
}

}  // namespace

TEST(Pertes, SplitsTheDissipatedPowerIntoWallsAndRadiation) {
  const Column c;
  const double u2 = c.inputFlowSquared();
  for (float ZRVP : {0.5f, 3.0e6f, 2.0e7f}) {
    SCOPED_TRACE(ZRVP);
    const Balance b = balance(c, ZRVP);
    const double walls = ZRVP * u2 / 2.0;
    const double total = walls + radiated(c);
    EXPECT_NEAR(b.PUITOT, total, 1e-5 * total);
    EXPECT_NEAR(b.PCV, walls / total, 1e-5);
    EXPECT_NEAR(b.PCR + b.PCV, 1.0f, 1e-6f);
    EXPECT_NEAR(b.ZRE, 2.0 * total / u2, 1e-5 * 2.0 * total / u2);
    EXPECT_EQ(b.console, "");
  }
}

TEST(Pertes, WithoutWallLossesEverythingIsRadiated) {
  const Column c;
  const Balance b = balance(c, 0.0f);
  EXPECT_EQ(b.PUITOT, radiated(c));
  EXPECT_EQ(b.PCR, 1.0f);
  EXPECT_EQ(b.PCV, 0.0f);
}

TEST(Pertes, WithoutRadiationTheEquivalentResistanceIsTheInputResistance) {
  const Column c;
  const float hugeRhoC = 1.0e30f;  // radiation coefficient rho^2 w^2 / (pi rho c) vanishes
  ASSERT_LT(radiated(c, hugeRhoC), 1e-12f * balance(c, 2.0e6f, hugeRhoC).PUITOT);
  const Balance b = balance(c, 2.0e6f, hugeRhoC);
  EXPECT_FLOAT_EQ(b.ZRE, 2.0e6f);
  EXPECT_FLOAT_EQ(b.PCV, 1.0f);
}

TEST(Pertes, NoInputFlowOrNoPowerGivesZerosAndWarnings) {
  Column stillMouthpiece;  // no wave in the mouthpiece segment: no input flow
  stillMouthpiece.waves.AS(2) = stillMouthpiece.waves.BS(2) = Complex(0.0f, 0.0f);
  const Balance b = balance(stillMouthpiece, 3.0e6f);
  EXPECT_EQ(b.ZRE, 0.0f);
  EXPECT_EQ(b.PUITOT, radiated(stillMouthpiece));
  EXPECT_EQ(b.PCR, 1.0f);
  EXPECT_EQ(b.PCV, 0.0f);
  EXPECT_EQ(b.console, " ATTENTION, DEBIT D ENTREE NUL: PERTES VISQUEUSES NULLES ET ZRE MIS A 0\n");

  Column silent;  // no wave anywhere: nothing dissipated
  for (int j = 1; j <= 2; ++j) silent.waves.AS(j) = silent.waves.BS(j) = Complex(0.0f, 0.0f);
  silent.waves.AT(1) = silent.waves.BT(1) = Complex(0.0f, 0.0f);
  const Balance z = balance(silent, 3.0e6f);
  EXPECT_EQ(z.PUITOT, 0.0f);
  EXPECT_EQ(z.ZRE, 0.0f);
  EXPECT_EQ(z.PCR, 0.0f);
  EXPECT_EQ(z.PCV, 0.0f);
  EXPECT_EQ(z.console,
            " ATTENTION, DEBIT D ENTREE NUL: PERTES VISQUEUSES NULLES ET ZRE MIS A 0\n"
            " ATTENTION, PUISSANCE DISSIPEE NULLE: PCR ET PCV MIS A 0\n");
}

}  // namespace vexa
