#include "frmimpedance.h"

#include <QEvent>
#include <QListWidget>
#include <QPainter>

#include "document.h"
#include "picture.h"
#include "twips.h"
#include "vuesoutils.h"

namespace miboedit {

namespace {
// picImp's place in the window, in twips.
constexpr double kPicGauche = 2850, kPicHaut = 75, kPicLargeur = 7335, kPicHauteur = 5700;
}  // namespace

frmImpedance::frmImpedance(const Document& doc, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(doc) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window ends the program
  setWindowTitle(QStringLiteral("Impédance"));
  setFixedSize(tk::twipsRect(0, 0, 10410, 6345).size());
  move(tk::twipsRect(1140, 1515, 0, 0).topLeft());

  lstImpedance = new QListWidget(this);
  tk::placeTwips(lstImpedance, 45, 60, 2625, 5715);
  QPalette pal = lstImpedance->palette();
  pal.setColor(QPalette::Text, Qt::black);
  lstImpedance->setPalette(pal);
  QFont fixe(QStringLiteral("Courier"));
  fixe.setStyleHint(QFont::TypeWriter);
  lstImpedance->setFont(fixe);  // keeps the 12-character field of ZIM aligned
  tabulerListe(lstImpedance, 6);  // OMEGA has at most 5 digits before its TAB

  picImp = new tk::Picture(this);
  tk::placeTwips(picImp, kPicGauche, kPicHaut, kPicLargeur, kPicHauteur);
  picImp->setPersistent(false);
  picImp->clear();
  connect(picImp, &tk::Picture::repaintNeeded, this, [this] { dessiner(); });
}

bool frmImpedance::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QWidget::event(e);
}

void frmImpedance::Form_Activate() {
  // 1-5. The list and the tables, from the whole file.
  lstImpedance->clear();
  lecture_ = lireImpedanceFichier(doc_.cheminDepart + kFichierImpedance);
  for (const std::string& ligne : lecture_.lignes) lstImpedance->addItem(QString::fromStdString(ligne));
  ajouterEtatLecture(lstImpedance, lecture_.etat, doc_.cheminDepart);
  // 6, 10. The vertical factors and the labels' places.
  echelle_ = echelleImpedance(lecture_);
  etiquettes_ = lecture_.freqImp.empty()
                    ? std::vector<Etiquette>{}
                    : etiquettesPassages(lecture_, echelle_, kPicGauche, kPicHaut, kPicLargeur,
                                         kPicHauteur);
  dessiner();
  update();  // the labels printed on the window
}

void frmImpedance::dessiner() {
  picImp->clear();
  if (lecture_.freqImp.empty()) return;  // nothing read: a blank plot
  // 7. OMEGA grows to the right, ZIM upwards.
  picImp->setScale(echelle_.gauche, echelle_.haut, echelle_.droite, echelle_.bas);
  picImp->setLineWidth(1);
  picImp->setDotted(false);
  // 8. The curve, 9. the zero axis, in black.
  const QColor noir(0, 0, 0);
  for (const Trait& t : courbeImpedance(lecture_, echelle_)) picImp->line(t.x1, t.y1, t.x2, t.y2, noir);
  picImp->line(echelle_.gauche, 0, echelle_.droite, 0, noir);
  // 11. A red vertical line over the whole height at every sign change.
  const QColor rouge(255, 0, 0);
  for (std::int32_t p : lecture_.passages) picImp->line(p, echelle_.haut, p, echelle_.bas, rouge);
}

void frmImpedance::paintEvent(QPaintEvent* e) {
  QWidget::paintEvent(e);
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  for (const Etiquette& et : etiquettes_) {
    const QRect r = tk::twipsRect(et.x, et.y, 1200, 200);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, QString::fromStdString(et.texte));
  }
}

}  // namespace miboedit
