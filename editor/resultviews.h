#pragma once
// Connects the main window's commands of the engine run and the result views: "CALCULER", the
// menus "Résultats" / "Justesse", "Pression", "Impédance", and "?" / "Aide", "À propos de ...".
// The views are modeless and shown without waiting; showing one that is already open brings it
// to the front, which re-reads its file. Closing a view unloads it (its kept values go with it).

#include <QPointer>

namespace miboedit {

class frmImpedance;
class frmJustesse;
class frmMibo;
class frmPression;

// The open views of a main window (null when closed).
struct ResultWindows {
  QPointer<frmJustesse> justesse;
  QPointer<frmPression> pression;
  QPointer<frmImpedance> impedance;
};

// Fills the hooks of `main`; the returned record follows the views it opens and lives as long
// as the main window.
ResultWindows& installResultWindows(frmMibo& main);

}  // namespace miboedit
