#pragma once
// "CALCULER": the instrument is merged into "mibo25.dat" in the start folder cheminDepart, that
// folder becomes the current directory, and the engine vexa4 is started there with no
// arguments, without waiting for it, in its own console window (frmConsole). The engine reads
// "mibo25.dat" from its current directory and writes its result files beside it, where the
// result views read them. Each click starts a new run; the editor stays usable meanwhile.
//
// Also the "?" menu's help box.

#include <QString>
#include <string>

class QWidget;

namespace miboedit {

class frmConsole;
class frmMibo;

// Name of the engine's program on this platform ("vexa4", "vexa4.exe" on Windows).
QString engineProgramName();

// The click on "CALCULER". Returns the console of the run, or nullptr when nothing was started
// (no file opened: nothing is written; merge failed; engine missing or not startable), after a
// French message box that says why. The engine is looked for in cheminDepart, then beside the
// editor's executable, then on the PATH (tk::locateProgram).
frmConsole* runEngine(frmMibo& main);

// Menu "?" / "Aide".
void showHelp(QWidget* parent);

}  // namespace miboedit
