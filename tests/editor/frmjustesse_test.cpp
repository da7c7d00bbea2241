#include "frmjustesse.h"

#include <QLabel>
#include <QListWidget>

#include <gtest/gtest.h>

#include "picture.h"
#include "twips.h"
#include "windowfixture.h"

namespace miboedit {
namespace {

using tk::Primitive;

class IntonationView : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    showMain();
  }
  // Shows the view through the menu "Résultats" / "Justesse", as the user does.
  frmJustesse* open() {
    main_->mnuJust->trigger();
    settle();
    return openWindow<frmJustesse>();
  }
  static QStringList lines(const frmJustesse* w) {
    QStringList out;
    for (int i = 0; i < w->lstJustesse->count(); ++i) out << w->lstJustesse->item(i)->text();
    return out;
  }
  static std::vector<Primitive> ofKind(const frmJustesse* w, Primitive::Kind k) {
    std::vector<Primitive> out;
    for (const Primitive& p : w->picJustesse->drawn())
      if (p.kind == k) out.push_back(p);
    return out;
  }
};

TEST_F(IntonationView, ListsRecordsAndDrawsOneBarPerFingering) {
  write("justess.out",
        "     1       0.00     -12.25\n"
        "     2      -4.00      -0.50\n"
        "     3       2.50       2.50\n"
        "     4       0.00     150.00\n");
  frmJustesse* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Justesse");
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(lines(w), (QStringList{"01  000.0000  -12.2500", "02  -04.0000  -00.5000",
                                   "03  002.5000  002.5000", "04  000.0000  150.0000"}));

  // Red bars with black outlines, 195 twips each from the top: -12, 0 (no visible bar), 2,
  // and 150, which runs out of the -100..+100 chart.
  const auto fills = ofKind(w, Primitive::Kind::FilledBox);
  const auto boxes = ofKind(w, Primitive::Kind::Box);
  ASSERT_EQ(fills.size(), 4u);
  ASSERT_EQ(boxes.size(), 4u);
  const double widths[] = {-12, 0, 2, 150};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(fills[i].x1, 0.0);
    EXPECT_EQ(fills[i].x2, widths[i]) << i;
    EXPECT_EQ(fills[i].y1, 195.0 * i);
    EXPECT_EQ(fills[i].y2, 195.0 * (i + 1));
    EXPECT_EQ(fills[i].color, QColor(255, 0, 0));
    EXPECT_EQ(boxes[i].x2, widths[i]);
    EXPECT_EQ(boxes[i].y1, 195.0 * i);
    EXPECT_EQ(boxes[i].color, QColor(0, 0, 0));
  }
  // The zero axis, over the bars.
  const auto axis = ofKind(w, Primitive::Kind::Line);
  ASSERT_EQ(axis.size(), 1u);
  EXPECT_EQ(axis[0].x1, 0.0);
  EXPECT_EQ(axis[0].y1, 0.0);
  EXPECT_EQ(axis[0].x2, 0.0);
  EXPECT_EQ(axis[0].y2, 6495.0);
  // -100 at the left edge, +100 at the right, twips down from the top: the first bar's -12
  // end lies 12 % of the half width left of the middle.
  EXPECT_EQ(w->picJustesse->scaleLeft(), -100.0);
  EXPECT_EQ(w->picJustesse->scaleRight(), 100.0);
  EXPECT_EQ(w->picJustesse->scaleTop(), 0.0);
  EXPECT_NEAR(w->picJustesse->scaleBottom(), 6300.0, 30.0);
  const QImage& img = w->picJustesse->bitmap();
  const QPointF inBar = w->picJustesse->toPixels(-6, 97);
  EXPECT_EQ(img.pixelColor(inBar.toPoint()), QColor(255, 0, 0));
  const QPointF outside = w->picJustesse->toPixels(-20, 97);
  EXPECT_NE(img.pixelColor(outside.toPoint()), QColor(255, 0, 0));
}

TEST_F(IntonationView, PlacesAndScaleLabels) {
  frmJustesse* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->size(), tk::twipsRect(0, 0, 9075, 6690).size());
  EXPECT_EQ(w->lstJustesse->geometry(), tk::twipsRect(150, 315, 2805, 6300));
  EXPECT_EQ(w->picJustesse->geometry(), tk::twipsRect(3105, 315, 5805, 6300));
  EXPECT_EQ(w->Label1->text(), "-100");
  EXPECT_EQ(w->Label3->text(), "0");
  EXPECT_EQ(w->Label2->text(), "+100");
  EXPECT_EQ(w->Label3->geometry(), tk::twipsRect(5955, 75, 390, 210));
  // One list line is as high as one bar.
  write("justess.out", "1 0 1\n2 0 2\n");
  w->Form_Activate();
  EXPECT_EQ(w->lstJustesse->visualItemRect(w->lstJustesse->item(1)).top() -
                w->lstJustesse->visualItemRect(w->lstJustesse->item(0)).top(),
            tk::twipsToPixelsY(195));
}

