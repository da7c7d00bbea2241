#include "frmtroncon.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "boxes.h"
#include "captions.h"
#include "dialogoutils.h"
#include "frmdoigtes.h"
#include "frmmibo.h"
#include "localnumbers.h"
#include "operations.h"
#include "spinbutton.h"
#include "twips.h"

namespace miboedit {

namespace {

const char* const kErreurNumero = "Erreur sur le numéro de tronçon";

}  // namespace

frmTroncon* frmTroncon::afficher(frmMibo& main) { return showWindowOf<frmTroncon>(main); }

frmTroncon::frmTroncon(frmMibo& main) : QDialog(&main), main_(main) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setWindowTitle(QStringLiteral("MODIFICATION D'UN TRONÇON"));
  tk::setFontPoints(this, 8.25);
  tk::placeTwips(this, 1575, 1920, 7440, 5190);
  setFixedSize(size());

  Label1 = new QLabel(QStringLiteral("Tronçon N°"), this);
  tk::setFontPoints(Label1, 12, true);
  tk::placeTwips(Label1, 375, 120, 1425, 420);
  txtTroncon = new QLineEdit(this);
  tk::setFontPoints(txtTroncon, 12, true);
  txtTroncon->setAlignment(Qt::AlignCenter);
  tk::placeTwips(txtTroncon, 1740, 75, 435, 420);
  // The label's place runs under the number box: its text stops short of the box.
  Label1->resize(txtTroncon->x() - Label1->x() - 4, Label1->height());
  tk::shrinkToFit(Label1);
  cmdSupprimer = new QPushButton(QStringLiteral("Supprimer"), this);
  tk::placeTwips(cmdSupprimer, 2895, 150, 1605, 330);
  cmdCreer = new QPushButton(QStringLiteral("Créer nouveau"), this);
  tk::placeTwips(cmdCreer, 4890, 150, 1605, 330);

  Frame1 = new QGroupBox(QStringLiteral("Diamètre initial"), this);
  tk::placeTwips(Frame1, 165, 660, 3360, 1755);
  spinD0 = new tk::SpinButton(Frame1);
  tk::placeTwips(spinD0, 540, 330, 390, 645);
  txtD0 = millimetreBox(Frame1);
  tk::placeTwips(txtD0, 1275, 495, 735, 315);
  chkDInit = new QCheckBox(Frame1);
  tk::placeTwips(chkDInit, 135, 1035, 3060, 675);
  QLabel* caption_chkDInit = tk::wrapCaption(
      chkDInit, QStringLiteral("Appliquer la même valeur au Diamètre Final du tronçon "
                               "de gauche, pour ne pas créer de décrochement"));

  Frame3 = new QGroupBox(QStringLiteral("Diamètre final"), this);
  tk::placeTwips(Frame3, 3870, 660, 3360, 1755);
  spinDL = new tk::SpinButton(Frame3);
  tk::placeTwips(spinDL, 630, 330, 390, 645);
  txtDL = millimetreBox(Frame3);
  tk::placeTwips(txtDL, 1275, 480, 690, 315);
  chkDFinal = new QCheckBox(Frame3);
  tk::placeTwips(chkDFinal, 240, 1050, 3090, 675);
  QLabel* caption_chkDFinal = tk::wrapCaption(
      chkDFinal, QStringLiteral("Appliquer la même valeur au Diamètre Initial du "
                                "tronçon de droite, pour ne pas créer de décrochement"));

  Frame2 = new QGroupBox(QStringLiteral("Longueur"), this);
  tk::placeTwips(Frame2, 165, 2655, 5145, 2355);
  spinL = new tk::SpinButton(Frame2);
  tk::placeTwips(spinL, 255, 690, 840, 360);
  txtL = millimetreBox(Frame2);
  tk::placeTwips(txtL, 270, 1230, 765, 330);
  optLTot = new QRadioButton(Frame2);
  tk::placeTwips(optLTot, 1335, 210, 3525, 660);
  QLabel* caption_optLTot = tk::wrapCaption(
      optLTot, QStringLiteral("Modifier la LONGUEUR TOTALE de l'instrument de la même "
                              "valeur, sans changer les tronçons adjacents"));
  optLGauche = new QRadioButton(Frame2);
  tk::placeTwips(optLGauche, 1335, 975, 3765, 540);
  QLabel* caption_optLGauche =
      tk::wrapCaption(optLGauche, QStringLiteral("Modifier le TRONÇON DE GAUCHE de la même valeur, "
                                                 "pour garder la longueur totale constante"));
  optLDroite = new QRadioButton(Frame2);
  tk::placeTwips(optLDroite, 1320, 1665, 3765, 450);
  QLabel* caption_optLDroite =
      tk::wrapCaption(optLDroite, QStringLiteral("Modifier le TRONÇON DE DROITE de la même valeur, "
                                                 "pour garder la longueur totale constante"));
  optLTot->setChecked(true);
  tk::sameCaptionFont({caption_chkDInit, caption_chkDFinal, caption_optLTot, caption_optLGauche,
                       caption_optLDroite});

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  tk::placeTwips(cmdOK, 5640, 3480, 1545, 420);
  cmdAnnul = new QPushButton(QStringLiteral("Annuler"), this);
  tk::placeTwips(cmdAnnul, 5625, 4140, 1545, 420);
  for (QPushButton* b : {cmdSupprimer, cmdCreer, cmdOK, cmdAnnul}) b->setAutoDefault(false);

