#include "vuesoutils.h"

#include <QFile>
#include <QListWidget>
#include <QLocale>

namespace miboedit {

void ajouterEtatLecture(QListWidget* liste, const LectureResultat& etat,
                        const std::string& cheminDepart, int hauteur) {
  if (etat.complet) return;
  QString texte = QString::fromStdString(etat.message);
  if (!etat.ouvert) texte += QStringLiteral(" (") + QFile::decodeName(cheminDepart.c_str()) + ')';
  auto* item = new QListWidgetItem(texte, liste);
  QFont f = liste->font();
  f.setItalic(true);
  item->setFont(f);
  item->setForeground(Qt::darkGray);
  item->setToolTip(texte);
  item->setFlags(Qt::ItemIsEnabled);
  if (hauteur > 0) item->setSizeHint(QSize(0, hauteur));
}

char separateurDecimal() {
  const QString point = QLocale().decimalPoint();
  return point.size() == 1 && point.at(0).unicode() < 128 ? static_cast<char>(point.at(0).unicode())
                                                           : '.';
}

}  // namespace miboedit
