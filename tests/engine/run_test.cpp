// The run sequence end to end, on the built program.
#include <gtest/gtest.h>

#include "engine_runner.h"
#include "instrument_fixture.h"

namespace vexa {
namespace {

using testing::cylinder;
using testing::EngineRun;

const char* const kOutputs[] = {"mibo25.out", "zim.out", "press.out", "justess.out", " pitch.out"};

TEST(Run, NoFingeringsGivesTheEchoTheHeaderAndThePause) {
  EngineRun e;
  e.writeInstrument(cylinder(2, 0).str());
  ASSERT_EQ(e.run("0\n\n"), 0) << e.console;
  for (const char* name : kOutputs) EXPECT_TRUE(e.exists(name)) << name;
  const auto out = e.lines("mibo25.out");
  ASSERT_GE(out.size(), 14u);
  EXPECT_EQ(out[out.size() - 13], "   NOTE     JUSTESSE  EMBOUCHURE  EMISSION     PERTES     VOLUME     CRITERE");
  EXPECT_EQ(out.back(), " ...................................................... ................");
  for (const char* name : {"zim.out", "press.out", "justess.out", " pitch.out"}) EXPECT_EQ(e.file(name), "") << name;
  EXPECT_EQ(e.console,
            " donner le no du doigte que vous voulez calculer:  \n"
            "Press Enter to Continue.\n");
}

TEST(Run, AnEmptyInputAtThePauseEndsNormally) {
  EngineRun e;
  e.writeInstrument(cylinder(2, 2).str());
  EXPECT_EQ(e.run("0\n"), 0) << e.console;
}

TEST(Run, TheEchoShowsTheFileHoleCountOfASideEmbouchure) {
  EngineRun e;
  e.writeInstrument(cylinder(10, 3, -1).str());
  ASSERT_EQ(e.run("0\n\n"), 0) << e.console;
  const auto out = e.lines("mibo25.out");
  EXPECT_EQ(out[6], " 10");
}

TEST(Run, BadAnswersAndAMissingFileStopWithAMessage) {
  struct Case {
    const char* keyboard;
    const char* expected;
  };
  const Case cases[] = {
      {"abc\n", "le numéro du doigté doit être un nombre entier, lu \"abc\""},
      {"2.5\n", "nombre entier, lu \"2.5\""},
      {"", "aucune réponse"},
      {"4\n", "le doigté 4 n'existe pas, l'instrument en a 3"},
  };
  for (const Case& c : cases) {
    EngineRun e;
    e.writeInstrument(cylinder(2, 3).str());
    EXPECT_EQ(e.run(c.keyboard), 1) << c.keyboard;
    EXPECT_NE(e.console.find(c.expected), std::string::npos) << e.console;
    EXPECT_NE(e.file("mibo25.out").find("CRITERE"), std::string::npos);  // what was written stays
  }
  EngineRun missing;
  EXPECT_EQ(missing.run("0\n\n"), 1);
  EXPECT_NE(missing.console.find("mibo25.dat est introuvable"), std::string::npos) << missing.console;
  EXPECT_FALSE(missing.exists("mibo25.out"));
}

TEST(Run, ABadInstrumentLeavesTheEarlierResultsAlone) {
  EngineRun e;
  e.writeInstrument(cylinder(2, 2).str());
  ASSERT_EQ(e.run("0\n\n"), 0);
  const std::string before = e.file("mibo25.out");
  auto bad = cylinder(2, 2);
  bad.setValues("LSEG", "3E-2 abc 0.3");
  e.writeInstrument(bad.str());
  EXPECT_EQ(e.run("0\n\n"), 1);
  EXPECT_NE(e.console.find(" Erreur dans mibo25.dat, ligne 15 : un nombre réel est attendu pour LSEG(2)"),
            std::string::npos) << e.console;
  EXPECT_EQ(e.file("mibo25.out"), before);
}

}  // namespace
}  // namespace vexa
