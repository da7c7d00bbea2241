#include "twips.h"

#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace miboedit::tk {

namespace {
QScreen* screen() { return QGuiApplication::primaryScreen(); }
}  // namespace

double screenDpiX() {
  QScreen* s = screen();
  return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}
double screenDpiY() {
  QScreen* s = screen();
  return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

int twipsToPixelsX(double twips) {
  return static_cast<int>(std::lround(twips * screenDpiX() / kTwipsPerInch));
}
int twipsToPixelsY(double twips) {
  return static_cast<int>(std::lround(twips * screenDpiY() / kTwipsPerInch));
}
double pixelsToTwipsX(double pixels) { return pixels * kTwipsPerInch / screenDpiX(); }
double pixelsToTwipsY(double pixels) { return pixels * kTwipsPerInch / screenDpiY(); }

QRect twipsRect(double left, double top, double width, double height) {
  return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
               twipsToPixelsY(height));
}

void placeTwips(QWidget* widget, double left, double top, double width, double height) {
  const QRect r = twipsRect(left, top, width, height);
  widget->move(r.topLeft());
  widget->resize(r.size());
}

void setFontPoints(QWidget* widget, double points, bool bold, bool italic, const QString& family) {
  QFont f = widget->font();
  if (!family.isEmpty()) f.setFamily(family);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  widget->setFont(f);
}

}  // namespace miboedit::tk
