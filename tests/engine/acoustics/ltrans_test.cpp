#include "acoustics/ltrans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace vexa {

namespace {

using Wide = std::complex<double>;
const Wide j(0.0, 1.0);

Wide wide(Complex z) { return {z.real(), z.imag()}; }

// One conical branch (segment or chimney) seen from its amplitudes: reduced pressure
// psi = A e^{jkx} + B e^{-jkx}, pressure psi / (1 + c x) and section times pressure gradient
// S0 (1 + c x)^2 dp/dx = S0 (psi' (1 + c x) - c psi).
struct Branch {
  Wide A, B, k;
  double c, S0;
  Wide psi(double x) const { return A * std::exp(j * k * x) + B * std::exp(-j * k * x); }
  Wide dpsi(double x) const { return j * k * (A * std::exp(j * k * x) - B * std::exp(-j * k * x)); }
  Wide pressure(double x) const { return psi(x) / (1.0 + c * x); }
  Wide sectionGradient(double x) const { return S0 * (dpsi(x) * (1.0 + c * x) - c * psi(x)); }
};

// Input impedance of a lossless cone of length L whose diameter follows D0 (1 + c x) from the
// input, with no pressure (open) or no flow (closed) at the far end. With r the distance from
// the apex, r p = alpha cos(k s) + beta sin(k s), s = r2 - r.
Wide coneImpedance(double k, double L, double c, double S1, double rho, double w, bool closed) {
  const double r1 = 1.0 / c, r2 = r1 + L;
  const double alpha = closed ? 1.0 : 0.0;
  const double beta = closed ? -1.0 / (k * r2) : 1.0;
  const double rp = alpha * std::cos(k * L) + beta * std::sin(k * L);
  const double drp = alpha * k * std::sin(k * L) - beta * k * std::cos(k * L);
  const double p1 = rp / r1, dp1 = (drp - p1) / r1;
  return -j * w * rho * p1 / (S1 * dp1);
}

struct LtransTest : ::testing::Test {
  Bore bore;
  Holes holes;
  Waves waves;
  int NTROU = 0;
  float CEXT = 0.0f, RHOA = 1.2f, W = 2000.0f;
  float MA = 0.0f, KA = 0.0f, EXC1 = 0.0f, EXC2 = 0.0f;
  float ZRV = -1.0f, ZIM = -1.0f;

  void run() { ltrans(NTROU, holes, CEXT, bore, RHOA, W, MA, KA, EXC1, EXC2, waves, ZRV, ZIM); }
  Wide Z() const { return {ZRV, ZIM}; }

  void segment(int i, double d0, double dl, double l, Complex kc) {
    bore.SSEG(i) = static_cast<float>(0.7853975 * d0 * d0);
    bore.CONS(i) = static_cast<float>((dl - d0) / (d0 * l));
    bore.LSEG(i) = static_cast<float>(l);
    waves.KC(i) = kc;
  }
  void cylinder(int i, float S, float l, float k) {
    bore.SSEG(i) = S;
    bore.CONS(i) = 0.0f;
    bore.LSEG(i) = l;
    waves.KC(i) = Complex(k, 0.0f);
  }
  void hole(int i, double d0, double dl, double length, float etat) {
    holes.STROU(i) = static_cast<float>(0.7853975 * d0 * d0);
    holes.CONT(i) = static_cast<float>((dl - d0) / (d0 * length));
    holes.LCORRIGE(i) = static_cast<float>(length);
    holes.ETAT(i) = etat;
  }
  Branch segmentBranch(int i) const {
    return {wide(waves.AS(i)), wide(waves.BS(i)), wide(waves.KC(i)), bore.CONS(i), bore.SSEG(i)};
  }
  Branch chimneyBranch(int i) const {
    return {wide(waves.AT(i)), wide(waves.BT(i)), wide(waves.KC(i)), holes.CONT(i), holes.STROU(i)};
  }

  // A lossy conical bore with three holes: open conical, closed conical, open cylindrical.
  void threeHoles() {
    NTROU = 3;
    W = 2500.0f;
    const double k = 2500.0 / 345.0;
    segment(1, 0.016, 0.019, 0.12, Complex(k * 1.012, -k * 0.012));
    segment(2, 0.0152, 0.016, 0.03, Complex(k * 1.011, -k * 0.011));
    segment(3, 0.0147, 0.0152, 0.025, Complex(k * 1.010, -k * 0.010));
    segment(4, 0.0140, 0.0147, 0.21, Complex(k * 1.009, -k * 0.009));
    hole(1, 0.008, 0.009, 0.0062, 0.0f);
    hole(2, 0.007, 0.006, 0.0048, 1.0f);
    hole(3, 0.0065, 0.0065, 0.0051, 0.0f);
  }
};

double relative(const Wide& got, const Wide& expected) {
  return std::abs(got - expected) / std::abs(expected);
}

}  // namespace

