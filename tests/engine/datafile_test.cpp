#include "datafile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "instrument_fixture.h"

namespace vexa {
namespace {

using testing::cylinder;
using testing::InstrumentText;

struct Read {
  std::unique_ptr<Model> model = std::make_unique<Model>();
  ReadOutcome outcome;
};

Read readText(const std::string& text) {
  Read r;
  std::istringstream in(text);
  r.outcome = readInstrument(in, "mibo25.dat", *r.model);
  return r;
}

TEST(DataFile, ReadsEveryBundledExample) {
  const std::filesystem::path examples = std::filesystem::path(MIBO_SOURCE_DIR) / "examples";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(examples)) {
    if (entry.path().extension() != ".dat") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    Model m;
    const ReadOutcome r = readInstrument(in, entry.path().filename().string(), m);
    EXPECT_TRUE(r.ok) << entry.path() << ": " << r.message;
    EXPECT_GE(m.fing.NTESS, 8) << entry.path();
    ++count;
  }
  EXPECT_GE(count, 3);
}

TEST(DataFile, ReadsTheGroupsAndRowsOfTheLayout) {
  Read r = readText(cylinder(3, 4).str());
  ASSERT_TRUE(r.outcome.ok) << r.outcome.message;
  const Model& m = *r.model;
  EXPECT_EQ(m.NTROU, 3);
  EXPECT_EQ(m.NSEG, 4);
  EXPECT_FLOAT_EQ(m.air.PATM, 101325.0f);
  EXPECT_FLOAT_EQ(m.air.ETA, 1.84e-5f);
  EXPECT_FLOAT_EQ(m.bore.LSEG(4), 0.3f);
  EXPECT_FLOAT_EQ(m.holes.D0TROU(3), 0.008f);
  EXPECT_EQ(m.fing.NTESS, 4);
  EXPECT_EQ(m.fing.NTESSG, 40);
  EXPECT_EQ(m.fing.NTESSB, 19);
  EXPECT_EQ(m.fing.IDOIGT(2, 1), 0);
  EXPECT_EQ(m.fing.IDOIGT(2, 2), 1);
  EXPECT_EQ(std::string(m.fing.NOTE(3).begin(), m.fing.NOTE(3).end()), "N3    ");
  EXPECT_EQ(m.fing.IDEGRE(4), 4);
  EXPECT_EQ(m.exc.IACC, 2);
  EXPECT_FLOAT_EQ(m.exc.EXC11, 0.5f);
  EXPECT_FLOAT_EQ(m.crit.SAT5, 1.0f);
}

TEST(DataFile, AGroupMaySpanLinesAndCommasSeparateValues) {
  InstrumentText t = cylinder(7, 2);
  // 8 values of D0SEG written 7 + 1 on two lines, with a trailing remark on the last line.
  const int at = t.find("D0SEG") + 1;
  t.lines[static_cast<std::size_t>(at)] = "1.1E-02 1.2E-02 1.3E-02 1.4E-02 1.5E-02 1.6E-02 1.7E-02 ";
  t.lines.insert(t.lines.begin() + at + 1, "1.8E-02   reste de ligne ignore");
  t.setValues("LSEG", "3.00E-02,3.00E-02, 3.00E-02\t3.00E-02 3.00E-02 3.00E-02 3.00E-02 3.00E-01");
  Read r = readText(t.str());
  ASSERT_TRUE(r.outcome.ok) << r.outcome.message;
  EXPECT_FLOAT_EQ(r.model->bore.D0SEG(7), 0.017f);
  EXPECT_FLOAT_EQ(r.model->bore.D0SEG(8), 0.018f);
  EXPECT_FLOAT_EQ(r.model->bore.DLSEG(1), 0.015f);  // the next comment line was not eaten
  EXPECT_FLOAT_EQ(r.model->bore.LSEG(8), 0.3f);
}

TEST(DataFile, NoteNameIsSixCharactersAndTheNextValueMayBeGlued) {
  InstrumentText t = cylinder(2, 3);
  const int row = t.find("DOIGTES") + 1;
  t.lines[static_cast<std::size_t>(row)] = " 1  1 'Do'-3.5\t7\t2";
  t.lines[static_cast<std::size_t>(row + 1)] = " 0  1 'Sol#4b'12.25\t8\t3";
  t.lines[static_cast<std::size_t>(row + 2)] = " 0  0 ''0.0\t9\t1";
  Read r = readText(t.str());
  ASSERT_TRUE(r.outcome.ok) << r.outcome.message;
  const Fingerings& f = r.model->fing;
  EXPECT_EQ(std::string(f.NOTE(1).begin(), f.NOTE(1).end()), "Do    ");
  EXPECT_FLOAT_EQ(f.JMES(1), -3.5f);
  EXPECT_EQ(f.IRANG(1), 7);
  EXPECT_EQ(f.IDEGRE(1), 2);
  EXPECT_EQ(std::string(f.NOTE(2).begin(), f.NOTE(2).end()), "Sol#4b");
  EXPECT_FLOAT_EQ(f.JMES(2), 12.25f);
  EXPECT_EQ(std::string(f.NOTE(3).begin(), f.NOTE(3).end()), "      ");
}

TEST(DataFile, EchoKeepsEightyCharactersOfCommentsAndTheGroups) {
  InstrumentText t = cylinder(1, 1);
  t.lines[1] = std::string(100, 'x');
  Read r = readText(t.str("\r\n"));  // CRLF line ends read as LF
  ASSERT_TRUE(r.outcome.ok) << r.outcome.message;
  std::istringstream echo(r.outcome.echo);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(echo, line)) lines.push_back(line);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0].size(), 72u);                                  // dotted line
  EXPECT_EQ(lines[1], "Instrument d'essai" + std::string(62, ' '));  // title padded to 80
  EXPECT_EQ(lines[3], std::string(80, 'x'));                         // cut to 80
  EXPECT_EQ(lines[4], " 1.2 101325 1.4 1005 1.84E-05 0.026 0.71");
  EXPECT_EQ(lines[6], " 1");  // NTROU as the file gives it
}

