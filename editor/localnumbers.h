#pragma once
// Numbers on screen follow the user's locale: the dialogs show millimetres with the locale's
// decimal separator and read typed texts with it ("." is always understood as well).

#include <QLocale>
#include <QString>

#include "inputtext.h"

namespace miboedit {

// The locale's decimal separator, or "." when it is not a single plain character.
inline char decimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode())
                                                          : '.';
}

// A value in metres as the millimetre text of the boxes ("12.50").
inline QString millimetreText(float metres) {
  return QString::fromStdString(metresToMillimetres(metres, decimalSeparator()));
}

}  // namespace miboedit
