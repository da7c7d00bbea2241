#include "frmmibo.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <algorithm>

#include "fichier.h"
#include "operations.h"
#include "picture.h"
#include "twips.h"

namespace miboedit {

namespace {

const QColor kSelectionRed(255, 0, 0);
const QColor kSectionBackground(0xC0, 0xC0, 0xC0);

std::string localPath(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString fromLocal(const std::string& text) { return QString::fromUtf8(text.c_str()); }

// The window's own icon: a small bore with its holes.
QIcon mainIcon() {
  QPixmap pm(32, 32);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(70, 40, 10), 1.5));
  p.setBrush(QColor(200, 150, 90));
  QPainterPath body;
  body.moveTo(2, 13);
  body.lineTo(24, 13);
  body.lineTo(30, 8);
  body.lineTo(30, 24);
  body.lineTo(24, 19);
  body.lineTo(2, 19);
  body.closeSubpath();
  p.drawPath(body);
  p.setBrush(Qt::black);
  for (int x : {8, 13, 18}) p.drawEllipse(QPointF(x, 16), 1.6, 1.6);
  return QIcon(pm);
}

}  // namespace

frmMibo::frmMibo(Document& doc, QWidget* parent) : QMainWindow(parent), doc_(doc) {
  setWindowTitle(QStringLiteral("SAISIE DE LA GEOMETRIE D'UN INSTRUMENT"));
  setWindowIcon(mainIcon());

  // Menus, in order.
  mnuFich = menuBar()->addMenu(QStringLiteral("Fichier"));
  mnuOuvrir = mnuFich->addAction(QStringLiteral("Ouvrir ..."));
  mnuEnreg = mnuFich->addAction(QStringLiteral("Enregistrer"));
  mnuEnregSous = mnuFich->addAction(QStringLiteral("Enrgistrer sous ..."));
  mnuFich->addSeparator();
  mnuQuit = mnuFich->addAction(QStringLiteral("Quitter"));
  mnuOuvrir->setShortcut(QKeySequence::Open);
  mnuEnreg->setShortcut(QKeySequence::Save);
  mnuQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  mnuActions = menuBar()->addMenu(QStringLiteral("Doigtés"));
  mnuDoigtes = mnuActions->addAction(QStringLiteral("Table des Doigtés"));
  mnuResul = menuBar()->addMenu(QStringLiteral("Résultats"));
  mnuJust = mnuResul->addAction(QStringLiteral("Justesse"));
  mnuPress = mnuResul->addAction(QStringLiteral("Pression"));
  mnuImp = mnuResul->addAction(QStringLiteral("Impédance"));
  Annexes = menuBar()->addMenu(QStringLiteral("?"));
  Aide = Annexes->addAction(QStringLiteral("Aide"));
  Version = Annexes->addAction(QStringLiteral("À propos de ..."));

  connect(mnuOuvrir, &QAction::triggered, this, [this] { mnuOuvrir_Click(); });
  connect(mnuEnreg, &QAction::triggered, this, [this] { mnuEnreg_Click(); });
  connect(mnuEnregSous, &QAction::triggered, this, [this] { mnuEnregSous_Click(); });
  connect(mnuQuit, &QAction::triggered, this, [this] { mnuQuit_Click(); });
  connect(mnuDoigtes, &QAction::triggered, this, [this] { runHook(hooks.tableDesDoigtes); });
  connect(mnuJust, &QAction::triggered, this, [this] { runHook(hooks.justesse); });
  connect(mnuPress, &QAction::triggered, this, [this] { runHook(hooks.pression); });
  connect(mnuImp, &QAction::triggered, this, [this] { runHook(hooks.impedance); });
  connect(Aide, &QAction::triggered, this, [this] { runHook(hooks.aide); });
  connect(Version, &QAction::triggered, this, [this] { runHook(hooks.aPropos); });

  // Controls at their places, in twips inside the client area below the menu bar.
  auto* client = new QWidget(this);
  setCentralWidget(client);
  client->setFixedSize(tk::twipsToPixelsX(11595), tk::twipsToPixelsY(6660));

  cmdCalcul = new QPushButton(QStringLiteral("CALCULER"), client);
  tk::setFontPoints(cmdCalcul, 9.75, true);
  tk::placeTwips(cmdCalcul, 300, 30, 1695, 360);
  connect(cmdCalcul, &QPushButton::clicked, this, [this] { runHook(hooks.calculer); });

  // The label's text is much wider than its place (555 twips): it keeps its right edge against
  // the name box, takes the room left of it up to the button and the height above the bore
  // profile, wraps onto two lines and shrinks only if it must.
  Label1 = new QLabel(QStringLiteral("Nom de l'instrument :"), client);
  tk::setFontPoints(Label1, 9.75, true);
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label1->setWordWrap(true);
  {
    const int right = tk::twipsToPixelsX(3060 - 15);
    const int left = tk::twipsToPixelsX(1995 + 60);
    const QRect room(left, 0, right - left, tk::twipsToPixelsY(495));
    QFont f = Label1->font();
    auto fits = [&](const QFont& font) {  // asks the label itself, which wraps its own way
      Label1->setFont(font);
      const int twoLines = 2 * QFontMetrics(font).lineSpacing() + 2;
      return Label1->heightForWidth(room.width()) <= std::min(room.height(), twoLines) &&
             Label1->minimumSizeHint().width() <= room.width();
    };
    while (!fits(f) && f.pointSizeF() > 6.0) f.setPointSizeF(f.pointSizeF() - 0.25);
    Label1->setFont(f);
    Label1->setGeometry(room);
  }

  txtNomInstrument = new QLineEdit(client);
  tk::setFontPoints(txtNomInstrument, 9.75, true);
  tk::placeTwips(txtNomInstrument, 3060, 15, 6435, 360);
  connect(txtNomInstrument, &QLineEdit::textChanged, this,
          [this](const QString& text) { doc_.nomInstrument = text.toStdString(); });

  picPerce = new tk::Picture(client);
  tk::placeTwips(picPerce, 0, 495, 11500, 3135);
  picPerce->setPersistent(true);
  picTrous = new tk::Picture(client);
  tk::placeTwips(picTrous, 0, 3705, 11500, 735);
  picTrous->setPersistent(true);
  picTrace = new tk::Picture(client);
  tk::placeTwips(picTrace, 0, 4575, 11500, 1920);
  picTrace->setPersistent(true);
  picTrace->setBorder(false);
  picTrace->setBackground(kSectionBackground);
  picTrace->setForeground(palette().color(QPalette::WindowText));
  for (tk::Picture* pic : {picPerce, picTrous, picTrace}) pic->clear();

  connect(picPerce, &tk::Picture::mouseUp, this, &frmMibo::picPerce_MouseUp);
  connect(picTrous, &tk::Picture::mouseUp, this, &frmMibo::picTrous_MouseUp);

  dialMibo.defaultExt = QStringLiteral("dat");
  dialMibo.title = QStringLiteral("Fichier Mibo");
  dialMibo.fileName = QStringLiteral("*.dat");
  dialMibo.filter = QStringLiteral("Données Mibo (*.DAT)|*.dat|Tous (*.*)|*.*");

  // Load event: the start folder.
  doc_.cheminDepart = startFolder(localPath(QDir::currentPath()));

  const QRect place = tk::twipsRect(2715, 2595, 11595, 6660);
  move(place.topLeft());
  adjustSize();
}

