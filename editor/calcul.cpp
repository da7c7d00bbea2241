#include "calcul.h"

#include <QDir>
#include <QFile>

#include "boxes.h"
#include "frmconsole.h"
#include "frmmibo.h"
#include "programs.h"

namespace miboedit {

namespace {

const char* const kEngineDataFile = "mibo25.dat";
const QString kRunTitle = QStringLiteral("CALCULER");

QString fromLocal(const std::string& s) { return QFile::decodeName(s.c_str()); }

}  // namespace

QString engineProgramName() {
#ifdef Q_OS_WIN
  return QStringLiteral("vexa4.exe");
#else
  return QStringLiteral("vexa4");
#endif
}

frmConsole* runEngine(frmMibo& main) {
  Document& doc = main.document();
  if (doc.fichierSource.empty()) {
    tk::messageBox(&main,
                   QStringLiteral("Aucun instrument n'est ouvert : ouvrez d'abord un fichier avec "
                                  "« Ouvrir ... ». Rien n'a été écrit."),
                   tk::Buttons::Ok, tk::Icon::Exclamation, kRunTitle);
    return nullptr;
  }

  // The instrument into mibo25.dat in the start folder (the merge reports its failures).
  doc.fichierCible = doc.cheminDepart + kEngineDataFile;
  if (!main.mergeDocument()) return nullptr;

  // The start folder becomes the current directory; the engine inherits it.
  const QString folder = fromLocal(doc.cheminDepart);
  QDir::setCurrent(folder);

  // The engine, in its own console.
  const tk::ProgramLocation engine =
      tk::locateProgram(engineProgramName(), tk::companionFolders(folder));
  const QString& program = engine.path;
  if (program.isEmpty()) {
    tk::messageBox(&main,
                   QStringLiteral("Le programme de calcul %1 est introuvable. Il a été cherché "
                                  "dans le dossier de départ, à côté de MiboEdit puis dans les "
                                  "dossiers du PATH :\n%2")
                       .arg(engineProgramName(), engine.searched.join(QLatin1Char('\n'))),
                   tk::Buttons::Ok, tk::Icon::Critical, kRunTitle);
    return nullptr;
  }
  auto* console = new frmConsole(&main);
  QString error;
  if (!console->start(program, folder, error)) {
    delete console;
    tk::messageBox(&main,
                   QStringLiteral("Le programme de calcul n'a pas pu être lancé :\n%1\n(%2)")
                       .arg(program, error),
                   tk::Buttons::Ok, tk::Icon::Critical, kRunTitle);
    return nullptr;
  }
  // Back at once: the run goes on in its console.
  return console;
}

void showHelp(QWidget* parent) {
  tk::messageBox(parent, QStringLiteral("Démerdes-toi !!!"), tk::Buttons::Ok, tk::Icon::Exclamation,
                 QStringLiteral("AIDE À ÉCRIRE"));
}

}  // namespace miboedit
