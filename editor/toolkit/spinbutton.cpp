#include "spinbutton.h"

#include <QToolButton>

namespace miboedit::tk {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), down_(new QToolButton(this)), up_(new QToolButton(this)) {
  for (QToolButton* b : {down_, up_}) {
    b->setAutoRepeat(true);
    b->setFocusPolicy(Qt::NoFocus);
  }
  connect(down_, &QToolButton::clicked, this, &SpinButton::spinDown);
  connect(up_, &QToolButton::clicked, this, &SpinButton::spinUp);
  resize(20, 40);
}

void SpinButton::resizeEvent(QResizeEvent*) {
  const int w = width(), h = height();
  if (h >= w) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    up_->setGeometry(0, 0, w, h / 2);
    down_->setGeometry(0, h / 2, w, h - h / 2);
  } else {
    down_->setArrowType(Qt::LeftArrow);
    up_->setArrowType(Qt::RightArrow);
    down_->setGeometry(0, 0, w / 2, h);
    up_->setGeometry(w / 2, 0, w - w / 2, h);
  }
}

}  // namespace miboedit::tk
