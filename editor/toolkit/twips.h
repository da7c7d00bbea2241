#pragma once
// Window geometry in twips (1440 per inch), converted to pixels with the screen's logical DPI,
// as every window of the editor gives its places: left, top, width, height.

#include <QRect>
#include <QString>

class QWidget;

namespace miboedit::tk {

inline constexpr double kTwipsPerInch = 1440.0;

// Logical DPI of the primary screen (96 when there is no screen), the one every twip of the
// editor is converted with. Named apart from QWidget::logicalDpiX(), a widget's own DPI, which
// an unqualified call inside a widget would pick instead.
double screenDpiX();
double screenDpiY();

int twipsToPixelsX(double twips);
int twipsToPixelsY(double twips);
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// The pixel rectangle of a twip rectangle (left, top, width, height).
QRect twipsRect(double left, double top, double width, double height);

// Places a child control inside its parent at a twip rectangle. For a top-level window the
// rectangle is its place on the screen and the size of its client area.
void placeTwips(QWidget* widget, double left, double top, double width, double height);

// Font of a control in points ("bold, 9.75 pt"); an empty family keeps the default family.
void setFontPoints(QWidget* widget, double points, bool bold = false, bool italic = false,
                   const QString& family = QString());

}  // namespace miboedit::tk
