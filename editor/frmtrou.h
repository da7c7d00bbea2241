#pragma once
// The hole dialog frmTrou ("MODIFICATION D'UN TROU"): edits the initial (outer) diameter, the
// final diameter (at the bore) and the height of one tone hole. Holes are created and removed
// only by splitting and deleting segments. The boxes show millimetres; the tables hold metres.
//
// Modeless, like the segment dialog: opened by a click on the hole strip, which sets
// frmMibo::numeroTrou first; a click while it is open brings it to the front unchanged; OK and
// Annuler close (unload) it.

#include <QDialog>
#include <QString>
#include <cstdint>

#include "dialogfields.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace miboedit {

class frmMibo;
struct Document;

namespace tk {
class SpinButton;
}

class frmTrou : public QDialog {
  Q_OBJECT

 public:
  // The load event: the hole number main.numeroTrou goes into the number box.
  explicit frmTrou(frmMibo& main);

  std::int16_t numero = 0;  // the hole shown (0 until a valid number was shown)

  // ---- events ----
  void txtTrou_Change();
  void cmdOK_Click();
  void cmdAnnul_Click();

  // ---- controls ----
  QLabel* Label1;
  QLineEdit* txtTrou;
  QGroupBox* Frame2;
  tk::SpinButton* spinL;
  QLineEdit* txtL;
  QGroupBox* Frame3;
  tk::SpinButton* spinDL;
  QLineEdit* txtDL;
  QGroupBox* Frame1;
  tk::SpinButton* spinD0;
  QLineEdit* txtD0;
  QPushButton* cmdOK;
  QPushButton* cmdAnnul;

 protected:
  // Closing by OK, Annuler, the Escape key or the title bar unloads the dialog.
  void done(int result) override;

 private:
  frmMibo& main_;
  MillimetreField fieldD0_, fieldDL_,
      fieldL_;  // the three value boxes and the texts they were given
};

}  // namespace miboedit
