// MiboEdit: the geometry editor of woodwind instruments. `MiboEdit FILE` opens FILE at start as
// "Ouvrir ..." would; without an argument nothing is read.

#include <QApplication>

#include "document.h"
#include "frmmibo.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("MiboEdit"));

  static miboedit::Document doc;  // the instrument shared by every window
  miboedit::frmMibo main(doc);
  main.show();
  const QStringList args = QApplication::arguments();
  if (args.size() > 1) main.ouvrirFichier(args.at(1));
  return app.exec();
}
