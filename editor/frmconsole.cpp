#include "frmconsole.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "twips.h"

namespace miboedit {

frmConsole::frmConsole(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);  // closing the main window ends the program
  setWindowTitle(QStringLiteral("vexa4"));

  txtSortie = new QPlainTextEdit(this);
  txtSortie->setReadOnly(true);
  txtSortie->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  txtSortie->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtSortie->setFocusPolicy(Qt::ClickFocus);
  txtEntree = new QLineEdit(this);
  txtEntree->setFont(txtSortie->font());
  txtEntree->setPlaceholderText(QStringLiteral("Réponse au programme de calcul, puis Entrée"));
  lblEtat = new QLabel(QStringLiteral("Calcul en cours ..."), this);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtSortie, 1);
  layout->addWidget(txtEntree);
  layout->addWidget(lblEtat);

  // About 84 columns and 26 lines of the fixed font.
  const QFontMetrics fm(txtSortie->font());
  resize(fm.horizontalAdvance(QLatin1Char('M')) * 84 + 40, fm.lineSpacing() * 26 + 80);
  move(tk::twipsRect(1500, 1500, 0, 0).topLeft());

  connect(txtEntree, &QLineEdit::returnPressed, this, [this] {
    const QString ligne = txtEntree->text();
    txtEntree->clear();
    envoyer(ligne);
  });
  process_.setProcessChannelMode(QProcess::MergedChannels);
  connect(&process_, &QProcess::readyReadStandardOutput, this, &frmConsole::lireSortie);
  connect(&process_, &QProcess::finished, this, &frmConsole::finProcessus);
}

frmConsole::~frmConsole() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

bool frmConsole::demarrer(const QString& programme, const QString& dossier, QString& erreur) {
  setWindowTitle(QStringLiteral("vexa4 - ") + dossier);
  process_.setProgram(programme);
  process_.setArguments({});
  process_.setWorkingDirectory(dossier);
  process_.start(QIODevice::ReadWrite);
  // Waits for the program to be started, not for it to end.
  if (!process_.waitForStarted(10000)) {
    erreur = process_.errorString();
    return false;
  }
  show();
  raise();
  activateWindow();
  txtEntree->setFocus(Qt::OtherFocusReason);
  return true;
}

void frmConsole::envoyer(const QString& ligne) {
  if (process_.state() != QProcess::Running) return;
  afficher(ligne + QLatin1Char('\n'));  // the echo a terminal would show
  process_.write((ligne + QLatin1Char('\n')).toUtf8());
}

QString frmConsole::texte() const { return txtSortie->toPlainText(); }

void frmConsole::afficher(const QString& texte) {
  QString t = texte;
  t.remove(QLatin1Char('\r'));
  QScrollBar* bar = txtSortie->verticalScrollBar();
  const bool enBas = bar->value() == bar->maximum();
  QTextCursor c = txtSortie->textCursor();
  c.movePosition(QTextCursor::End);
  c.insertText(t);
  if (enBas) bar->setValue(bar->maximum());
}

void frmConsole::lireSortie() { afficher(decodeur_.decode(process_.readAllStandardOutput())); }

void frmConsole::finProcessus(int code, QProcess::ExitStatus status) {
  lireSortie();
  termine_ = true;
  txtEntree->setEnabled(false);
  QString bilan;
  if (status == QProcess::CrashExit) {
    codeSortie_ = -1;
    bilan = QStringLiteral("Le programme de calcul s'est arrêté anormalement.");
  } else {
    codeSortie_ = code;
    bilan = code == 0 ? QStringLiteral("Calcul terminé (code de sortie 0).")
                    : QStringLiteral("Calcul terminé en erreur (code de sortie %1).").arg(code);
  }
  afficher(QStringLiteral("\n--- ") + bilan + QStringLiteral(" ---\n"));
  lblEtat->setText(bilan + QStringLiteral(" Vous pouvez fermer cette fenêtre."));
  emit fin(codeSortie_);
}

void frmConsole::closeEvent(QCloseEvent* event) {
  if (process_.state() != QProcess::NotRunning) process_.kill();
  event->accept();
}

}  // namespace miboedit