TEST(DataFile, AnInstrumentWithoutHolesHasNoLinesForItsHoleGroups) {
  Read r = readText(cylinder(0, 1).str());
  ASSERT_TRUE(r.outcome.ok) << r.outcome.message;
  EXPECT_EQ(r.model->NTROU, 0);
  EXPECT_FLOAT_EQ(r.model->fing.FREF, 440.0f);
  EXPECT_EQ(r.model->fing.IDEGRE(1), 1);
}

// Each bad input gives one message naming the file, the line and the item.
TEST(DataFile, BadInputIsReportedWithFileLineAndItem) {
  struct Case {
    const char* what;
    void (*edit)(InstrumentText&);
    const char* expected;
  };
  const Case cases[] = {
      {"empty file", [](InstrumentText& t) { t.lines.clear(); }, "ligne 1 : fin de fichier inattendue, il manque la ligne de titre"},
      {"early end", [](InstrumentText& t) { t.lines.resize(static_cast<std::size_t>(t.find("LSEG") + 1)); },
       "fin de fichier inattendue, il manque la valeur de LSEG(1)"},
      {"text for a real", [](InstrumentText& t) { t.setValues("D0SEG", "1.5E-02 1.5E-02 abc 1.5E-02"); },
       "ligne 9 : un nombre réel est attendu pour D0SEG(3), lu \"abc\""},
      {"real for an integer", [](InstrumentText& t) { t.setValues("NTROU", "3.0"); }, "un nombre entier est attendu pour NTROU"},
      {"too many holes", [](InstrumentText& t) { t.setValues("NTROU", "61"); }, "NTROU vaut 61"},
      {"negative holes", [](InstrumentText& t) { t.setValues("NTROU", "-1"); }, "ne peut pas être négatif"},
      {"too many fingerings", [](InstrumentText& t) { t.setValues("TESSITURE", " 61 40 19"); }, "NTESS vaut 61"},
      {"negative fingerings", [](InstrumentText& t) { t.setValues("TESSITURE", " -2 40 19"); }, "NTESS vaut -2"},
      {"too many degrees", [](InstrumentText& t) { t.setValues("TESSITURE", " 3 61 19"); }, "NTESSG vaut 61"},
      {"degree out of the scale", [](InstrumentText& t) { t.lines[static_cast<std::size_t>(t.find("DOIGTES") + 2)] = " 0  1  1 'N2    '0.0\t2\t41"; },
       "IDEGRE(2) vaut 41"},
      {"older form", [](InstrumentText& t) { t.lines[static_cast<std::size_t>(t.find("TESSITURE"))] = "TESSITURE NTESS, NTESSB"; },
       "ancienne forme"},
      {"NaN", [](InstrumentText& t) { t.setValues("CEXT", "NaN"); }, "un nombre réel est attendu pour CEXT, lu \"NaN\""},
      {"overflow", [](InstrumentText& t) { t.setValues("CEXT", "1E40"); }, "hors des limites de la simple précision"},
      {"double comma", [](InstrumentText& t) { t.setValues("TEMP", "25.,,25."); }, "valeur absente pour TEMP2"},
      {"unclosed name", [](InstrumentText& t) { t.lines[static_cast<std::size_t>(t.find("DOIGTES") + 1)] = " 1  1  1 'N1  0.0"; },
       "apostrophe fermante"},
      {"zero D0SEG", [](InstrumentText& t) { t.setValues("D0SEG", "1.5E-02 0 1.5E-02 1.5E-02"); }, "(D0SEG(2))"},
      {"zero length", [](InstrumentText& t) { t.setValues("LSEG", "3E-2 3E-2 0. 0.3"); }, "le tronçon 3 est de longueur nulle (LSEG(3))"},
      {"key without pad height", [](InstrumentText& t) {
         t.setValues("ICLE", " 0  1  0 ");
         t.setValues("HCLE", "1 0 1");
       }, "le trou 2 a une clé (ICLE = 1) dont la hauteur de tampon est nulle (HCLE(2))"},
      {"negative pad ratio", [](InstrumentText& t) {
         t.setValues("ICLE", " 2  0  0 ");
         t.setValues("HCLE", "-0.004 1 1");
       }, "(HCLE(1))"},
      {"zero EXC4", [](InstrumentText& t) { t.setValues("IACC", "2 1.0 0.0 0.013 0 100. 0.0005 2.36 0.0 0.0 0.0 1.0"); }, "(EXC4)"},
      {"zero EXC5", [](InstrumentText& t) { t.setValues("IACC", "2 1.0 0.0 0.013 0.015 0 0.0005 2.36 0.0 0.0 0.0 1.0"); }, "(EXC5)"},
      {"zero EXC7", [](InstrumentText& t) { t.setValues("IACC", "2 1.0 0.0 0.013 0.015 100. 0.0005 0 0.0 0.0 0.0 1.0"); }, "(EXC7)"},
      {"zero EMI2", [](InstrumentText& t) { t.setValues("EMI", "400. 0."); }, "(EMI2)"},
      {"zero FREF", [](InstrumentText& t) { t.setValues("FREF", "0."); }, "(FREF)"},
      {"negative viscosity", [](InstrumentText& t) { t.setValues("AIR", "1.2 101325. 1.4 1005. -1E-5 0.026 0.71"); }, "(ETA)"},
  };
  for (const Case& c : cases) {
    InstrumentText t = cylinder(3, 3);
    c.edit(t);
    Read r = readText(t.str());
    EXPECT_FALSE(r.outcome.ok) << c.what;
    EXPECT_NE(r.outcome.message.find(c.expected), std::string::npos)
        << c.what << ": " << r.outcome.message;
    EXPECT_EQ(r.outcome.message.rfind(" Erreur dans mibo25.dat, ligne ", 0), 0u) << c.what;
  }
}

TEST(DataFile, SideEmbouchureLimitsTheHoleCount) {
  InstrumentText t = cylinder(60, 1, -1);
  Read r = readText(t.str());
  EXPECT_FALSE(r.outcome.ok);
  EXPECT_NE(r.outcome.message.find("au plus 59"), std::string::npos) << r.outcome.message;
  EXPECT_TRUE(readText(cylinder(59, 1, -1).str()).outcome.ok);
  EXPECT_TRUE(readText(cylinder(60, 1, 2).str()).outcome.ok);
  Read none = readText(cylinder(0, 1, 0).str());
  EXPECT_FALSE(none.outcome.ok);
  EXPECT_NE(none.outcome.message.find("au moins un trou"), std::string::npos);
}

}  // namespace
}  // namespace vexa
