#include "spinbutton.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "uitest.h"

namespace miboedit::tk {
namespace {

using testing::UiTest;

class Spin : public UiTest {};

TEST_F(Spin, SpinButtonHasSeparateDownAndUpEvents) {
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

}  // namespace
}  // namespace miboedit::tk
