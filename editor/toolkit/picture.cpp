#include "picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "twips.h"

namespace miboedit::tk {

Picture::Picture(QWidget* parent) : QWidget(parent) {
  foreground_ = palette().color(QPalette::WindowText);
  background_ = palette().color(QPalette::Base);
  setAttribute(Qt::WA_OpaquePaintEvent);
  fitImage();
}

double Picture::widthTwips() const { return pixelsToTwipsX(width()); }
double Picture::heightTwips() const { return pixelsToTwipsY(height()); }

bool Picture::setScale(double left, double top, double right, double bottom) {
  twipScale_ = false;
  left_ = left, top_ = top, right_ = right, bottom_ = bottom;
  valid_ = std::isfinite(left) && std::isfinite(top) && std::isfinite(right) &&
           std::isfinite(bottom) && left != right && top != bottom;
  return valid_;
}

void Picture::resetScale() {
  twipScale_ = true;
  valid_ = true;
}

QPointF Picture::toPixels(double x, double y) const {
  if (twipScale_)
    return QPointF(x * screenDpiX() / kTwipsPerInch, y * screenDpiY() / kTwipsPerInch);
  return QPointF((x - left_) / (right_ - left_) * width(),
                 (y - top_) / (bottom_ - top_) * height());
}

QPointF Picture::toUser(const QPointF& p) const {
  if (twipScale_) return QPointF(pixelsToTwipsX(p.x()), pixelsToTwipsY(p.y()));
  if (!valid_) return QPointF(0, 0);
  return QPointF(left_ + p.x() / width() * (right_ - left_),
                 top_ + p.y() / height() * (bottom_ - top_));
}

void Picture::setBackground(const QColor& c) { background_ = c; }

void Picture::setBorder(bool border) {
  border_ = border;
  update();
}

void Picture::fitImage() {
  const QSize s = size().expandedTo(QSize(1, 1));
  if (image_.size() == s) return;
  QImage next(s, QImage::Format_ARGB32_Premultiplied);
  next.fill(background_);
  if (persistent_ && !image_.isNull()) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = std::move(next);
}

void Picture::clear() {
  fitImage();
  image_.fill(background_);
  drawn_.clear();
  cx_ = cy_ = 0;
  update();
}

QColor Picture::penColor(const QColor& requested) const {
  return requested.isValid() ? requested : foreground_;
}

void Picture::record(Primitive p) {
  drawn_.push_back(std::move(p));
  update();
}

void Picture::line(double x1, double y1, double x2, double y2, const QColor& color) {
  cx_ = x2, cy_ = y2;
  if (!valid_) return;
  fitImage();
  const QColor c = penColor(color);
  {
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, lineWidth_ > 1);
    p.setPen(QPen(c, lineWidth_, dotted_ ? Qt::DotLine : Qt::SolidLine, Qt::FlatCap));
    p.drawLine(toPixels(x1, y1), toPixels(x2, y2));
  }
  record({Primitive::Kind::Line, x1, y1, x2, y2, 0, c, lineWidth_, dotted_, {}});
}

void Picture::lineTo(double x, double y, const QColor& color) { line(cx_, cy_, x, y, color); }

void Picture::box(double x1, double y1, double x2, double y2, const QColor& color) {
  cx_ = x2, cy_ = y2;
  if (!valid_) return;
  fitImage();
  const QColor c = penColor(color);
  {
    QPainter p(&image_);
    p.setPen(QPen(c, lineWidth_, dotted_ ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized());
  }
  record({Primitive::Kind::Box, x1, y1, x2, y2, 0, c, lineWidth_, dotted_, {}});
}

void Picture::filledBox(double x1, double y1, double x2, double y2, const QColor& fill) {
  cx_ = x2, cy_ = y2;
  if (!valid_) return;
  fitImage();
  {
    QPainter p(&image_);
    p.fillRect(QRectF(toPixels(x1, y1), toPixels(x2, y2)).normalized(), fill);
  }
  record({Primitive::Kind::FilledBox, x1, y1, x2, y2, 0, fill, lineWidth_, false, {}});
}

void Picture::circle(double x, double y, double r, const QColor& color) {
  cx_ = x, cy_ = y;
  if (!valid_) return;
  fitImage();
  const QColor c = penColor(color);
  {
    // The radius is measured along the horizontal axis; the circle stays round on screen.
    const double rp = std::fabs(toPixels(x + r, y).x() - toPixels(x, y).x());
    QPainter p(&image_);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, lineWidth_, dotted_ ? Qt::DotLine : Qt::SolidLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(toPixels(x, y), rp, rp);
  }
  record({Primitive::Kind::Circle, x, y, 0, 0, r, c, lineWidth_, dotted_, {}});
}

void Picture::text(double x, double y, const QString& s, const QColor& color) {
  cx_ = x, cy_ = y;
  if (!valid_) return;
  fitImage();
  const QColor c = penColor(color);
  {
    QPainter p(&image_);
    p.setPen(c);
    p.setFont(font());
    const QPointF at = toPixels(x, y);
    p.drawText(QRectF(at, QSizeF(10000, 10000)), Qt::AlignLeft | Qt::AlignTop, s);
  }
  record({Primitive::Kind::Text, x, y, 0, 0, 0, c, lineWidth_, false, s});
}

void Picture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, image_);
  if (border_) {
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void Picture::resizeEvent(QResizeEvent*) {
  const bool lost = !persistent_ && image_.size() != size();
  fitImage();
  if (lost) {
    image_.fill(background_);
    drawn_.clear();
    emit repaintNeeded();
  }
}

void Picture::hideEvent(QHideEvent*) {
  if (!persistent_) {
    image_.fill(background_);
    drawn_.clear();
    emit repaintNeeded();
  }
}

void Picture::mousePressEvent(QMouseEvent* e) {
  const QPointF u = toUser(e->position());
  emit mouseDown(e->button(), e->modifiers(), u.x(), u.y());
}

void Picture::mouseReleaseEvent(QMouseEvent* e) {
  const QPointF u = toUser(e->position());
  emit mouseUp(e->button(), e->modifiers(), u.x(), u.y());
}

void Picture::mouseMoveEvent(QMouseEvent* e) {
  const QPointF u = toUser(e->position());
  emit mouseMove(e->buttons(), e->modifiers(), u.x(), u.y());
}

}  // namespace miboedit::tk