TEST_F(LtransTest, LosslessCylinderOpenAndClosed) {
  cylinder(1, 1.0e-4f, 0.3f, static_cast<float>(2000.0 / 343.0));
  CEXT = 0.0f;
  run();
  EXPECT_NEAR(ZIM, -2.28167e7, 1e-5 * 2.28167e7);
  EXPECT_EQ(ZRV, 0.0f);
  CEXT = 1.0f;
  run();
  EXPECT_NEAR(ZIM, 7.42503e5, 1e-5 * 7.42503e5);
  EXPECT_EQ(ZRV, 0.0f);
}

TEST_F(LtransTest, LosslessCylinderFollowsTheTangentFormula) {
  const float S = 2.0e-4f, L = 0.45f;
  for (float w : {300.0f, 900.0f, 1700.0f, 2600.0f, 4200.0f, 6500.0f}) {
    const float k = static_cast<float>(w / 343.0);
    const double kL = static_cast<double>(k) * L;
    const double zc = static_cast<double>(RHOA) * w / (static_cast<double>(k) * S);  // rho c / S
    cylinder(1, S, L, k);
    W = w;
    CEXT = 0.0f;
    run();
    EXPECT_LT(relative(Z(), j * zc * std::tan(kL)), 1e-5) << w;
    CEXT = 1.0f;
    run();
    EXPECT_LT(relative(Z(), -j * zc / std::tan(kL)), 1e-5) << w;
  }
}

TEST_F(LtransTest, LosslessConeWholeOrSplitAtAnAbsentHole) {
  struct Case {
    double d0, dl;  // upper and lower diameters of the cone
  };
  const double L = 0.4, L2 = 0.15, w = 1800.0, k = w / 340.0;
  W = static_cast<float>(w);
  for (const Case& c : {Case{0.012, 0.030}, Case{0.020, 0.012}}) {
    for (bool split : {false, true}) {
      if (split) {
        NTROU = 1;
        const double dm = c.d0 + (c.dl - c.d0) * L2 / L;
        segment(2, c.d0, dm, L2, Complex(static_cast<float>(k), 0.0f));
        segment(1, dm, c.dl, L - L2, Complex(static_cast<float>(k), 0.0f));
        holes.STROU(1) = holes.CONT(1) = holes.LCORRIGE(1) = 0.0f;
        holes.ETAT(1) = 1.0f;
      } else {
        NTROU = 0;
        segment(1, c.d0, c.dl, L, Complex(static_cast<float>(k), 0.0f));
      }
      const double c1 = (c.dl - c.d0) / (c.d0 * L);
      const double S1 = 0.7853975 * c.d0 * c.d0;
      for (bool closed : {false, true}) {
        CEXT = closed ? 1.0f : 0.0f;
        run();
        const Wide expected = coneImpedance(k, L, c1, S1, RHOA, w, closed);
        EXPECT_LT(relative(Z(), expected), 2e-5) << c.dl << split << closed;
        if (split) {
          EXPECT_TRUE(std::isfinite(std::abs(wide(waves.AT(1)))));
        }
      }
    }
  }
}

TEST_F(LtransTest, ToneHoleBranchesAsATransmissionLine) {
  // Two cylinders of different sections with a cylindrical hole between them, lossless.
  const double k = 3000.0 / 343.0, L1 = 0.08, L2 = 0.2, h = 0.012;
  const double S1 = 1.8e-4, S2 = 1.5e-4, Sh = 3.0e-5, rho = 1.2;
  W = 3000.0f;
  RHOA = static_cast<float>(rho);
  NTROU = 1;
  cylinder(1, static_cast<float>(S1), static_cast<float>(L1), static_cast<float>(k));
  cylinder(2, static_cast<float>(S2), static_cast<float>(L2), static_cast<float>(k));
  holes.STROU(1) = static_cast<float>(Sh);
  holes.CONT(1) = 0.0f;
  holes.LCORRIGE(1) = static_cast<float>(h);
  const double zc = rho * 343.0;
  const Wide below = j * (zc / S1) * std::tan(k * L1);
  for (float etat : {0.0f, 1.0f}) {
    holes.ETAT(1) = etat;
    run();
    const Wide chimney = etat == 0.0f ? j * (zc / Sh) * std::tan(k * h)
                                      : -j * (zc / Sh) / std::tan(k * h);
    const Wide junction = 1.0 / (1.0 / below + 1.0 / chimney);
    const Wide z2 = zc / S2, t2 = std::tan(k * L2);
    const Wide expected = z2 * (junction + j * z2 * t2) / (z2 + j * junction * t2);
    EXPECT_LT(relative(Z(), expected), 2e-5) << etat;
    // Open: no pressure at the outer end (Qh = -1); closed: no flow (Qh = 1).
    if (etat == 0.0f) {
      EXPECT_EQ(waves.BT(1), -waves.AT(1));
    } else {
      EXPECT_EQ(waves.BT(1), waves.AT(1));
    }
  }
}

