#pragma once
// The segment dialog frmTronçon ("MODIFICATION D'UN TRONÇON"): edits the initial diameter, the
// final diameter and the length of one segment of the bore, with options that keep the bore
// without a step or the total length constant; deletes a segment by joining it with its left
// neighbour and splits a segment in two.
//
// On screen segment s + 1 lies to the left of segment s (towards the mouthpiece): the captions
// call it the segment "de gauche" and s - 1 the segment "de droite". A segment's initial diameter
// is at its left end, its final diameter at its right end. The boxes show millimetres; the tables
// hold metres.
//
// The dialog is modeless: the main window stays usable while it is open. It is opened by a click
// on the bore profile, which sets frmMibo::numeroTroncon first; a click while it is open brings
// it to the front unchanged. OK, Annuler, a delete and a split close (unload) it.

#include <QDialog>
#include <QString>
#include <cstdint>

#include "dialogfields.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace miboedit {

class frmMibo;
struct Document;

namespace tk {
class SpinButton;
}

class frmTroncon : public QDialog {
  Q_OBJECT

 public:
  // The load event: the segment number main.numeroTroncon goes into the number box.
  explicit frmTroncon(frmMibo& main);

  std::int16_t numero = 0;  // the segment shown (0 until a valid number was shown)

  // ---- events ----
  void txtTroncon_Change();
  void cmdOK_Click();
  void cmdAnnul_Click();
  void cmdSupprimer_Click();
  void cmdCreer_Click();

  // ---- controls ----
  QLabel* Label1;
  QLineEdit* txtTroncon;  // txtTronçon
  QPushButton* cmdSupprimer;
  QPushButton* cmdCreer;  // cmdCréer
  QGroupBox* Frame1;
  tk::SpinButton* spinD0;
  QLineEdit* txtD0;
  QCheckBox* chkDInit;
  QGroupBox* Frame3;
  tk::SpinButton* spinDL;
  QLineEdit* txtDL;
  QCheckBox* chkDFinal;
  QGroupBox* Frame2;
  tk::SpinButton* spinL;
  QLineEdit* txtL;
  QRadioButton* optLTot;
  QRadioButton* optLGauche;
  QRadioButton* optLDroite;
  QPushButton* cmdOK;
  QPushButton* cmdAnnul;

 protected:
  // Closing by OK, Annuler, the Escape key or the title bar unloads the dialog.
  void done(int result) override;

 private:
  Document& doc();
  // The boxes follow a change of the tables made elsewhere (see MillimetreField::follow).
  void followDocument();

  frmMibo& main_;
  MillimetreField fieldD0_, fieldDL_,
      fieldL_;  // the three value boxes and the texts they were given
};

}  // namespace miboedit