TEST_F(IntonationView, FingeringFiveAloneDrawsBarsOneToFiveFromKeptValues) {
  // A fresh window: bars 1 to 4 are empty.
  write("justess.out", "     5       0.00       7.00\n");
  frmJustesse* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(lines(w), QStringList{"05  000.0000  007.0000"});
  auto fills = ofKind(w, Primitive::Kind::FilledBox);
  ASSERT_EQ(fills.size(), 5u);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(fills[i].x2, 0.0);
  EXPECT_EQ(fills[4].x2, 7.0);

  // While the window stays open, a later run's values are kept for the fingerings it lacks.
  write("justess.out", "1 0 -10\n2 0 20\n3 0 -30\n4 0 40\n5 0 50\n6 0 60\n");
  w->Form_Activate();
  write("justess.out", "     5       0.00       4.00\n");
  w->Form_Activate();
  EXPECT_EQ(w->lstJustesse->count(), 1);
  fills = ofKind(w, Primitive::Kind::FilledBox);
  ASSERT_EQ(fills.size(), 5u);
  const double expected[] = {-10, 20, -30, 40, 4};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(fills[i].x2, expected[i]);
  EXPECT_EQ(w->ecart()(6), 60.0);

  // Closing the window unloads it: the next one starts from zero again.
  w->close();
  settle();
  EXPECT_TRUE(openWindow<frmJustesse>() == nullptr);
  w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->ecart()(1), 0.0);
  EXPECT_EQ(ofKind(w, Primitive::Kind::FilledBox)[0].x2, 0.0);
}

TEST_F(IntonationView, EveryActivationReReadsWithoutDoubling) {
  write("justess.out", "1 0 1\n2 0 2\n3 0 3\n");
  frmJustesse* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->lstJustesse->count(), 3);
  // Activated again by the window system, then by the menu while it is open.
  main_->activateWindow();
  settle();
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(w, &activate);
  EXPECT_EQ(w->lstJustesse->count(), 3);
  EXPECT_EQ(ofKind(w, Primitive::Kind::FilledBox).size(), 3u);
  write("justess.out", "1 0 1\n2 0 2\n3 0 3\n4 0 4\n");
  main_->activateWindow();
  settle();
  EXPECT_EQ(open(), w);  // the same window, brought to the front and re-read
  EXPECT_EQ(w->lstJustesse->count(), 4);
  EXPECT_EQ(ofKind(w, Primitive::Kind::FilledBox).size(), 4u);
}

TEST_F(IntonationView, MissingOrBadFileLeavesTheWindowUsable) {
  frmJustesse* w = open();  // no justess.out yet
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->lastReading().opened);
  ASSERT_EQ(w->lstJustesse->count(), 1);
  EXPECT_TRUE(w->lstJustesse->item(0)->text().contains("introuvable"));
  EXPECT_TRUE(ofKind(w, Primitive::Kind::FilledBox).empty());
  EXPECT_EQ(ofKind(w, Primitive::Kind::Line).size(), 1u);  // the zero axis alone

  // A bad record: what was read before it stays, with a line that says where it stopped.
  write("justess.out", "1 0 5\n2 0 ***********\n3 0 7\n");
  w->Form_Activate();
  EXPECT_EQ(w->recordLines(), 1);
  ASSERT_EQ(w->lstJustesse->count(), 2);
  EXPECT_EQ(w->lstJustesse->item(0)->text(), "01  000.0000  005.0000");
  EXPECT_TRUE(w->lstJustesse->item(1)->text().contains("ligne 2"));
  EXPECT_EQ(ofKind(w, Primitive::Kind::FilledBox).size(), 1u);

  // An empty file (the last run computed one fingering): no line, no bar, the axis alone.
  write("justess.out", "");
  w->Form_Activate();
  EXPECT_EQ(w->lstJustesse->count(), 0);
  EXPECT_TRUE(ofKind(w, Primitive::Kind::FilledBox).empty());
  EXPECT_EQ(ofKind(w, Primitive::Kind::Line).size(), 1u);
}

TEST_F(IntonationView, RecordsOutsideTheTableAreCountedInTheStatusLine) {
  // Fingering numbers 0, -2, 101 and 250 have no row in the table: the view skips them and says
  // how many in its grey status line, below the records it shows.
  write("justess.out", "0 0 1\n1 0 5\n-2 0 1\n101 0 1\n2 0 -3\n250 0 1\n");
  frmJustesse* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->recordLines(), 2);
  ASSERT_EQ(w->lstJustesse->count(), 3);
  const QListWidgetItem* status = w->lstJustesse->item(2);
  EXPECT_TRUE(status->text().contains("4 enregistrements ignorés")) << status->text().toStdString();
  EXPECT_TRUE(status->text().contains("1 à 100")) << status->text().toStdString();
  EXPECT_TRUE(status->font().italic());
  EXPECT_EQ(status->foreground().color(), QColor(Qt::darkGray));
  EXPECT_EQ(ofKind(w, Primitive::Kind::FilledBox).size(), 2u);

  // One skipped record and a bad one after it: one status line says both.
  write("justess.out", "1 0 5\n300 0 1\n2 0 ***\n");
  w->Form_Activate();
  ASSERT_EQ(w->lstJustesse->count(), 2);
  const QString text = w->lstJustesse->item(1)->text();
  EXPECT_TRUE(text.contains("ligne 3")) << text.toStdString();
  EXPECT_TRUE(text.contains("1 enregistrement ignoré")) << text.toStdString();
}

}  // namespace
}  // namespace miboedit
