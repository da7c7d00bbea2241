// A whole editing session on an example through the real windows: segment, hole and fingering
// edits, saved over the opened file; the saved file holds the expected instrument and the engine
// computes it.

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <charconv>

#include <gtest/gtest.h>

#include "engine/engine_runner.h"
#include "fichier.h"
#include "frmdoigtes.h"
#include "frmtroncon.h"
#include "frmtrou.h"
#include "picture.h"
#include "shape.h"
#include "spinbutton.h"
#include "windowfixture.h"

namespace miboedit {
namespace {

float nearest(const char* decimal) {
  float v = 0;
  std::from_chars(decimal, decimal + std::strlen(decimal), v);
  return v;
}

class EditingSession : public testing::WindowTest {
 protected:
  frmTroncon* segmentDialog(int s) {
    main_->picPerce_MouseUp(Qt::LeftButton, {}, (doc_->P(s) + doc_->P(s + 1)) / 2.0, 0.0);
    return openWindow<frmTroncon>();
  }
  frmTrou* holeDialog(int h) {
    main_->picTrous_MouseUp(Qt::LeftButton, {}, doc_->P(h + 1), 0.0);
    return openWindow<frmTrou>();
  }
  static void typeInto(QLineEdit* box, const QString& text) {
    box->selectAll();
    QTest::keyClicks(box, text);
  }
};

TEST_F(EditingSession, EditSaveReloadAndCompute) {
  openExample("clarinette.dat");
  const Document original = *doc_;
  ASSERT_EQ(original.NTROU, 12);

  // The mouthpiece segment 13 shortened to 260 mm, the total length following.
  frmTroncon* s = segmentDialog(13);
  ASSERT_NE(s, nullptr);
  typeInto(s->txtL, "260.00");
  QTest::mouseClick(s->cmdOK, Qt::LeftButton);
  // The bell's final diameter down by five spin steps: 34.00 to 33.50.
  s = segmentDialog(1);
  ASSERT_NE(s, nullptr);
  for (int k = 0; k < 5; ++k) QTest::mouseClick(s->spinDL->downButton(), Qt::LeftButton);
  EXPECT_EQ(s->txtDL->text(), "33.50");
  QTest::mouseClick(s->cmdOK, Qt::LeftButton);
  // Segment 13 split in two halves: a zero hole 13 between them.
  s = segmentDialog(13);
  ASSERT_NE(s, nullptr);
  dialogs_.messageAnswers = {tk::Answer::Ok};
  QTest::mouseClick(s->cmdCreer, Qt::LeftButton);
  ASSERT_EQ(doc_->NTROU, 13);
  // Hole 6 widened.
  frmTrou* t = holeDialog(6);
  ASSERT_NE(t, nullptr);
  typeInto(t->txtD0, "9.00");
  typeInto(t->txtDL, "9.40");
  QTest::mouseClick(t->cmdOK, Qt::LeftButton);
  // Segment 2 joined with segment 3: hole 2 goes, the holes above move down.
  s = segmentDialog(2);
  ASSERT_NE(s, nullptr);
  dialogs_.messageAnswers = {tk::Answer::Ok};
  QTest::mouseClick(s->cmdSupprimer, Qt::LeftButton);
  ASSERT_EQ(doc_->NTROU, 12);

  // The fingering table: hole 11 (the first listed; the zero hole is now the last, hole 12)
  // toggled in fingering 13, a fingering added at the end, named and given its degree; one more
  // degree in the scale.
  main_->mnuDoigtes->trigger();
  frmDoigtes* f = openWindow<frmDoigtes>();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->listeTrous.entries.front().hole, 11);
  const int m = f->m();
  QTest::mouseClick(f->picTrace, Qt::LeftButton, {}, f->shpTrou[1 + 12 * m]->geometry().center());
  dialogs_.inputAnswers = {QString("14")};
  QTest::mouseClick(f->cmdAjout, Qt::LeftButton);
  ASSERT_EQ(doc_->NTESS, 14);
  typeInto(f->txtTess[14], "Mi4");
  typeInto(f->txtDegre[14], "14");
  typeInto(f->txtNtessG, "41");
  f->close();

