#include "criteria/zero.h"

#include <gtest/gtest.h>

#include "engine/console_log.h"

#include <sstream>
#include <string>
#include <vector>

namespace vexa {

namespace {

// Loads a sweep of abscissae 1, 2, 3, ... unless given, and the ordinates given.
Sweep makeSweep(const std::vector<float>& ordinates, const std::vector<float>& abscissae = {}) {
  Sweep s;
  for (int i = 1; i <= static_cast<int>(ordinates.size()); ++i) {
    s.OR(i) = ordinates[static_cast<std::size_t>(i - 1)];
    s.AB(i) =
        abscissae.empty() ? static_cast<float>(i) : abscissae[static_cast<std::size_t>(i - 1)];
  }
  return s;
}

int countLines(const std::string& text, const std::string& start) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0 ? 1 : 0;
  return n;
}

}  // namespace

struct CrossingCase {
  const char* name;
  std::vector<float> ordinates;
  std::vector<float> abscissae;
  int expectedNZ;
  std::vector<float> expectedW, expectedP;
};

TEST(Zero, FindsAndPlacesTheCrossingsOfTheSweep) {
  const CrossingCase cases[] = {
      {"rising crossing, interpolated", {-1.0f, 3.0f}, {10.0f, 20.0f}, 1, {12.5f}, {0.4f}},
      {"falling crossing, interpolated", {2.0f, -6.0f}, {10.0f, 30.0f}, 1, {15.0f}, {-0.4f}},
      {"zero sample between opposite signs", {2.0f, 0.0f, -4.0f}, {}, 1, {2.0f}, {-4.0f}},
      {"zero sample between equal signs", {2.0f, 0.0f, 3.0f}, {}, 0, {}, {}},
      {"run of zero samples", {1.0f, 0.0f, 0.0f, 0.0f, -2.0f}, {}, 1, {4.0f}, {-2.0f}},
      {"single sample", {5.0f}, {}, 0, {}, {}},
      {"no change of sign", {1.0f, 2.0f, 0.5f, 7.0f}, {}, 0, {}, {}},
      {"two crossings in sweep order",
       {-1.0f, 1.0f, 2.0f, -2.0f},
       {},
       2,
       {1.5f, 3.5f},
       {2.0f, -4.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Sweep sweep = makeSweep(c.ordinates, c.abscissae);
    Modes modes;
    modes.WZERO.fill(99.0f);
    ZeroMemory memory;
    memory.previousSign = memory.currentSign = c.ordinates[0] < 0.0f ? -1 : 1;
    testing::ConsoleLog console;
    zero(static_cast<int>(c.ordinates.size()), sweep, modes, memory, console);
    ASSERT_EQ(modes.NZ, c.expectedNZ);
    for (int k = 1; k <= c.expectedNZ; ++k) {
      EXPECT_FLOAT_EQ(modes.WZERO(k), c.expectedW[static_cast<std::size_t>(k - 1)]);
      EXPECT_FLOAT_EQ(modes.PZERO(k), c.expectedP[static_cast<std::size_t>(k - 1)]);
    }
    for (int k = c.expectedNZ + 1; k <= kModeCapacity; ++k) EXPECT_EQ(modes.WZERO(k), 0.0f);
    EXPECT_EQ(countLines(console.str(), " I="), c.expectedNZ);
    // At the end of every call both signs hold the sign of the last nonzero sample.
    EXPECT_EQ(memory.previousSign, memory.currentSign);
  }
}

TEST(Zero, WritesTheCountAndOneLinePerCrossing) {
  const Sweep sweep = makeSweep({-12.34f, 30.5f}, {1000.0f, 1010.5f});
  Modes modes;
  ZeroMemory memory;
  memory.previousSign = memory.currentSign = -1;
  testing::ConsoleLog console;
  zero(2, sweep, modes, memory, console);
  EXPECT_EQ(console.str(),
            " NOMBRE DE ZEROS TROUVES=       1\n"
            " I=     1AB(I)    1000.0AB(I+1)    1010.5ORS     -12.3      30.5\n");

  testing::ConsoleLog none;
  zero(1, sweep, modes, memory, none);
  EXPECT_EQ(none.str(), " NOMBRE DE ZEROS TROUVES=       0\n");
}

TEST(Zero, LeavesTheSlopesBeyondTheCountAlone) {
  const Sweep sweep = makeSweep({1.0f, -1.0f});
  Modes modes;
  modes.PZERO(2) = 7.0f;
  ZeroMemory memory;
  memory.previousSign = memory.currentSign = 1;
  testing::ConsoleLog console;
  zero(2, sweep, modes, memory, console);
  EXPECT_EQ(modes.NZ, 1);
  EXPECT_EQ(modes.PZERO(2), 7.0f);
}

TEST(Zero, CarriesTheLastSignFromOneCallToTheNext) {
  ZeroMemory memory;  // a fresh run: no nonzero sample seen yet
  Modes modes;

  // Leading zeros of the very first sweep count as crossings of index 0, which end the
  // interpolation loop at once.
  testing::ConsoleLog first;
  zero(3, makeSweep({0.0f, 0.0f, 5.0f}), modes, memory, first);
  EXPECT_EQ(modes.NZ, 3);
  EXPECT_EQ(memory.IRESU(1), 0);
  EXPECT_EQ(modes.WZERO(1), 0.0f);
  EXPECT_EQ(countLines(first.str(), " I="), 0);
  EXPECT_EQ(memory.previousSign, 1);
  EXPECT_EQ(memory.currentSign, 1);

  // A sweep that starts on a zero sample: what came before decides whether it crosses.
  const Sweep startsOnZero = makeSweep({0.0f, 3.0f}, {100.0f, 110.0f});
  testing::ConsoleLog afterPositive;
  zero(2, startsOnZero, modes, memory, afterPositive);
  EXPECT_EQ(modes.NZ, 0);

  testing::ConsoleLog negative;
  zero(2, makeSweep({2.0f, -1.0f}), modes, memory, negative);
  EXPECT_EQ(memory.currentSign, -1);

  testing::ConsoleLog afterNegative;
  zero(2, startsOnZero, modes, memory, afterNegative);
  ASSERT_EQ(modes.NZ, 1);
  EXPECT_EQ(memory.IRESU(1), 1);
  EXPECT_FLOAT_EQ(modes.WZERO(1), 100.0f);
}

TEST(Zero, KeepsTheFirstTwentyCrossingsOfACrowdedSweep) {
  std::vector<float> ordinates;
  for (int i = 1; i <= 30; ++i) ordinates.push_back(i % 2 == 1 ? 1.0f : -1.0f);  // 29 crossings
  ordinates.push_back(-1.0f);
  const Sweep sweep = makeSweep(ordinates);
  Modes modes;
  ZeroMemory memory;
  memory.previousSign = memory.currentSign = 1;
  testing::ConsoleLog console;
  zero(static_cast<int>(ordinates.size()), sweep, modes, memory, console);
  EXPECT_EQ(modes.NZ, kModeCapacity);
  EXPECT_EQ(memory.IRESU(kModeCapacity), kModeCapacity);
  EXPECT_FLOAT_EQ(modes.WZERO(kModeCapacity), 20.5f);
  EXPECT_EQ(countLines(console.str(), " I="), kModeCapacity);
  EXPECT_NE(console.str().find(" NOMBRE DE ZEROS TROUVES=      20\n"), std::string::npos);
  EXPECT_EQ(countLines(console.str(), " ATTENTION, 29 ZEROS TROUVES"), 1);
  // The signs still follow the whole sweep, past the crossings that were not kept.
  EXPECT_EQ(memory.previousSign, -1);
  EXPECT_EQ(memory.currentSign, -1);
}

}  // namespace vexa