  connectMillimetreSpin(spinD0, txtD0);
  connectMillimetreSpin(spinDL, txtDL);
  connectMillimetreSpin(spinL, txtL);
  connect(txtTroncon, &QLineEdit::textChanged, this, [this] { txtTroncon_Change(); });
  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(cmdAnnul, &QPushButton::clicked, this, [this] { cmdAnnul_Click(); });
  connect(cmdSupprimer, &QPushButton::clicked, this, [this] { cmdSupprimer_Click(); });
  connect(cmdCreer, &QPushButton::clicked, this, [this] { cmdCreer_Click(); });

  // Load: the selected number into the box, which shows that segment.
  txtTroncon->setText(QString::number(main_.numeroTroncon));
}

Document& frmTroncon::doc() { return main_.document(); }

void frmTroncon::txtTroncon_Change() {
  const NumberBox box = readNumberBox(txtTroncon->text().toStdString(), decimalSeparator());
  if (box.kind == NumberBox::Kind::Empty) return;
  if (box.kind == NumberBox::Kind::Value && box.value >= kFirstNumber && box.value <= kLastNumber) {
    numero = box.value;
    const Document& d = doc();
    shownD0_ = millimetreText(d.D0SEG(numero));
    txtD0->setText(shownD0_);
    shownDL_ = millimetreText(d.DLSEG(numero));
    txtDL->setText(shownDL_);
    shownL_ = millimetreText(d.LSEG(numero));
    txtL->setText(shownL_);
    return;
  }
  tk::messageBox(this, QString::fromUtf8(kErreurNumero));
  // The previous number comes back; when there was none (the dialog was opened on a number
  // outside the tables) the box is emptied, which shows nothing.
  txtTroncon->setText(numero >= kFirstNumber ? QString::number(numero) : QString());
}

int frmTroncon::numberInBox() const {
  const NumberBox box = readNumberBox(txtTroncon->text().toStdString(), decimalSeparator());
  if (box.kind == NumberBox::Kind::Value && box.value >= kFirstNumber && box.value <= kLastNumber)
    return box.value;
  if (box.kind == NumberBox::Kind::Empty && numero >= kFirstNumber) return numero;
  return 0;
}

void frmTroncon::cmdOK_Click() {
  const int s = numberInBox();
  if (s == 0) {
    tk::messageBox(this, QString::fromUtf8(kErreurNumero));
    return;
  }
  SegmentValues v;
  struct Field {
    QLineEdit* box;
    QGroupBox* frame;
    float* value;
    float table;
  };
  const Document& d = doc();
  for (const Field& f :
       {Field{txtD0, Frame1, &v.D0, d.D0SEG(s)}, Field{txtDL, Frame3, &v.DL, d.DLSEG(s)},
        Field{txtL, Frame2, &v.L, d.LSEG(s)}}) {
    const auto metres = boxValue(f.box, f.table);
    if (!metres) {
      tk::messageBox(this, QStringLiteral("Valeur incorrecte pour « %1 » : %2")
                               .arg(f.frame->title(), f.box->text()));
      f.box->setFocus();
      f.box->selectAll();
      return;
    }
    *f.value = *metres;
  }
  const LengthOption option = optLGauche->isChecked()   ? LengthOption::Left
                              : optLDroite->isChecked() ? LengthOption::Right
                                                        : LengthOption::Total;
  numero = static_cast<std::int16_t>(s);
  applySegment(doc(), s, v, chkDInit->isChecked(), chkDFinal->isChecked(), option);
  finish();
}

void frmTroncon::cmdAnnul_Click() { close(); }

void frmTroncon::done(int result) {
  QDialog::done(result);
  deleteLater();
}

std::optional<float> frmTroncon::boxValue(QLineEdit* box, float tableValue) const {
  const QString& shown = box == txtD0 ? shownD0_ : box == txtDL ? shownDL_ : shownL_;
  if (box->text() == shown) return tableValue;
  return millimetresToMetres(box->text().toStdString(), decimalSeparator());
}

void frmTroncon::cmdSupprimer_Click() {
  const int s = numberInBox();
  const std::string refus = segmentDeletionRefusal(doc(), s);
  if (!refus.empty()) {
    tk::messageBox(this, QString::fromStdString(refus), tk::Buttons::Ok, tk::Icon::Exclamation);
    return;
  }
  const QString shown = txtTroncon->text().isEmpty() ? QString::number(s) : txtTroncon->text();
  if (tk::messageBox(this,
                     QStringLiteral("Etes-vous sûr de vouloir supprimer le tronçon N°") + shown +
                         QStringLiteral(" ?"),
                     tk::Buttons::OkCancel, tk::Icon::None,
                     QStringLiteral("Suppression d'un tronçon")) != tk::Answer::Ok)
    return;
  deleteSegment(doc(), s);
  finish();
}

void frmTroncon::cmdCreer_Click() {
  const int s = numberInBox();
  const std::string refus = segmentSplitRefusal(doc(), s);
  if (!refus.empty()) {
    tk::messageBox(this, QString::fromStdString(refus), tk::Buttons::Ok, tk::Icon::Exclamation);
    return;
  }
  const QString shown = txtTroncon->text().isEmpty() ? QString::number(s) : txtTroncon->text();
  if (tk::messageBox(this,
                     QStringLiteral("Etes-vous sûr de vouloir scinder le tronçon N°") + shown +
                         QStringLiteral(" en deux ?"),
                     tk::Buttons::OkCancel, tk::Icon::None,
                     QStringLiteral("Scission d'un tronçon")) != tk::Answer::Ok)
    return;
  splitSegment(doc(), s);
  finish();
}

void frmTroncon::finish() {
  main_.redessiner();
  frmDoigtes::refresh(main_);
  close();
}

}  // namespace miboedit
