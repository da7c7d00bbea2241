#include "acoustics/rayonn.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace vexa {

namespace {

using Wide = std::complex<double>;
constexpr float kRho = 1.2f;
constexpr float kRhoC = 410.0f;
constexpr float kW = 2000.0f;

// Two segments and one hole between them, with amplitudes of no particular symmetry.
struct Column {
  Bore bore;
  Holes holes;
  Waves waves;
  Column() {
    bore.SSEG(1) = 2.0e-4f;
    bore.CONS(1) = 1.5f;
    bore.LSEG(1) = 0.12f;
    bore.SSEG(2) = 1.5e-4f;
    bore.CONS(2) = -0.8f;
    bore.LSEG(2) = 0.20f;
    holes.STROU(1) = 3.0e-5f;
    holes.CONT(1) = 2.0f;
    waves.KC(1) = {5.9f, -0.02f};
    waves.KC(2) = {6.1f, -0.03f};
    waves.AS(1) = {0.7f, 0.2f};
    waves.BS(1) = {-0.4f, 0.5f};
    waves.AS(2) = {1.1f, -0.3f};
    waves.BS(2) = {0.6f, 0.9f};
    waves.AT(1) = {0.3f, -0.1f};
    waves.BT(1) = {-0.2f, 0.4f};
  }
};

// Volume velocity -S(x) p'(x) / (j W rho) of the wave (A e^{jkx} + B e^{-jkx}) / (1 + C x) of
// area S0 (1 + C x)^2, the derivative taken numerically.
Wide velocity(Complex A, Complex B, Complex k, float C, float S0, double x) {
  const Wide j(0.0, 1.0);
  auto p = [&](double s) {
    const Wide kk(k.real(), k.imag());
    return (Wide(A.real(), A.imag()) * std::exp(j * kk * s) +
            Wide(B.real(), B.imag()) * std::exp(-j * kk * s)) /
           (1.0 + C * s);
  };
  const double h = 1e-6;
  const Wide dp = (p(x + h) - p(x - h)) / (2.0 * h);
  const double area = S0 * (1.0 + C * x) * (1.0 + C * x);
  return -area * dp / (j * static_cast<double>(kW) * static_cast<double>(kRho));
}

double k0() { return double(kRho) * kRho * kW * kW / (3.1416 * kRhoC); }

float radiate(const Column& c, int NTROU) {
  float PUIRAY = -1.0f;
  rayonn(kW, NTROU, c.bore, c.holes, c.waves, kRho, kRhoC, PUIRAY);
  return PUIRAY;
}

}  // namespace

TEST(Rayonn, WithoutHolesOnlyTheTwoEndsOfTheBoreRadiate) {
  Column c;
  const Bore& b = c.bore;
  const Waves& w = c.waves;
  const Wide end = velocity(w.AS(1), w.BS(1), w.KC(1), b.CONS(1), b.SSEG(1), b.LSEG(1));
  const Wide in = velocity(w.AS(1), w.BS(1), w.KC(1), b.CONS(1), b.SSEG(1), 0.0);
  const double expected = k0() * (std::norm(end) + std::norm(in));
  EXPECT_NEAR(radiate(c, 0), expected, 1e-5 * expected);
}

TEST(Rayonn, SumsTheHoleTheOpenEndAndTheMouthpieceEnd) {
  Column c;
  const Bore& b = c.bore;
  const Holes& h = c.holes;
  const Waves& w = c.waves;
  const Wide hole = velocity(w.AT(1), w.BT(1), w.KC(1), h.CONT(1), h.STROU(1), 0.0);
  const Wide end = velocity(w.AS(1), w.BS(1), w.KC(1), b.CONS(1), b.SSEG(1), b.LSEG(1));
  const Wide in = velocity(w.AS(2), w.BS(2), w.KC(2), b.CONS(2), b.SSEG(2), 0.0);
  const double expected = k0() * (std::norm(hole) + std::norm(end) + std::norm(in));
  EXPECT_NEAR(radiate(c, 1), expected, 1e-5 * expected);
}

TEST(Rayonn, AbsentAndClosedHolesAddNothing) {
  Column quiet;
  quiet.waves.AT(1) = quiet.waves.BT(1) = Complex(0.0f, 0.0f);
  const float withoutHole = radiate(quiet, 1);
  ASSERT_GT(withoutHole, 0.0f);

  Column absent;
  absent.holes.STROU(1) = 0.0f;
  absent.waves.AT(1) = {50.0f, -80.0f};
  EXPECT_EQ(radiate(absent, 1), withoutHole);

  // Closed: the two chimney waves cancel the velocity at the outer end.
  Column closed;
  const Wide j(0.0, 1.0);
  const Wide k(closed.waves.KC(1).real(), closed.waves.KC(1).imag());
  const double C = closed.holes.CONT(1);
  const Wide AT(5.0, 2.0);
  const Wide BT = AT * (j * k - C) / (j * k + C);
  closed.waves.AT(1) = Complex(5.0f, 2.0f);
  closed.waves.BT(1) = Complex(static_cast<float>(BT.real()), static_cast<float>(BT.imag()));
  EXPECT_NEAR(radiate(closed, 1), withoutHole, 1e-5 * withoutHole);
}

TEST(Rayonn, ScalesWithTheSquareOfTheAmplitudes) {
  const Column c;
  const float reference = radiate(c, 1);
  for (float a : {3.0f, 0.25f}) {
    Column scaled;
    for (int i = 1; i <= 2; ++i) {
      scaled.waves.AS(i) *= a;
      scaled.waves.BS(i) *= a;
    }
    scaled.waves.AT(1) *= a;
    scaled.waves.BT(1) *= a;
    EXPECT_NEAR(radiate(scaled, 1), a * a * reference, 1e-5 * a * a * reference);
  }
}

}  // namespace vexa
