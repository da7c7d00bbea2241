// The built engine against the result files it wrote for a set of varied instruments (the three
// examples; conical and cylindrical bores, keys, a closed and a half-closed end, every mouthpiece
// kind, no hole, zero-size junction holes, no coupling, targets outside the modes, more than
// twenty modes), all fingerings and one fingering alone. Every console line and every result file
// must come out byte for byte as kept in tests/engine/reference/, so that no change to the
// arithmetic can move a digit unnoticed. A change of results that is meant is recorded with
// tests/engine/reference/update.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine_runner.h"

namespace vexa {
namespace {

using testing::EngineRun;
using testing::readFile;

struct ReferenceCase {
  std::string name;
  std::string instrument;  // from the source folder
  int fingering = 0;       // computed alone in the one-fingering run
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

const std::string kReferenceFolder = std::string(MIBO_SOURCE_DIR) + "/tests/engine/reference/";

std::vector<ReferenceCase> referenceCases() {
  std::vector<ReferenceCase> cases;
  std::ifstream list(kReferenceFolder + "cases.txt");
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    ReferenceCase c;
    if (fields >> c.name >> c.instrument >> c.fingering) cases.push_back(c);
  }
  return cases;
}

// The first line where two texts differ, both versions shown, or "" when they are equal.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return "";
  std::istringstream e(expected), a(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool moreE = static_cast<bool>(std::getline(e, le));
    const bool moreA = static_cast<bool>(std::getline(a, la));
    if (!moreE && !moreA) return "the texts differ in their line ends";
    if (!moreE || !moreA || le != la) {
      return "line " + std::to_string(line) + "\n  expected: " + (moreE ? le : "<end of file>") +
             "\n  written:  " + (moreA ? la : "<end of file>");
    }
  }
}

class ReferenceRun : public ::testing::TestWithParam<ReferenceCase> {};

void expectSameOutputs(const ReferenceCase& c, const std::string& mode, int answer) {
  EngineRun run;
  run.writeInstrument(readFile(std::string(MIBO_SOURCE_DIR) + "/" + c.instrument));
  ASSERT_EQ(run.run(std::to_string(answer) + "\n\n"), 0) << run.console;
  const std::string expected = kReferenceFolder + c.name + "/" + mode + "/";
  const struct {
    const char* kept;
    std::string written;
  } files[] = {{"console.txt", run.console},
               {"mibo25.out", run.file("mibo25.out")},
               {"zim.out", run.file("zim.out")},
               {"press.out", run.file("press.out")},
               {"justess.out", run.file("justess.out")},
               {"pitch.out", run.file(" pitch.out")}};
  for (const auto& f : files) {
    const std::string kept = readFile(expected + f.kept);
    EXPECT_EQ(firstDifference(kept, f.written), "") << c.name << ", " << mode << ": " << f.kept;
  }
}

TEST_P(ReferenceRun, AllFingeringsWriteTheKeptFiles) {
  expectSameOutputs(GetParam(), "all", 0);
}

TEST_P(ReferenceRun, OneFingeringWritesTheKeptFiles) {
  expectSameOutputs(GetParam(), "one", GetParam().fingering);
}

INSTANTIATE_TEST_SUITE_P(Instruments, ReferenceRun, ::testing::ValuesIn(referenceCases()),
                         [](const ::testing::TestParamInfo<ReferenceCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace vexa
