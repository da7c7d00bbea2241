#include "frmimpedance.h"

#include <QListWidget>

#include <gtest/gtest.h>

#include "picture.h"
#include "twips.h"
#include "windowfixture.h"

namespace miboedit {
namespace {

using tk::Primitive;

class ImpedanceView : public testing::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    showMain();
  }
  frmImpedance* open() {
    main_->mnuImp->trigger();
    settle();
    return openWindow<frmImpedance>();
  }
  static QStringList lines(const frmImpedance* w) {
    QStringList out;
    for (int i = 0; i < w->lstImpedance->count(); ++i) out << w->lstImpedance->item(i)->text();
    return out;
  }
  static std::vector<Primitive> linesOf(const frmImpedance* w, const QColor& c) {
    std::vector<Primitive> out;
    for (const Primitive& p : w->picImp->drawn())
      if (p.kind == Primitive::Kind::Line && p.color == c) out.push_back(p);
    return out;
  }
};

TEST_F(ImpedanceView, ListsRecordsAndTheInterpolatedCrossing) {
  write("zim.out",
        "  0.10000E+03  0.20000E+03\n  0.11000E+03  0.50000E+02\n  0.12000E+03 -0.10000E+03\n");
  frmImpedance* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Impédance");
  EXPECT_EQ(w->size(), tk::twipsRect(0, 0, 10410, 6345).size());
  EXPECT_EQ(w->lstImpedance->geometry(), tk::twipsRect(45, 60, 2625, 5715));
  EXPECT_EQ(w->picImp->geometry(), tk::twipsRect(2850, 75, 7335, 5700));
  EXPECT_EQ(lines(w), (QStringList{"100\t         200", "110\t          50", "113\t           0",
                                   "120\t        -100"}));
  EXPECT_EQ(w->reading().passages, (std::vector<std::int32_t>{113}));

  // The curve and the axis in black, the mark in red over the whole height.
  const auto black = linesOf(w, QColor(0, 0, 0));
  ASSERT_EQ(black.size(), 3u);
  EXPECT_EQ(black[0].x1, 100.0);
  EXPECT_EQ(black[0].y1, 200.0);
  EXPECT_EQ(black[1].x2, 120.0);
  EXPECT_EQ(black[1].y2, -100.0);
  EXPECT_EQ(black[2].y1, 0.0);  // the zero axis from fmin to fmax
  EXPECT_EQ(black[2].x1, 100.0);
  EXPECT_EQ(black[2].x2, 120.0);
  const auto red = linesOf(w, QColor(255, 0, 0));
  ASSERT_EQ(red.size(), 1u);
  EXPECT_EQ(red[0].x1, 113.0);
  EXPECT_EQ(red[0].y1, 200.0);
  EXPECT_EQ(red[0].y2, -100.0);
  EXPECT_EQ(w->picImp->scaleLeft(), 100.0);
  EXPECT_EQ(w->picImp->scaleTop(), 200.0);
  EXPECT_EQ(w->picImp->scaleBottom(), -100.0);

  // The label under the plot.
  ASSERT_EQ(w->labels().size(), 1u);
  EXPECT_EQ(w->labels()[0].text, "113");
  EXPECT_EQ(w->labels()[0].y, 5795.0);
  EXPECT_EQ(w->labels()[0].x, 2650.0 + 4768.0);

  // Activating again rebuilds the same list.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(w, &activate);
  EXPECT_EQ(w->lstImpedance->count(), 4);
  EXPECT_EQ(linesOf(w, QColor(255, 0, 0)).size(), 1u);
}

TEST_F(ImpedanceView, ZeroRecordsThreeCrossingsAndHighFrequencies) {
  write("zim.out", "100 50\n110 0\n120 -30\n");
  frmImpedance* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->reading().passages, (std::vector<std::int32_t>{110}));
  EXPECT_EQ(w->lstImpedance->count(), 3);

  // A flute's upper register: angular frequencies above 32767 rad/s, ZIM beyond +-32767.
  write("zim.out",
        "  0.30000E+05  0.20000E+07\n  0.32000E+05 -0.20000E+07\n"
        "  0.40000E+05  0.10000E+07\n  0.48000E+05 -0.30000E+07\n");
  w->Form_Activate();
  EXPECT_EQ(w->reading().passages, (std::vector<std::int32_t>{31000, 37333, 42000}));
  EXPECT_EQ(w->lstImpedance->item(1)->text(), "31000\t           0");
  EXPECT_EQ(w->lstImpedance->item(6)->text(), "48000\t    -3000000");
  ASSERT_EQ(w->labels().size(), 3u);
  EXPECT_EQ(w->labels()[0].y, 5795.0);
  EXPECT_EQ(w->labels()[1].y, 5975.0);
  EXPECT_EQ(w->labels()[2].y, 5795.0);
  // -3000000 halves 7 times (e = 128), 2000000 halves 6 times (f = 64).
  EXPECT_EQ(w->scale().e, 128.0);
  EXPECT_EQ(w->scale().f, 64.0);
  EXPECT_EQ(w->picImp->scaleRight(), 48000.0);
  EXPECT_EQ(linesOf(w, QColor(255, 0, 0)).size(), 3u);
}

TEST_F(ImpedanceView, MissingFileAndRedrawAfterLosingThePicture) {
  frmImpedance* w = open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->lstImpedance->count(), 1);
  EXPECT_TRUE(w->lstImpedance->item(0)->text().contains("introuvable"));
  EXPECT_TRUE(w->picImp->drawn().empty());
  EXPECT_TRUE(w->labels().empty());

  write("zim.out", "100 200\n110 50\n120 -100\n130 **********\n");
  w->Form_Activate();
  EXPECT_EQ(w->reading().freqImp.size(), 3u);
  EXPECT_EQ(w->lstImpedance->count(), 5);  // 3 records, the crossing, the stop line
  const std::size_t drawn = w->picImp->drawn().size();
  ASSERT_GT(drawn, 0u);
  // The plot is not kept in a bitmap: when it is lost it is drawn again from the last reading.
  w->hide();
  w->show();
  settle();
  EXPECT_EQ(w->picImp->drawn().size(), drawn);
}

}  // namespace
}  // namespace miboedit