void frmMibo::runHook(const std::function<void()>& hook) {
  if (hook) {
    hook();
    return;
  }
  tk::messageBox(this, QStringLiteral("Cette commande n'est pas encore disponible."),
                 tk::Buttons::Ok, tk::Icon::Information);
}

// ---------------------------------------------------------------------------------------------
// Drawing

void frmMibo::redessiner() {
  computePositions(doc_);  // the start positions P(1..n + 2) and longueurTotale
  // A picture whose scale would have no extent (no length, no diameter, no height) stays blank:
  // Picture::setScale refuses the scale and the drawing calls then draw nothing.
  drawBoreProfile();
  drawHoleStrip();
  drawSection();
}

void frmMibo::drawBoreProfile() {
  const Document& d = doc_;
  const int n = d.NTROU;
  picPerce->clear();
  float Dmax = 0.0f;
  for (int i = 1; i <= n + 1; ++i) Dmax = std::max({Dmax, d.D0SEG(i), d.DLSEG(i)});

  // The outline from the open end: each segment's final diameter at its start, its initial
  // diameter at its end; open at the mouthpiece end (no line back to the axis).
  picPerce->setScale(d.longueurTotale, 1.1 * Dmax, 0, 0);
  picPerce->setLineWidth(1);
  picPerce->setDotted(false);
  picPerce->moveTo(0, 0);
  for (int i = 1; i <= n + 1; ++i) {
    picPerce->lineTo(d.P(i), d.DLSEG(i));
    picPerce->lineTo(d.P(i + 1), d.D0SEG(i));
  }

  // Dotted verticals at every segment start, none at longueurTotale.
  picPerce->setDotted(true);
  for (int i = 1; i <= n + 1; ++i) picPerce->line(d.P(i), 1.1 * Dmax, d.P(i), 0);
  picPerce->setDotted(false);
}

