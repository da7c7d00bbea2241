#include "criteria/timbre.h"

#include <gtest/gtest.h>

#include "engine/console_log.h"

#include <sstream>
#include <string>
#include <vector>

namespace vexa {

namespace {

Modes makeModes(const std::vector<float>& w) {
  Modes m;
  m.NZ = static_cast<int>(w.size());
  for (int i = 1; i <= m.NZ; ++i) m.WZERO(i) = w[static_cast<std::size_t>(i - 1)];
  return m;
}

// Modes exactly on the harmonics 1 .. 10 of 1000 rad/s, one of them moved.
Modes harmonics(int moved = 0, float by = 0.0f) {
  std::vector<float> w;
  for (int k = 1; k <= 10; ++k) w.push_back(1000.0f * k + (k == moved ? by : 0.0f));
  return makeModes(w);
}

const char* const kAbove =
    " !!!grave!!!, LA FREQUENCE THEORIQUE EST AU DELA DE\n"
    " LA FREQUENCE DU DERNIER MODE TROUVE\n";

}  // namespace

struct TimbreCase {
  const char* name;
  Modes modes;
  float expected;
};

TEST(Timbre, IsTheMeanMismatchOfTheHarmonicsWithinTheModes) {
  const TimbreCase cases[] = {
      {"exact harmonics up to the tenth", harmonics(), 0.0f},
      {"fifth harmonic 1 % sharp, ten ranks", harmonics(5, 50.0f), 0.01f / 10.0f},
      {"modes up to just above the third harmonic", makeModes({1000.0f, 2020.0f, 3030.0f, 3100.0f}),
       (0.01f + 0.01f) / 3.0f},
      {"highest mode below the second harmonic", makeModes({1000.0f, 1900.0f}), 0.0f},
      {"no mode", makeModes({}), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float STIM = -1.0f;
    testing::ConsoleLog console;
    timbre(1000.0f, c.modes, STIM, console);
    EXPECT_NEAR(STIM, c.expected, 1e-7f);
  }
}

TEST(Timbre, WarnsOnlyForTheHarmonicOnTheHighestMode) {
  float STIM = -1.0f;
  testing::ConsoleLog console;
  timbre(1000.0f, harmonics(), STIM, console);
  EXPECT_EQ(console.str(), kAbove);

  testing::ConsoleLog quiet;
  timbre(1000.0f, makeModes({1000.0f, 2020.0f, 3030.0f, 3100.0f}), STIM, quiet);
  EXPECT_EQ(quiet.str(), "");
}

}  // namespace vexa
