#include "twips.h"

#include <QWidget>

#include <gtest/gtest.h>

#include "uitest.h"

namespace miboedit::tk {
namespace {

using testing::UiTest;

class Twips : public UiTest {};

TEST_F(Twips, TwipsFollowTheScreensLogicalDpi) {
  QWidget parent;
  QWidget child(&parent);
  placeTwips(&child, 1440, 720, 2880, 360);
  const double dx = screenDpiX(), dy = screenDpiY();
  EXPECT_EQ(child.x(), qRound(dx));
  EXPECT_EQ(child.y(), qRound(dy / 2));
  EXPECT_EQ(child.width(), qRound(2 * dx));
  EXPECT_EQ(child.height(), qRound(dy / 4));
  EXPECT_NEAR(pixelsToTwipsX(twipsToPixelsX(11500)), 11500, 1440 / dx);
}

}  // namespace
}  // namespace miboedit::tk