void frmMibo::drawHoleStrip() {
  const Document& d = doc_;
  const int n = d.NTROU;
  picTrous->clear();
  float Hmax = 0.0f;
  for (int j = 1; j <= n; ++j) Hmax = std::max(Hmax, d.HTROU(j));

  // Each hole a trapezoid standing on the base line at its junction x = P(j + 1), its base as
  // wide as its initial (outer) diameter, its top as its final diameter; the holes are joined
  // along the base line.
  picTrous->setScale(d.longueurTotale, 1.3 * Hmax, 0, 0);
  picTrous->setLineWidth(1);
  picTrous->setDotted(false);
  picTrous->moveTo(0, 0);
  for (int j = 1; j <= n; ++j) {
    const float x = d.P(j + 1);
    picTrous->lineTo(x - d.D0TROU(j) / 2.0f, 0);
    picTrous->lineTo(x - d.DLTROU(j) / 2.0f, d.HTROU(j));
    picTrous->lineTo(x + d.DLTROU(j) / 2.0f, d.HTROU(j));
    picTrous->lineTo(x + d.D0TROU(j) / 2.0f, 0);
  }

  // The segment starts, dotted, as on the bore profile.
  picTrous->setDotted(true);
  for (int i = 1; i <= n + 1; ++i) picTrous->line(d.P(i), 1.3 * Hmax, d.P(i), 0);
  picTrous->setDotted(false);
}

void frmMibo::drawSection() {
  const Document& d = doc_;
  const int n = d.NTROU;
  const float L = d.longueurTotale;
  picTrace->clear();

  // True proportion: k makes one unit as long on screen in y as in x.
  const double W = picTrace->widthTwips();
  const double H = picTrace->heightTwips();
  const double k = W > 0 ? L / W * H * 0.5 : 0.0;
  picTrace->setScale(L, k, 0, -k);

  // The upper outline from the open end as on the bore profile, the lower one back, closed on
  // the axis at the open end.
  picTrace->setLineWidth(2);
  picTrace->setDotted(false);
  picTrace->moveTo(0, 0);
  for (int i = 1; i <= n + 1; ++i) {
    picTrace->lineTo(d.P(i), d.DLSEG(i));
    picTrace->lineTo(d.P(i + 1), d.D0SEG(i));
  }
  for (int i = n + 1; i >= 1; --i) {
    picTrace->lineTo(d.P(i + 1), -d.D0SEG(i));
    picTrace->lineTo(d.P(i), -d.DLSEG(i));
  }
  picTrace->lineTo(0, 0);

  // The holes as circles of their initial diameter, on the axis or, for two close neighbours,
  // one above and one below it.
  for (const SectionHole& h : sectionHoles(d)) picTrace->circle(h.x, h.y, h.radius);

  // The segment starts across the whole height of the section.
  picTrace->setLineWidth(1);
  picTrace->setDotted(true);
  for (int i = 1; i <= n + 1; ++i) picTrace->line(d.P(i), 2 * k, d.P(i), -2 * k);
  picTrace->setDotted(false);
}

