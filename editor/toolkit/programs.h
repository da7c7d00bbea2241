#pragma once
// Finding the companion programs the editor starts (the engine, later the optimiser) by file
// name: first in the folders the caller gives, in order (the start folder, then the folder of
// the editor's own executable, as a build tree or an installation lays them out), then in the
// folders of the PATH, as a shell would.

#include <QString>
#include <QStringList>

namespace miboedit::tk {

struct ProgramLocation {
  QString path;          // the program's full file name; empty when it was found nowhere
  QStringList searched;  // every full file name looked at, in order, for the message to the user
};

// The start folder, then the folder of the running executable (once when they are the same).
QStringList companionFolders(const QString& startFolder);

// A file of that name in one of `folders` is taken even when it cannot be run, so that starting
// it reports what is wrong with it instead of silently running another copy; on the PATH only an
// executable file counts, and empty entries of the PATH are skipped.
[[nodiscard]] ProgramLocation locateProgram(const QString& fileName, const QStringList& folders);

}  // namespace miboedit::tk