TEST_F(LtransTest, WaveSolutionMeetsEveryJunctionAndEndCondition) {
  threeHoles();
  for (float cext : {0.0f, 1.0f}) {
    CEXT = cext;
    run();
    const double tol = 2e-5;
    // A unit wave arrives at the lower end; the end condition holds there.
    const Branch lowest = segmentBranch(1);
    const double L1 = bore.LSEG(1);
    EXPECT_LT(std::abs(lowest.A * std::exp(j * lowest.k * L1) - 1.0), 1e-6);
    if (cext == 0.0f) {
      EXPECT_LT(std::abs(lowest.psi(L1)), tol);
    } else {
      EXPECT_LT(std::abs(lowest.sectionGradient(L1)) / (bore.SSEG(1) * std::abs(lowest.k)), tol);
    }
    for (int i = 1; i <= NTROU; ++i) {
      const Branch down = segmentBranch(i), up = segmentBranch(i + 1), hole = chimneyBranch(i);
      const double Lup = bore.LSEG(i + 1), Lc = holes.LCORRIGE(i);
      const Wide p = down.pressure(0.0);
      EXPECT_LT(relative(up.pressure(Lup), p), tol) << i;
      EXPECT_LT(relative(hole.pressure(Lc), p), tol) << i;
      // Flow arriving from above and from the chimney leaves downwards.
      const Wide fromAbove = up.sectionGradient(Lup), fromHole = hole.sectionGradient(Lc);
      const Wide leaving = down.sectionGradient(0.0);
      const double scale = std::abs(fromAbove) + std::abs(fromHole) + std::abs(leaving);
      EXPECT_LT(std::abs(fromAbove + fromHole - leaving) / scale, tol) << i;
      // Outer end of the chimney: open, no pressure; closed, no flow.
      if (holes.ETAT(i) == 0.0f) {
        EXPECT_LT(std::abs(hole.psi(0.0)) / std::abs(p), tol) << i;
      } else {
        EXPECT_LT(std::abs(hole.sectionGradient(0.0)) / (std::abs(fromHole) + std::abs(p)), tol)
            << i;
      }
    }
    // Mouthpiece end: pressure, entering flow and their ratio.
    const Branch top = segmentBranch(4);
    const Wide U = -top.sectionGradient(0.0) / (j * (static_cast<double>(W) * RHOA));
    EXPECT_LT(relative(wide(waves.PIN), top.psi(0.0)), 1e-6);
    EXPECT_LT(relative(wide(waves.UIN), U), 1e-6);
    EXPECT_LT(relative(Z(), top.psi(0.0) / U), 1e-6);
    EXPECT_NE(ZRV, 0.0f);  // the walls and the open holes take energy
  }

  // The end reflection is linear in CEXT: halfway gives the mean of open and closed.
  CEXT = 0.0f;
  run();
  const Wide open = wide(waves.BS(1));
  CEXT = 1.0f;
  run();
  const Wide closed = wide(waves.BS(1));
  CEXT = 0.5f;
  run();
  EXPECT_LT(relative(wide(waves.BS(1)), 0.5 * (open + closed)), 1e-6);
}

TEST_F(LtransTest, ScalingEverySectionDividesTheImpedance) {
  threeHoles();
  run();
  const Wide z = Z();
  for (int i = 1; i <= 4; ++i) bore.SSEG(i) *= 3.0f;
  for (int i = 1; i <= 3; ++i) holes.STROU(i) *= 3.0f;
  run();
  EXPECT_LT(relative(Z(), z / 3.0), 1e-5);
}

TEST_F(LtransTest, MouthpieceCouplingAndReed) {
  threeHoles();
  run();
  const float ZRV0 = ZRV, ZIM0 = ZIM;
  const Complex PIN0 = waves.PIN, UIN0 = waves.UIN;

  struct Case {
    float EXC1, EXC2, MA, KA;
  };
  // No coupling (the reed is then ignored), or a unit coupling with no reed: the bore alone.
  for (const Case& c : {Case{0.0f, 0.7f, 3.0e-5f, 80.0f}, Case{9.0e-6f, 0.7f, 3.0e-5f, 80.0f},
                        Case{-9.0e-6f, 0.0f, 3.0e-5f, 80.0f}, Case{1.0f, 0.0f, 0.0f, 0.0f}}) {
    EXC1 = c.EXC1;
    EXC2 = c.EXC2;
    MA = c.MA;
    KA = c.KA;
    run();
    EXPECT_EQ(ZRV, ZRV0) << c.EXC1;
    EXPECT_EQ(ZIM, ZIM0) << c.EXC1;
  }

  EXC1 = 2.0f;
  EXC2 = 0.3f;
  MA = 3.0e-5f;
  KA = 80.0f;
  run();
  EXPECT_EQ(waves.PIN, PIN0);
  EXPECT_EQ(waves.UIN, UIN0);
  const double S = bore.SSEG(4);
  const Wide expected = Wide(ZRV0, ZIM0) / std::polar(2.0, 0.3) +
                        j * (2500.0 * 3.0e-5 - 80.0 / 2500.0) / (S * S);
  EXPECT_LT(relative(Z(), expected), 1e-5);
}

}  // namespace vexa
