#include "dialogfields.h"

#include <bit>
#include <cstdint>

#include "boxes.h"
#include "inputtext.h"
#include "numbers.h"
#include "operations.h"

namespace miboedit {

QString millimetreText(float metres) {
  return QString::fromStdString(metresToMillimetres(metres, tk::decimalSeparator()));
}

QLineEdit* millimetreBox(QWidget* frame) {
  auto* box = new QLineEdit(frame);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return box;
}

void connectMillimetreSpin(tk::SpinButton* spin, QLineEdit* box) {
  auto step = [box](double delta) {
    const auto next = spinStep(box->text().toStdString(), tk::decimalSeparator(), delta);
    if (next) box->setText(QString::fromStdString(*next));
  };
  QObject::connect(spin, &tk::SpinButton::spinDown, box, [step] { step(-0.1); });
  QObject::connect(spin, &tk::SpinButton::spinUp, box, [step] { step(0.1); });
}

NumberInBox readRowNumber(const QLineEdit* box, int& row) {
  const NumberBox typed = readNumberBox(box->text().toStdString(), tk::decimalSeparator());
  if (typed.kind == NumberBox::Kind::Empty) return NumberInBox::Empty;
  if (typed.kind == NumberBox::Kind::Value && typed.value >= kFirstNumber &&
      typed.value <= kLastNumber) {
    row = typed.value;
    return NumberInBox::Row;
  }
  return NumberInBox::Invalid;
}

int rowForCommand(const QLineEdit* box, int shownRow) {
  int row = 0;
  switch (readRowNumber(box, row)) {
    case NumberInBox::Row: return row;
    case NumberInBox::Empty: return shownRow >= kFirstNumber ? shownRow : 0;
    case NumberInBox::Invalid: break;
  }
  return 0;
}

void MillimetreField::show(float metres) {
  given = metres;
  shown = millimetreText(metres);
  box->setText(shown);
}

void MillimetreField::follow(float metres) {
  if (std::bit_cast<std::uint32_t>(metres) != std::bit_cast<std::uint32_t>(given)) show(metres);
}

bool readMillimetreFields(QWidget* dialog, std::initializer_list<MillimetreRead> fields) {
  for (const MillimetreRead& f : fields) {
    QLineEdit* box = f.field->box;
    const auto metres =
        box->text() == f.field->shown
            ? std::optional<float>(f.table)
            : millimetresToMetres(box->text().toStdString(), tk::decimalSeparator());
    if (!metres) {
      tk::messageBox(dialog, QStringLiteral("Valeur incorrecte pour « %1 » : %2")
                                 .arg(f.field->frame->title(), box->text()));
      box->setFocus();
      box->selectAll();
      return false;
    }
    *f.value = *metres;
  }
  return true;
}

}  // namespace miboedit
