#pragma once
// A circle shape control: an ellipse filling its place, with a black border and, when solid, a
// black inside; transparent (only the border) otherwise. It lets mouse clicks through to the
// control under it, so the picture that holds it sees them.

#include <QWidget>

namespace miboedit::tk {

class Shape : public QWidget {
 public:
  explicit Shape(QWidget* parent = nullptr);

  void setSolid(bool solid);  // fill style: solid (true) or transparent
  bool solid() const { return solid_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  bool solid_ = false;
};

}  // namespace miboedit::tk
