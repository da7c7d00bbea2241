/*
 * Checks the `Picture` widget. With a scale set from two corners, user coordinates map to pixels
 * and back on either axis and in either direction; with no scale, the units are twips based on the
 * screen's DPI. Mouse signals carry user coordinates. Each drawing call is recorded as a primitive
 * and also painted into the bitmap. A scale with no extent is refused, and the drawing calls that
 * follow record nothing. Only a persistent picture keeps its drawing across a resize.
 */
#include "picture.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

#include <gtest/gtest.h>

#include "twips.h"
#include "uitest.h"

namespace miboedit::tk {
namespace {

using testing::UiTest;

class PictureBox : public UiTest {};

// A picture whose own logical DPI (QWidget::logicalDpiX) is twice the screen's: twips must still
// follow the screen's DPI, both ways, as every place of the editor does.
class OwnDpiPicture : public Picture {
 protected:
  int metric(PaintDeviceMetric m) const override {
    if (m == PdmDpiX) return 2 * qRound(screenDpiX());
    if (m == PdmDpiY) return 2 * qRound(screenDpiY());
    // Every other metric, the size among them, is the base widget's.
    return Picture::metric(m);
  }
};

TEST_F(PictureBox, ScaleByTwoCornersEitherAxisBackwards) {
  OwnDpiPicture pic;
  pic.resize(100, 50);
  // Guards the twips case: if the override had no effect, it would not show that the screen's DPI
  // is used.
  ASSERT_NE(pic.logicalDpiX(), qRound(screenDpiX()));
  struct Case {
    bool twips;  // no user scale: twips from the top-left corner
    double l, t, r, b;
    double ux, uy;
    QPointF px;
  };
  // The picture is 100×50 px. Case 1: 10 units across is 10 px per unit, so x 2.5 → 25. Height 2
  // units is 25 px per unit, so y 0.4 → 10. Case 2: x runs from 10 on the left, so 7.5 →
  // (10−7.5)·10 = 25; y runs up from 0 to 2, so 1.6 → (2−1.6)·25 = 10. Case 3: y runs from 1 down
  // to −1, so 0.6 → (1−0.6)·25 = 10. Case 4: 1440 twips are one inch of screen pixels.
  const Case cases[] = {
      {false, 0, 0, 10, 2, 2.5, 0.4, {25, 10}},   // both forwards
      {false, 10, 2, 0, 0, 7.5, 1.6, {25, 10}},   // x to the left, y upwards (the bore drawings)
      {false, 0, 1, 10, -1, 2.5, 0.6, {25, 10}},  // y upwards through zero
      {true, 0, 0, 0, 0, 1440, 720, {screenDpiX(), screenDpiY() / 2}},  // one inch, half an inch
  };
  for (const Case& c : cases) {
    if (c.twips) {
      pic.resetScale();
    } else {
      ASSERT_TRUE(pic.setScale(c.l, c.t, c.r, c.b));
    }
    const QPointF p = pic.toPixels(c.ux, c.uy);
    EXPECT_NEAR(p.x(), c.px.x(), 1e-9);
    EXPECT_NEAR(p.y(), c.px.y(), 1e-9);
    const QPointF u = pic.toUser(c.px);
    EXPECT_NEAR(u.x(), c.ux, 1e-9);
    EXPECT_NEAR(u.y(), c.uy, 1e-9);
    // And the round trip from the user's coordinates.
    const QPointF back = pic.toUser(pic.toPixels(c.ux, c.uy));
    EXPECT_NEAR(back.x(), c.ux, 1e-9);
    EXPECT_NEAR(back.y(), c.uy, 1e-9);
  }
}

TEST_F(PictureBox, MouseEventsArriveInUserCoordinates) {
  Picture pic;
  pic.resize(100, 50);
  // This is the scale of the second case above, so the click at (25, 10) should arrive as (7.5,
  // 1.6).
  pic.setScale(10, 2, 0, 0);
  pic.show();
  settle();
  QSignalSpy up(&pic, &Picture::mouseUp);
  QSignalSpy down(&pic, &Picture::mouseDown);
  QTest::mousePress(&pic, Qt::LeftButton, Qt::ShiftModifier, QPoint(25, 10));
  QTest::mouseRelease(&pic, Qt::LeftButton, Qt::ShiftModifier, QPoint(25, 10));
  ASSERT_EQ(down.count(), 1);
  ASSERT_EQ(up.count(), 1);
  // The signal's arguments are, in order: button, modifiers, x, y.
  EXPECT_EQ(up[0][0].value<Qt::MouseButton>(), Qt::LeftButton);
  EXPECT_EQ(up[0][1].value<Qt::KeyboardModifiers>(), Qt::ShiftModifier);
  EXPECT_NEAR(up[0][2].toDouble(), 7.5, 1e-9);
  EXPECT_NEAR(up[0][3].toDouble(), 1.6, 1e-9);
}

TEST_F(PictureBox, DrawsAndRecordsPrimitives) {
  Picture pic;
  pic.resize(100, 100);
  pic.setBackground(Qt::white);
  pic.clear();
  // The top edge is y 10, so y runs upwards at 10 px per unit.
  pic.setScale(0, 10, 10, 0);
  pic.setForeground(Qt::blue);
  pic.moveTo(0, 5);
  pic.lineTo(10, 5);
  pic.setDotted(true);
  pic.setLineWidth(2);
  pic.line(5, 0, 5, 10, Qt::green);
  pic.setDotted(false);
  // The box from (0, 10) to (2, 8) covers the top-left 20×20 px, so pixel (5, 5) is red. The line
  // at y 5 lies on pixel row 50.
  pic.filledBox(0, 10, 2, 8, Qt::red);
  pic.circle(7, 7, 1);
  pic.box(1, 1, 3, 3);
  const auto& d = pic.drawn();
  ASSERT_EQ(d.size(), 5u);
  EXPECT_EQ(d[0].kind, Primitive::Kind::Line);
  EXPECT_EQ(QPointF(d[0].x1, d[0].y1), QPointF(0, 5));
  EXPECT_EQ(QPointF(d[0].x2, d[0].y2), QPointF(10, 5));
  EXPECT_EQ(d[0].color, QColor(Qt::blue));
  // The width and dotting in force when a primitive is drawn are stored with it; later changes
  // affect only later calls.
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

  // `clear` empties the record and repaints the bitmap in the background colour.
  pic.clear();
  EXPECT_TRUE(pic.drawn().empty());
  EXPECT_EQ(pic.bitmap().pixelColor(5, 5), QColor(Qt::white));
}

TEST_F(PictureBox, ScaleWithoutExtentDrawsNothing) {
  Picture pic;
  pic.resize(100, 100);
  // Refused: zero height, zero width, and a NaN corner.
  EXPECT_FALSE(pic.setScale(0, 0, 10, 0));
  EXPECT_FALSE(pic.setScale(0, 1, 0, 0));
  EXPECT_FALSE(pic.setScale(0, std::numeric_limits<double>::quiet_NaN(), 1, 0));
  pic.line(0, 0, 1, 1);
  pic.circle(0, 0, 1);
  pic.filledBox(0, 0, 1, 1, Qt::red);
  // After the refusals, none of the three calls is recorded; the valid scale below lets the next
  // line through.
  EXPECT_TRUE(pic.drawn().empty());
  EXPECT_TRUE(pic.setScale(0, 1, 1, 0));
  pic.line(0, 0, 1, 1);
  EXPECT_EQ(pic.drawn().size(), 1u);
}

TEST_F(PictureBox, OnlyAPersistentPictureKeepsItsDrawing) {
  for (bool persistent : {true, false}) {
    Picture pic;
    pic.setPersistent(persistent);
    pic.resize(50, 50);
    pic.show();
    settle();
    pic.setScale(0, 1, 1, 0);
    pic.line(0, 0, 1, 1);
    // The spy is created after the line is drawn, so it counts only what the resize emits.
    QSignalSpy lost(&pic, &Picture::repaintNeeded);
    pic.resize(60, 60);
    settle();
    // Without persistence, the resize drops the recorded drawing and emits `repaintNeeded` once.
    EXPECT_EQ(pic.drawn().empty(), !persistent);
    EXPECT_EQ(lost.count(), persistent ? 0 : 1);
  }
}

}  // namespace
}  // namespace miboedit::tk
