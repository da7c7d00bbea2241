#include "criteria/emiss.h"

#include <gtest/gtest.h>

#include "engine/console_log.h"

#include <sstream>

namespace vexa {

namespace {

const char* const kWarning = " ATTENTION, L AUTO ENTRETIEN NE PEUT AVOIR LIEU!\n";

}  // namespace

struct EmissionCase {
  const char* name;
  float Q, OTUBE, EMI1, EMI2;
  float expected;
  bool warns;
};

TEST(Emiss, IsTheMarginOfTheThresholdOverTheBandwidth) {
  const EmissionCase cases[] = {
      {"bandwidth 5 under threshold 10", 60.0f, 300.0f, 10.0f, 2.0f, 2.5f, false},
      {"bandwidth exactly at the threshold", 30.0f, 300.0f, 10.0f, 5.0f, 0.0f, false},
      {"one unit of bandwidth beyond", 30.0f, 330.0f, 10.0f, 5.0f, 0.0f, true},
      {"far too wide", 2.0f, 3000.0f, 10.0f, 5.0f, 0.0f, true},
      {"no quality factor", 0.0f, 300.0f, 10.0f, 5.0f, 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    float ESTOCA = -1.0f, EMI = -2.0f;
    testing::ConsoleLog console;
    emiss(c.Q, c.OTUBE, c.EMI1, c.EMI2, ESTOCA, EMI, console);
    EXPECT_FLOAT_EQ(ESTOCA, c.expected);
    EXPECT_EQ(EMI, ESTOCA);
    EXPECT_EQ(console.str(), c.warns ? kWarning : "");
    // The same line goes into the results file, before the block of the fingering.
    EXPECT_EQ(console.size() == 1 && alsoInResults(console(1).kind), c.warns);
  }
}

TEST(Emiss, AZeroScaleGivesZeroAndSaysWhy) {
  float ESTOCA = -1.0f, EMI = -2.0f;
  testing::ConsoleLog console;
  emiss(30.0f, 300.0f, 10.0f, 0.0f, ESTOCA, EMI, console);
  EXPECT_EQ(ESTOCA, 0.0f);
  EXPECT_EQ(EMI, 0.0f);
  EXPECT_EQ(console.str(), " ATTENTION, EMI2 NUL: CRITERE D EMISSION MIS A 0\n");
  ASSERT_EQ(console.size(), 1);
  EXPECT_FALSE(alsoInResults(console(1).kind));
}

}  // namespace vexa
