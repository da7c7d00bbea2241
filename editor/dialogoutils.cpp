#include "dialogoutils.h"

#include "inputtext.h"
#include "localnumbers.h"

namespace miboedit {

QLineEdit* millimetreBox(QWidget* frame) {
  auto* box = new QLineEdit(frame);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return box;
}

void connectMillimetreSpin(tk::SpinButton* spin, QLineEdit* box) {
  auto step = [box](double delta) {
    const auto next = spinStep(box->text().toStdString(), decimalSeparator(), delta);
    if (next) box->setText(QString::fromStdString(*next));
  };
  QObject::connect(spin, &tk::SpinButton::spinDown, box, [step] { step(-0.1); });
  QObject::connect(spin, &tk::SpinButton::spinUp, box, [step] { step(0.1); });
}

}  // namespace miboedit
