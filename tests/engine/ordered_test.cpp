// Fingerings computed on two threads must be written exactly as one thread computing them in
// order writes them, including when a fingering's modes depend on the signs the mode search
// remembers from the fingerings before it.
#include "ordered.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine_runner.h"
#include "instrument_fixture.h"
#include "prepared_model.h"
#include "results.h"

namespace vexa {
namespace {

using testing::cylinder;
using testing::InstrumentText;

struct Written {
  std::string console, out, justess;
  int signless = 0;  // fingerings whose first sample has no sign
};

// All fingerings of an instrument through computeInOrder with the given number of threads, the
// console and result lines in memory.
Written writeAll(const std::string& instrument, int threads) {
  std::string message;
  const auto m = testing::preparedModel(instrument, message);
  EXPECT_TRUE(m) << message;
  if (!m) return {};
  ResultFiles files;
  std::stringbuf out, justess, others;
  static_cast<std::ostream&>(files.out).rdbuf(&out);
  static_cast<std::ostream&>(files.justess).rdbuf(&justess);
  for (std::ostream* s : {static_cast<std::ostream*>(&files.zim), static_cast<std::ostream*>(&files.press),
                          static_cast<std::ostream*>(&files.pitch)})
    s->rdbuf(&others);
  std::ostringstream console;
  Written w;
  int expected = 1;
  computeInOrder(*m, 1, m->fing.NTESS, threads, [&](const FingeringRecord& record) {
    EXPECT_EQ(record.fingering, expected++);
    w.signless += record.firstSampleSignless;
    reportFingering(record, *m, files, console);
  });
  w.console = console.str();
  w.out = out.str();
  w.justess = justess.str();
  return w;
}

TEST(ComputeInOrder, TwoThreadsWriteWhatOneThreadWrites) {
  const std::string clarinet = testing::readFile(std::string(MIBO_SOURCE_DIR) + "/examples/clarinette.dat");
  for (const std::string& instrument : {clarinet, cylinder(11, 12).str()}) {
    const Written one = writeAll(instrument, 1), two = writeAll(instrument, 2);
    EXPECT_EQ(two.console, one.console);
    EXPECT_EQ(two.out, one.out);
    EXPECT_EQ(two.justess, one.justess);
    EXPECT_NE(one.justess, "");
  }
}

// A side embouchure whose outer correction grows by 1e30 m per degree away from mid-scale: the
// fingerings at mid-scale play normally, the others have no finite impedance anywhere, so their
// samples carry no sign and their modes depend on the signs left by the fingerings before.
TEST(ComputeInOrder, FingeringsWithoutSignedSamplesFollowTheSignsOfThoseBefore) {
  InstrumentText t = cylinder(3, 6, -1);
  t.setValues("TESSITURE", " 6   40   19 ");
  const char* rows[] = {" 1  1  1 'Mid1  '0.0\t1\t20", " 0  1  1 'Hors1 '0.0\t2\t25",
                        " 0  0  1 'Mid2  '0.0\t3\t20", " 0  0  0 'Hors2 '0.0\t4\t7",
                        " 1  1  1 'Hors3 '0.0\t5\t33", " 0  1  1 'Mid3  '0.0\t6\t20"};
  const int firstRow = t.find("DOIGTES") + 1;
  for (int k = 0; k < 6; ++k) t.lines.at(static_cast<std::size_t>(firstRow + k)) = rows[k];
  t.setValues("IACC", "-1 1.0 0.0 0.013 0.015 100. 0.0005 2.36 0.0 1E30 5.5 0.5");
  const Written one = writeAll(t.str(), 1);
  ASSERT_EQ(one.signless, 3) << one.console;
  for (int run = 0; run < 20; ++run) {
    const Written two = writeAll(t.str(), 2);
    ASSERT_EQ(two.console, one.console);
    ASSERT_EQ(two.out, one.out);
    ASSERT_EQ(two.justess, one.justess);
  }
}

}  // namespace
}  // namespace vexa
