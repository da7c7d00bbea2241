#include "numbers.h"

#include <QLocale>
#include <QString>

namespace miboedit::tk {

char decimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode())
                                                          : '.';
}

}  // namespace miboedit::tk
