#include "calcul.h"

#include <QDir>
#include <QFile>

#include "boxes.h"
#include "frmconsole.h"
#include "frmmibo.h"
#include "programs.h"

namespace miboedit {

namespace {

const char* const kDonneesMoteur = "mibo25.dat";
const QString kTitreCalcul = QStringLiteral("CALCULER");

QString depuisLocal(const std::string& s) { return QFile::decodeName(s.c_str()); }

}  // namespace

QString nomProgrammeMoteur() {
#ifdef Q_OS_WIN
  return QStringLiteral("vexa4.exe");
#else
  return QStringLiteral("vexa4");
#endif
}

frmConsole* calculer(frmMibo& main) {
  Document& doc = main.document();
  if (doc.fichierSource.empty()) {
    tk::messageBox(&main,
                   QStringLiteral("Aucun instrument n'est ouvert : ouvrez d'abord un fichier avec "
                                  "« Ouvrir ... ». Rien n'a été écrit."),
                   tk::Buttons::Ok, tk::Icon::Exclamation, kTitreCalcul);
    return nullptr;
  }

  // 1, 2. The instrument into mibo25.dat in the start folder (the merge reports its failures).
  doc.fichierCible = doc.cheminDepart + kDonneesMoteur;
  if (!main.fusionner()) return nullptr;

  // 3. The start folder becomes the current directory; the engine inherits it.
  const QString dossier = depuisLocal(doc.cheminDepart);
  QDir::setCurrent(dossier);

  // 4. The engine, in its own console.
  const tk::ProgramLocation moteur =
      tk::locateProgram(nomProgrammeMoteur(), tk::companionFolders(dossier));
  const QString& programme = moteur.path;
  if (programme.isEmpty()) {
    tk::messageBox(&main,
                   QStringLiteral("Le programme de calcul %1 est introuvable. Il a été cherché "
                                  "dans le dossier de départ, à côté de MiboEdit puis dans les "
                                  "dossiers du PATH :\n%2")
                       .arg(nomProgrammeMoteur(), moteur.searched.join(QLatin1Char('\n'))),
                   tk::Buttons::Ok, tk::Icon::Critical, kTitreCalcul);
    return nullptr;
  }
  auto* console = new frmConsole(&main);
  QString erreur;
  if (!console->demarrer(programme, dossier, erreur)) {
    delete console;
    tk::messageBox(&main,
                   QStringLiteral("Le programme de calcul n'a pas pu être lancé :\n%1\n(%2)")
                       .arg(programme, erreur),
                   tk::Buttons::Ok, tk::Icon::Critical, kTitreCalcul);
    return nullptr;
  }
  // 5. Back at once: the run goes on in its console.
  return console;
}

void aide(QWidget* parent) {
  tk::messageBox(parent, QStringLiteral("Démerdes-toi !!!"), tk::Buttons::Ok, tk::Icon::Exclamation,
                 QStringLiteral("AIDE À ÉCRIRE"));
}

}  // namespace miboedit