  // Saved over the opened file.
  main_->mnuEnreg_Click();
  ASSERT_TRUE(dialogs_.unexpected.isEmpty());
  Document saved;
  ASSERT_TRUE(chargerFichier(saved, doc_->fichierSource).ok);

  // The expected instrument, from the original values.
  const Document& o = original;
  ASSERT_EQ(saved.NTROU, 12);
  const float half = nearest("0.26") / 2.0f;
  const float lengths[13] = {o.LSEG(1),  o.LSEG(3) + o.LSEG(2),
                             o.LSEG(4),  o.LSEG(5),
                             o.LSEG(6),  o.LSEG(7),
                             o.LSEG(8),  o.LSEG(9),
                             o.LSEG(10), o.LSEG(11),
                             o.LSEG(12), half,
                             half};
  for (int i = 1; i <= 13; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(saved.LSEG(i), lengths[i - 1]);
    EXPECT_EQ(saved.D0SEG(i), 0.0148f);
    EXPECT_EQ(saved.DLSEG(i), i == 1 ? nearest("0.0335") : 0.0148f);
    EXPECT_EQ(saved.CSEG(i), 1.0f);
  }
  const int from[12] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0};  // 0: the zero hole
  for (int j = 1; j <= 12; ++j) {
    SCOPED_TRACE(j);
    const int h = from[j - 1];
    EXPECT_EQ(saved.D0TROU(j), h == 6 ? 0.009f : o.D0TROU(h));
    EXPECT_EQ(saved.DLTROU(j), h == 6 ? nearest("0.0094") : o.DLTROU(h));
    EXPECT_EQ(saved.HTROU(j), o.HTROU(h));
    EXPECT_EQ(saved.ICLE(j), o.ICLE(h));
    EXPECT_EQ(saved.HCLE(j), h == 0 ? 1.0f : o.HCLE(h));
    for (int g = 1; g <= 13; ++g) {
      const int state = h == 0 ? 1 : (g == 13 && j == 11) ? 1 - o.IDOIGT(13, h) : o.IDOIGT(g, h);
      EXPECT_EQ(saved.IDOIGT(g, j), state) << g;
    }
    EXPECT_EQ(saved.IDOIGT(14, j), h == 0 ? 1 : 0);  // the new fingering: open but the zero hole
  }
  EXPECT_EQ(saved.NTESS, 14);
  EXPECT_EQ(saved.NTESSG, 41);
  EXPECT_EQ(saved.NTESSB, o.NTESSB);
  EXPECT_EQ(saved.NOTE(14), "Mi4");
  EXPECT_EQ(saved.IDEGRE(14), "14");
  EXPECT_EQ(saved.IRANG(14), "14");
  EXPECT_EQ(saved.JMES(14), o.JMES(13));
  for (int g = 1; g <= 13; ++g) EXPECT_EQ(saved.NOTE(g), o.NOTE(g));
  // Typed values are written with the digits they were typed with.
  const std::string text = testing::readBytes(doc_->fichierSource);
  EXPECT_NE(text.find("9.00E-03"), std::string::npos);
  EXPECT_NE(text.find("3.35E-02"), std::string::npos);
  EXPECT_NE(text.find("'Mi4   '0.0\t14\t14"), std::string::npos);

  // The engine reads and computes it: every fingering, then Enter.
  vexa::testing::EngineRun run;
  run.writeInstrument(text);
  EXPECT_EQ(run.run("0\n\n"), 0) << run.console;
  const auto justesse = run.lines("justess.out");
  ASSERT_EQ(justesse.size(), 14u) << run.console;
  for (const std::string& line : justesse) EXPECT_EQ(line.find("NaN"), std::string::npos) << line;
}

}  // namespace
}  // namespace miboedit
