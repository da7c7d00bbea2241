#include "shape.h"

#include <QPainter>

namespace miboedit::tk {

Shape::Shape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
}

void Shape::setSolid(bool solid) {
  if (solid_ == solid) return;
  solid_ = solid;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(solid_ ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
  p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

}  // namespace miboedit::tk