// ---------------------------------------------------------------------------------------------
// Selection with the mouse

void frmMibo::picPerce_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, double x, double) {
  const Document& d = doc_;
  const int n = d.NTROU;
  if (n == 0) return;
  // The first segment strictly containing x; a click on a boundary or outside the bore gives
  // n + 2, one past the last segment.
  int i = 1;
  while (i <= n + 1 && !(d.P(i) < x && x < d.P(i + 1))) ++i;
  numeroTroncon = static_cast<std::int16_t>(i);
  const double top = picPerce->scaleTop();
  picPerce->filledBox(d.P(i), top, d.P(i + 1), 0.95 * top, kSelectionRed);
  if (hooks.afficherTroncon) hooks.afficherTroncon();
  redessiner();
}

void frmMibo::picTrous_MouseUp(Qt::MouseButton, Qt::KeyboardModifiers, double x, double) {
  const Document& d = doc_;
  const int n = d.NTROU;
  if (n == 0) return;
  // Hole i owns the span from the middle of segment i to the middle of segment i + 1; outside
  // every span the number is n + 1.
  auto spanLeft = [&](int i) { return (d.P(i) + d.P(i + 1)) / 2.0f; };
  int i = 1;
  while (i <= n && !(spanLeft(i) < x && x < spanLeft(i + 1))) ++i;
  numeroTrou = static_cast<std::int16_t>(i);
  const double top = picTrous->scaleTop();
  picTrous->filledBox(spanLeft(i), top, spanLeft(i + 1), 0.95 * top, kSelectionRed);
  if (hooks.afficherTrou) hooks.afficherTrou();
  redessiner();
}

// ---------------------------------------------------------------------------------------------
// File commands

void frmMibo::chooseFolderOf(const QString& file) {
  // As the file dialog does: the chosen file's folder becomes the current directory, where the
  // next dialog opens and the merge makes its temporary file.
  QDir::setCurrent(QFileInfo(file).absolutePath());
}

bool frmMibo::ouvrirFichier(const QString& path) {
  const Outcome outcome = chargerFichier(doc_, localPath(path));
  if (!outcome.ok) {
    tk::messageBox(this, fromLocal(outcome.message), tk::Buttons::Ok, tk::Icon::Exclamation,
                   QStringLiteral("Ouvrir"));
    return false;
  }
  txtNomInstrument->setText(QString::fromStdString(doc_.nomInstrument));
  txtNomInstrument->setCursorPosition(0);  // show the beginning of a long name
  redessiner();
  emit documentOpened();
  return true;
}

void frmMibo::mnuOuvrir_Click() {
  dialMibo.initialFolder = QDir::currentPath();
  if (!dialMibo.showOpen(this)) return;  // cancelled: nothing changes
  chooseFolderOf(dialMibo.fileName);
  ouvrirFichier(dialMibo.fileName);
}

bool frmMibo::mergeDocument() {
  doc_.nomInstrument = txtNomInstrument->text().toStdString();
  const Outcome outcome = enregistrerFusion(doc_);
  if (!outcome.ok) {
    tk::messageBox(this, fromLocal(outcome.message), tk::Buttons::Ok, tk::Icon::Exclamation,
                   QStringLiteral("Enregistrer"));
    return false;
  }
  return true;
}

void frmMibo::mnuEnreg_Click() {
  doc_.fichierCible = doc_.fichierSource;
  mergeDocument();
}

void frmMibo::mnuEnregSous_Click() {
  if (doc_.fichierSource.empty()) {  // say why before asking for a name that cannot be used
    mergeDocument();
    return;
  }
  dialMibo.initialFolder = QDir::currentPath();
  if (!dialMibo.showSave(this)) return;
  chooseFolderOf(dialMibo.fileName);
  doc_.fichierCible = localPath(dialMibo.fileName);
  mergeDocument();
}

void frmMibo::mnuQuit_Click() { QApplication::quit(); }

}  // namespace miboedit
