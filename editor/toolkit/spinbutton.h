#pragma once
// A spin button: two arrow buttons with separate down and up events. It is drawn vertically
// (up arrow above the down arrow) when it is taller than wide, side by side (down on the left)
// otherwise. Holding a button repeats its event.

#include <QWidget>

class QToolButton;

namespace miboedit::tk {

class SpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit SpinButton(QWidget* parent = nullptr);

  // The two halves, for tests that click them.
  QToolButton* downButton() const { return down_; }
  QToolButton* upButton() const { return up_; }

 signals:
  void spinDown();
  void spinUp();

 protected:
  void resizeEvent(QResizeEvent*) override;

 private:
  QToolButton* down_;
  QToolButton* up_;
};

}  // namespace miboedit::tk
