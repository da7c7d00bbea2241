#include "criteria/librte.h"

#include <gtest/gtest.h>

#include "engine/console_log.h"

#include <cmath>
#include <sstream>
#include <string>

namespace vexa {

namespace {

using Wide = std::complex<double>;
const Wide kI(0.0, 1.0);

Wide wide(Complex z) { return {z.real(), z.imag()}; }
Complex narrow(Wide z) { return {static_cast<float>(z.real()), static_cast<float>(z.imag())}; }

// One absent hole between two segments of equal area: the reflection at the lower end of the
// mouthpiece segment is then R = BS(1) / AS(1).
struct Note {
  float MA = 0.04f, KA = 2.0e4f, EXC1 = 0.8f, EXC2 = 0.3f, CLOUT = 0.01f, OTUBE = 2000.0f;
  float RHOA = 1.2f;
  int NTROU = 1;
  Modes modes;
  Bore bore;
  Holes holes;
  Waves waves;
  CriteriaParameters crit;
  Note() {
    modes.NZ = 2;
    modes.PZERO(1) = 5.0e4f;
    modes.PZERO(2) = -7.0e4f;  // the played mode's slope is not the one used
    bore.SSEG(1) = bore.SSEG(2) = 1.5e-4f;
    bore.LSEG(1) = 0.3f;
    bore.LSEG(2) = 0.05f;
    holes.STROU(1) = 0.0f;
    holes.LCORRIGE(1) = 0.01f;
    waves.KC(1) = {5.8f, -0.01f};
    waves.KC(2) = {6.0f, -0.02f};
    waves.AS(1) = {1.0f, 0.2f};
    waves.BS(1) = {0.3f, -0.4f};
    waves.PIN = {200.0f, 50.0f};
    waves.UIN = {1.0e-4f, -3.0e-4f};
  }
  double S1() const { return bore.SSEG(NTROU + 1); }
  Wide CM() const { return double(EXC1) * std::exp(kI * double(EXC2)); }
  double slope() const { return double(OTUBE) * modes.PZERO(1); }
};

float freedom(const Note& n, std::string* console = nullptr) {
  float SLIB = -99.0f;
  testing::ConsoleLog out;
  librte(n.MA, n.KA, n.EXC1, n.EXC2, n.CLOUT, n.OTUBE, n.modes, n.NTROU, n.bore, n.holes, n.waves,
         n.crit, n.RHOA, SLIB, out);
  if (console) *console = out.str();
  return SLIB;
}

// The term of one unit of LIB5: derivative in theta of the normalised input impedance of the
// mouthpiece segment, taken numerically.
double lengthTerm(const Note& n, Wide R) {
  const Wide theta = wide(n.waves.KC(2)) * double(n.bore.LSEG(2));
  auto f = [&](Wide t) {
    return (std::exp(-kI * t) + R * std::exp(kI * t)) / (std::exp(-kI * t) - R * std::exp(kI * t));
  };
  const double h = 1e-6;
  const Wide ZD = (f(theta + h) - f(theta - h)) / (2.0 * h);
  return double(n.CLOUT) * n.OTUBE * n.RHOA / n.S1() * (ZD / n.CM()).imag();
}

const char* const kNoSlope =
    " ATTENTION, PENTE DU PREMIER MODE NULLE OU ABSENTE: LIBERTE MISE A 0\n";

}  // namespace

TEST(Librte, EachWeightMovesTheResonanceByItsOwnTerm) {
  const Note base;
  const double S1 = base.S1();
  const double imZT = (wide(base.waves.PIN) / wide(base.waves.UIN) / base.CM()).imag();
  const Wide R = wide(base.waves.BS(1)) / wide(base.waves.AS(1));
  struct Case {
    const char* name;
    float CriteriaParameters::*weight;
    double expected;
  };
  const Case cases[] = {
      {"mass", &CriteriaParameters::LIB1, 0.5 * base.MA / (S1 * S1 * base.modes.PZERO(1))},
      {"stiffness", &CriteriaParameters::LIB2,
       0.5 * base.KA / (double(base.OTUBE) * base.OTUBE * S1 * S1 * base.modes.PZERO(1))},
      {"coupling", &CriteriaParameters::LIB3, std::fabs(0.5 * imZT) / base.slope()},
      {"coupling again", &CriteriaParameters::LIB4, std::fabs(0.5 * imZT) / base.slope()},
      {"mouthpiece length", &CriteriaParameters::LIB5,
       std::fabs(0.5 * lengthTerm(base, R)) / base.slope()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Note n;
    n.crit.*c.weight = 0.5f;
    std::string console;
    const float SLIB = freedom(n, &console);
    EXPECT_NEAR(SLIB, c.expected, 1e-4 * c.expected);
    EXPECT_EQ(console, "");
    n.modes.PZERO(1) = -n.modes.PZERO(1);  // falling through zero at the first mode
    EXPECT_EQ(freedom(n), -SLIB);
  }
}

TEST(Librte, TermsAddInQuadrature) {
  Note n;
  n.crit.LIB1 = 0.2f;
  n.crit.LIB2 = 0.3f;
  n.crit.LIB5 = 0.4f;
  const auto alone = [&](float CriteriaParameters::*w) {
    Note one;
    one.crit.*w = n.crit.*w;
    return double(freedom(one));
  };
  const double a = alone(&CriteriaParameters::LIB1), b = alone(&CriteriaParameters::LIB2),
               c = alone(&CriteriaParameters::LIB5);
  const double expected = std::sqrt(a * a + b * b + c * c);
  EXPECT_NEAR(freedom(n), expected, 1e-6 * expected);
}

TEST(Librte, AllWeightsZeroGiveZeroWhateverElse) {
  Note n;
  n.EXC1 = 0.0f;
  n.waves.UIN = {0.0f, 0.0f};
  n.modes.NZ = 0;
  std::string console;
  EXPECT_EQ(freedom(n, &console), 0.0f);
  EXPECT_EQ(console, "");
}

TEST(Librte, CouplingWeightsActOnlyThroughTheSumOfTheirSquares) {
  Note ab, ba, single;
  ab.crit.LIB3 = ba.crit.LIB4 = 0.3f;
  ab.crit.LIB4 = ba.crit.LIB3 = 0.4f;
  single.crit.LIB4 = 0.5f;
  for (Note* n : {&ab, &ba, &single}) n->crit.LIB1 = 0.1f;
  const float SLIB = freedom(ab);
  EXPECT_GT(SLIB, 0.0f);
  EXPECT_EQ(freedom(ba), SLIB);
  EXPECT_FLOAT_EQ(freedom(single), SLIB);
}

TEST(Librte, TheHoleFlowAndTheAreasEnterTheReflection) {
  // The same pressure and the same net flow at the junction, part of the flow now leaving by
  // an open hole into a chimney and the lower segment wider: the reflection, and so the
  // length term, is unchanged.
  Note plain;
  plain.crit.LIB5 = 1.0f;
  Note holed = plain;
  holed.holes.STROU(1) = 1.5e-4f;
  holed.bore.SSEG(1) = 3.0e-4f;
  holed.waves.AT(1) = {0.1f, 0.05f};
  holed.waves.BT(1) = {-0.2f, 0.1f};
  const Wide E1 = std::exp(kI * wide(holed.waves.KC(1)) * double(holed.holes.LCORRIGE(1)));
  const Wide W = E1 * wide(holed.waves.AT(1)) - wide(holed.waves.BT(1)) / E1;
  const Wide PT = wide(plain.waves.AS(1)) + wide(plain.waves.BS(1));
  const Wide V = wide(plain.waves.AS(1)) - wide(plain.waves.BS(1));
  const Wide difference = (V + W) * (plain.S1() / holed.bore.SSEG(1));  // AS - BS below the hole
  holed.waves.AS(1) = narrow((PT + difference) / 2.0);
  holed.waves.BS(1) = narrow((PT - difference) / 2.0);
  const float expected = freedom(plain);
  EXPECT_NEAR(freedom(holed), expected, 1e-4 * expected);
}

TEST(Librte, WithoutHolesTheMouthpieceSegmentEndsTheBore) {
  // The wave of the mouthpiece segment continued down a cylinder of the same area: the
  // reflection at its lower end is the one of the holed column.
  Note holed;
  holed.crit.LIB5 = 1.0f;
  Note alone = holed;
  alone.NTROU = 0;
  alone.bore.SSEG(1) = holed.bore.SSEG(2);
  alone.bore.LSEG(1) = holed.bore.LSEG(2);
  alone.waves.KC(1) = holed.waves.KC(2);
  const Wide E3 = std::exp(kI * wide(holed.waves.KC(2)) * double(holed.bore.LSEG(2)));
  alone.waves.AS(1) = narrow(wide(holed.waves.AS(1)) / E3);
  alone.waves.BS(1) = narrow(wide(holed.waves.BS(1)) * E3);
  const float expected = freedom(holed);
  ASSERT_GT(expected, 0.0f);
  EXPECT_NEAR(freedom(alone), expected, 1e-4 * expected);
}

TEST(Librte, UndefinedTermsAreLeftOutWithAWarning) {
  Note massOnly;
  massOnly.crit.LIB1 = 0.5f;
  const float mass = freedom(massOnly);

  Note noCoupling = massOnly;
  noCoupling.EXC1 = 0.0f;
  noCoupling.crit.LIB3 = noCoupling.crit.LIB5 = 0.5f;
  std::string console;
  EXPECT_EQ(freedom(noCoupling, &console), mass);
  EXPECT_EQ(console, " ATTENTION, EXC1 NUL: LES TERMES DE COUPLAGE DE LA LIBERTE SONT NEGLIGES\n");

  Note noFlow = massOnly;
  noFlow.waves.UIN = {0.0f, 0.0f};
  noFlow.crit.LIB4 = 0.5f;
  EXPECT_EQ(freedom(noFlow, &console), mass);
  EXPECT_EQ(console,
            " ATTENTION, DEBIT D ENTREE NUL: LES TERMES EN ZT DE LA LIBERTE SONT NEGLIGES\n");

  Note singular = massOnly;  // no wave going down: PT + V = 0 at the junction
  singular.waves.AS(1) = {0.0f, 0.0f};
  singular.crit.LIB5 = 0.5f;
  EXPECT_EQ(freedom(singular, &console), mass);
  EXPECT_EQ(console, " ATTENTION, UN TERME DE LA LIBERTE EST INDEFINI: IL EST NEGLIGE\n");
}

TEST(Librte, NoSlopeAtTheFirstModeGivesZero) {
  Note noModes;
  noModes.crit.LIB1 = 0.5f;
  noModes.modes.NZ = 0;  // PZERO(1) still holds an earlier sweep's slope
  std::string console;
  EXPECT_EQ(freedom(noModes, &console), 0.0f);
  EXPECT_EQ(console, kNoSlope);

  Note flat;
  flat.crit.LIB1 = 0.5f;
  flat.modes.PZERO(1) = 0.0f;
  EXPECT_EQ(freedom(flat, &console), 0.0f);
  EXPECT_EQ(console, kNoSlope);
}

}  // namespace vexa
