#pragma once
// The about box frmVersion ("A propos de ..."), shown modally: the program's name and version
// and an OK button that closes it.

#include <QDialog>

class QLabel;
class QPushButton;

namespace miboedit {

class frmVersion : public QDialog {
  Q_OBJECT

 public:
  explicit frmVersion(QWidget* parent = nullptr);

  QLabel* Label1;
  QLabel* Label2;
  QPushButton* cmdFermer;
};

// Menu "?" / "À propos de ...": shows frmVersion and returns when it is closed.
void showVersionBox(QWidget* parent);

}  // namespace miboedit
