#include "frmjustesse.h"

#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>

#include "document.h"
#include "picture.h"
#include "twips.h"
#include "vuesoutils.h"

namespace miboedit {

namespace {
constexpr double kHauteurBarre = 195.0;  // twips: one list line
constexpr double kBasAxe = 6495.0;       // twips: the zero axis runs from the top down to here
}  // namespace

frmJustesse::frmJustesse(const Document& doc, QWidget* parent)
    : QWidget(parent, Qt::Window), doc_(doc) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window ends the program
  setWindowTitle(QStringLiteral("Justesse"));
  setFixedSize(tk::twipsRect(0, 0, 9075, 6690).size());
  move(tk::twipsRect(105, 345, 0, 0).topLeft());

  lstJustesse = new QListWidget(this);
  tk::placeTwips(lstJustesse, 150, 315, 2805, 6300);
  QFont courier(QStringLiteral("Courier"));
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPointSizeF(9.75);
  lstJustesse->setFont(courier);
  lstJustesse->setUniformItemSizes(true);
  lstJustesse->setSpacing(0);

  picJustesse = new tk::Picture(this);
  tk::placeTwips(picJustesse, 3105, 315, 5805, 6300);
  picJustesse->setPersistent(true);
  picJustesse->clear();

  Label1 = new QLabel(QStringLiteral("-100"), this);
  tk::placeTwips(Label1, 3000, 75, 390, 210);
  Label3 = new QLabel(QStringLiteral("0"), this);
  tk::placeTwips(Label3, 5955, 75, 390, 210);
  Label2 = new QLabel(QStringLiteral("+100"), this);
  tk::placeTwips(Label2, 8670, 75, 390, 210);
  for (QLabel* l : {Label1, Label3, Label2}) ajusterPolice(l);
}

bool frmJustesse::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) Form_Activate();
  return QWidget::event(e);
}

void frmJustesse::Form_Activate() {
  // 1-4. The list, from the whole file.
  lstJustesse->clear();
  lecture_ = lireJustesseFichier(doc_.cheminDepart + kFichierJustesse);
  ecart_.appliquer(lecture_);
  const int hauteurLigne = tk::twipsToPixelsY(kHauteurBarre);
  for (const EnregistrementJustesse& r : lecture_.enregistrements) {
    auto* item = new QListWidgetItem(QString::fromStdString(ligneJustesse(r)), lstJustesse);
    item->setSizeHint(QSize(0, hauteurLigne));
  }
  ajouterEtatLecture(lstJustesse, lecture_.etat, doc_.cheminDepart, hauteurLigne,
                     texteIgnores(lecture_.ignores));

  // 5-8. The chart: -100 at the left edge, +100 at the right; twips downwards from the top.
  picJustesse->clear();
  picJustesse->setScale(-100, 0, 100, picJustesse->heightTwips());
  const int K = nombreBarres(lecture_);
  for (int i = 1; i <= K; ++i) {
    const double y0 = kHauteurBarre * (i - 1);
    const double y1 = kHauteurBarre * i;
    const int w = longueurBarre(ecart_(i));
    picJustesse->filledBox(0, y0, w, y1, QColor(255, 0, 0));
    picJustesse->box(0, y0, w, y1, QColor(0, 0, 0));
  }
  picJustesse->line(0, 0, 0, kBasAxe, QColor(0, 0, 0));
  picJustesse->update();
}

}  // namespace miboedit
