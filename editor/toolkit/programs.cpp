#include "programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace miboedit::tk {

QStringList companionFolders(const QString& startFolder) {
  QStringList folders{startFolder, QCoreApplication::applicationDirPath()};
  if (QDir(folders[0]) == QDir(folders[1])) folders.removeLast();
  return folders;
}

ProgramLocation locateProgram(const QString& fileName, const QStringList& folders) {
  ProgramLocation where;
  for (const QString& folder : folders) {
    const QString candidate = QDir(folder).filePath(fileName);
    where.searched << candidate;
    if (QFileInfo(candidate).isFile()) {
      where.path = candidate;
      return where;
    }
  }
  const QStringList path =
      qEnvironmentVariable("PATH").split(QDir::listSeparator(), Qt::SkipEmptyParts);
  for (const QString& folder : path) {
    const QString candidate = QDir(folder).filePath(fileName);
    if (where.searched.contains(candidate)) continue;
    where.searched << candidate;
    const QFileInfo info(candidate);
    if (info.isFile() && info.isExecutable()) {
      where.path = candidate;
      return where;
    }
  }
  return where;
}

}  // namespace miboedit::tk
