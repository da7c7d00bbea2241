#include <QDialog>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "boxes.h"
#include "picture.h"
#include "spinbutton.h"
#include "twips.h"
#include "uitest.h"

namespace miboedit::tk {
namespace {

using testing::UiTest;

class Toolkit : public UiTest {};

TEST_F(Toolkit, TwipsFollowTheLogicalDpi) {
  QWidget parent;
  QWidget child(&parent);
  placeTwips(&child, 1440, 720, 2880, 360);
  const double dx = logicalDpiX(), dy = logicalDpiY();
  EXPECT_EQ(child.x(), qRound(dx));
  EXPECT_EQ(child.y(), qRound(dy / 2));
  EXPECT_EQ(child.width(), qRound(2 * dx));
  EXPECT_EQ(child.height(), qRound(dy / 4));
  EXPECT_NEAR(pixelsToTwipsX(twipsToPixelsX(11500)), 11500, 1440 / dx);
}

TEST_F(Toolkit, ScaleByTwoCornersEitherAxisBackwards) {
  Picture pic;
  pic.resize(100, 50);
  struct Case { double l, t, r, b; double ux, uy; QPointF px; };
  const Case cases[] = {
      {0, 0, 10, 2, 2.5, 0.4, {25, 10}},   // both forwards
      {10, 2, 0, 0, 7.5, 1.6, {25, 10}},   // x to the left, y upwards (the bore drawings)
      {0, 1, 10, -1, 2.5, 0.6, {25, 10}},  // y upwards through zero
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(pic.setScale(c.l, c.t, c.r, c.b));
    const QPointF p = pic.toPixels(c.ux, c.uy);
    EXPECT_NEAR(p.x(), c.px.x(), 1e-9);
    EXPECT_NEAR(p.y(), c.px.y(), 1e-9);
    const QPointF u = pic.toUser(c.px);
    EXPECT_NEAR(u.x(), c.ux, 1e-9);
    EXPECT_NEAR(u.y(), c.uy, 1e-9);
  }
}

TEST_F(Toolkit, MouseEventsArriveInUserCoordinates) {
  Picture pic;
  pic.resize(100, 50);
  pic.setScale(10, 2, 0, 0);
  pic.show();
  settle();
  QSignalSpy up(&pic, &Picture::mouseUp);
  QSignalSpy down(&pic, &Picture::mouseDown);
  QTest::mousePress(&pic, Qt::LeftButton, Qt::ShiftModifier, QPoint(25, 10));
  QTest::mouseRelease(&pic, Qt::LeftButton, Qt::ShiftModifier, QPoint(25, 10));
  ASSERT_EQ(down.count(), 1);
  ASSERT_EQ(up.count(), 1);
  EXPECT_EQ(up[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
  EXPECT_EQ(up[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
  EXPECT_NEAR(up[0][2].toDouble(), 7.5, 1e-9);
  EXPECT_NEAR(up[0][3].toDouble(), 1.6, 1e-9);
}

TEST_F(Toolkit, DrawsAndRecordsPrimitives) {
  Picture pic;
  pic.resize(100, 100);
  pic.setBackground(Qt::white);
  pic.clear();
  pic.setScale(0, 10, 10, 0);
  pic.setForeground(Qt::blue);
  pic.moveTo(0, 5);
  pic.lineTo(10, 5);
  pic.setDotted(true);
  pic.setLineWidth(2);
  pic.line(5, 0, 5, 10, Qt::green);
  pic.setDotted(false);
  pic.filledBox(0, 10, 2, 8, Qt::red);
  pic.circle(7, 7, 1);
  pic.box(1, 1, 3, 3);
  const auto& d = pic.drawn();
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].kind, Primitive::Kind::Line);
  EXPECT_EQ(QPointF(d[0].x1, d[0].y1), QPointF(0, 5));
  EXPECT_EQ(QPointF(d[0].x2, d[0].y2), QPointF(10, 5));
  EXPECT_EQ(d[0].color, QColor(Qt::blue));
  EXPECT_EQ(d[0].lineWidth, 1);
  EXPECT_TRUE(d[1].dotted);
  EXPECT_EQ(d[1].lineWidth, 2);
  EXPECT_EQ(d[1].color, QColor(Qt::green));
  EXPECT_EQ(d[2].kind, Primitive::Kind::FilledBox);
  EXPECT_EQ(d[3].kind, Primitive::Kind::Circle);
  EXPECT_EQ(d[3].r, 1.0);
  EXPECT_EQ(d[4].kind, Primitive::Kind::Box);
  // The pixels agree: the red band at the top-left, the blue line across the middle row.
  EXPECT_EQ(pic.bitmap().pixelColor(5, 5), QColor(Qt::red));
  EXPECT_EQ(pic.bitmap().pixelColor(80, 50), QColor(Qt::blue));
  EXPECT_EQ(pic.bitmap().pixelColor(95, 95), QColor(Qt::white));

  pic.clear();
  EXPECT_TRUE(pic.drawn().empty());
  EXPECT_EQ(pic.bitmap().pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(Toolkit, ScaleWithoutExtentDrawsNothing) {
  Picture pic;
  pic.resize(100, 100);
  EXPECT_FALSE(pic.setScale(0, 0, 10, 0));
  EXPECT_FALSE(pic.setScale(0, 1, 0, 0));
  EXPECT_FALSE(pic.setScale(0, std::numeric_limits<double>::quiet_NaN(), 1, 0));
  pic.line(0, 0, 1, 1);
  pic.circle(0, 0, 1);
  pic.filledBox(0, 0, 1, 1, Qt::red);
  EXPECT_TRUE(pic.drawn().empty());
  EXPECT_TRUE(pic.setScale(0, 1, 1, 0));
  pic.line(0, 0, 1, 1);
  EXPECT_EQ(pic.drawn().size(), 1u);
}

TEST_F(Toolkit, OnlyAPersistentPictureKeepsItsDrawing) {
  for (bool persistent : {true, false}) {
    Picture pic;
    pic.setPersistent(persistent);
    pic.resize(50, 50);
    pic.show();
    settle();
    pic.setScale(0, 1, 1, 0);
    pic.line(0, 0, 1, 1);
    QSignalSpy lost(&pic, &Picture::repaintNeeded);
    pic.resize(60, 60);
    settle();
    EXPECT_EQ(pic.drawn().empty(), !persistent);
    EXPECT_EQ(lost.count(), persistent ? 0 : 1);
  }
}

TEST_F(Toolkit, SpinButtonHasSeparateDownAndUpEvents) {
  SpinButton spin;
  spin.resize(20, 40);
  spin.show();
  settle();
  QSignalSpy down(&spin, &SpinButton::spinDown);
  QSignalSpy up(&spin, &SpinButton::spinUp);
  QTest::mouseClick(spin.downButton(), Qt::LeftButton);
  QTest::mouseClick(spin.downButton(), Qt::LeftButton);
  QTest::mouseClick(spin.upButton(), Qt::LeftButton);
  EXPECT_EQ(down.count(), 2);
  EXPECT_EQ(up.count(), 1);
  EXPECT_LT(spin.upButton()->y(), spin.downButton()->y());  // vertical: up above down
}

TEST_F(Toolkit, BoxesGoThroughTheProvider) {
  dialogs_.messageAnswers = {Answer::Cancel};
  EXPECT_EQ(messageBox(nullptr, "Supprimer ?", Buttons::OkCancel, Icon::Question, "SUPPRESSION"),
            Answer::Cancel);
  EXPECT_EQ(messageBox(nullptr, "Nombre incorrect"), Answer::Ok);  // one button: no script needed
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages[0].title, "SUPPRESSION");
  EXPECT_EQ(dialogs_.messages[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(dialogs_.messages[0].icon, Icon::Question);
  EXPECT_EQ(dialogs_.messages[1].text, "Nombre incorrect");
  EXPECT_EQ(dialogs_.messages[1].title, kDefaultTitle);

  dialogs_.inputAnswers = {QString("5"), std::nullopt};
  EXPECT_EQ(inputBox(nullptr, "Insérer à quel rang (1 à 9) ?"), "5");
  EXPECT_EQ(inputBox(nullptr, "Supprimer quel rang (1 à 8) ?"), "");  // cancelled
  EXPECT_EQ(dialogs_.inputs[1].prompt, "Supprimer quel rang (1 à 8) ?");

  FileDialog dial;
  dial.fileName = "*.dat";
  dial.title = "Fichier Mibo";
  dialogs_.fileAnswers = {std::nullopt, QString("/tmp/a.dat")};
  EXPECT_FALSE(dial.showOpen(nullptr));
  EXPECT_EQ(dial.fileName, "*.dat");  // cancel changes nothing
  EXPECT_TRUE(dial.showSave(nullptr));
  EXPECT_EQ(dial.fileName, "/tmp/a.dat");
  EXPECT_EQ(dialogs_.files[0].mode, FileRequest::Mode::Open);
  EXPECT_EQ(dialogs_.files[1].mode, FileRequest::Mode::Save);
  EXPECT_EQ(dialogs_.files[1].title, "Fichier Mibo");

  EXPECT_EQ(qtFilter("Données Mibo (*.DAT)|*.dat|Tous (*.*)|*.*"),
            "Données Mibo (*.dat *.DAT);;Tous (*.*)");
}

void openAModalDialog() {
  QDialog dialog;
  dialog.setWindowTitle("forgotten");
  dialog.exec();  // the fixture's watchdog closes it
}

TEST_F(Toolkit, FixtureFailsATestThatOpensAModalWindow) {
  EXPECT_NONFATAL_FAILURE(openAModalDialog(), "a modal window opened: forgotten");
}

}  // namespace
}  // namespace miboedit::tk
