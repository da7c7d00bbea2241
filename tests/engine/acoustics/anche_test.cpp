#include "acoustics/anche.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexa {

namespace {

Excitation mouthpiece(int IACC) {
  Excitation exc;
  exc.IACC = IACC;
  exc.EXC3 = 0.01f;
  exc.EXC4 = 0.02f;
  exc.EXC5 = 10.0f;
  exc.EXC6 = 0.001f;
  exc.EXC7 = 2.0f;
  exc.EXC8 = 0.0f;
  return exc;
}

double resonance(float MA, float KA) { return std::sqrt(static_cast<double>(KA) / MA); }

}  // namespace

TEST(Anche, BothFormulasAtAFixedResonance) {
  struct Case {
    int IACC;
    double MA, KA, resonance;
  };
  const Case cases[] = {
      {2, 2.4e-7, 0.24, 1000.0},
      {0, 2.4e-7, 0.24, 1000.0},
      {-1, 2.4e-7, 0.24, 1000.0},
      {1, 5.0e-5, 5.0e-4, std::sqrt(10.0)},
  };
  for (const Case& c : cases) {
    for (float W : {300.0f, 5000.0f}) {  // EXC8 = 0: W plays no part
      float MA = -1.0f, KA = -1.0f;
      anche(W, mouthpiece(c.IACC), 1.2f, MA, KA);
      EXPECT_NEAR(MA, c.MA, 1e-6 * c.MA) << c.IACC;
      EXPECT_NEAR(KA, c.KA, 1e-6 * c.KA) << c.IACC;
      EXPECT_NEAR(resonance(MA, KA), c.resonance, 1e-6 * c.resonance) << c.IACC;
    }
  }
}

TEST(Anche, ResonanceTracksThePlayingFrequency) {
  Excitation exc = mouthpiece(2);
  exc.EXC8 = exc.EXC7;  // full tracking
  for (float W : {700.0f, 2500.0f}) {
    float MA, KA;
    anche(W, exc, 1.2f, MA, KA);
    EXPECT_NEAR(resonance(MA, KA), W, 1e-5 * W);
  }
  // Half tracking: halfway between the fixed resonance (1000) and W.
  exc.EXC8 = 0.5f * exc.EXC7;
  float MA, KA;
  anche(3000.0f, exc, 1.2f, MA, KA);
  EXPECT_NEAR(resonance(MA, KA), 2000.0, 1e-3);

  // The other formula: sqrt(A / 125) EXC5 EXC6 / EXC4^2 with A = EXC7 + EXC8 (EXC4 W / (EXC7
  // EXC5) - 1).
  exc.IACC = 1;
  anche(3000.0f, exc, 1.2f, MA, KA);
  const double A = 2.0 + 1.0 * (0.02 * 3000.0 / 20.0 - 1.0);
  EXPECT_NEAR(resonance(MA, KA), std::sqrt(A / 125.0) * 10.0 * 0.001 / 0.0004, 1e-5);
}

TEST(Anche, DoublingTheWidthDoublesMassAndStiffness) {
  for (int IACC : {1, 2}) {
    Excitation exc = mouthpiece(IACC);
    exc.EXC8 = 0.3f;
    float MA1, KA1, MA2, KA2;
    anche(1500.0f, exc, 1.2f, MA1, KA1);
    exc.EXC3 *= 2.0f;
    anche(1500.0f, exc, 1.2f, MA2, KA2);
    EXPECT_FLOAT_EQ(MA2, 2.0f * MA1) << IACC;
    EXPECT_FLOAT_EQ(KA2, 2.0f * KA1) << IACC;
  }
}

}  // namespace vexa
