#include "resultviews.h"

#include "calcul.h"
#include "frmimpedance.h"
#include "frmjustesse.h"
#include "frmmibo.h"
#include "frmpression.h"
#include "frmversion.h"

namespace miboedit {

namespace {

// Kept by the main window so that the record dies with it.
class ResultWindowsHolder : public QObject {
 public:
  explicit ResultWindowsHolder(QObject* parent) : QObject(parent) {}
  ResultWindows windows;
};

template <class Form, class Make>
void showView(QPointer<Form>& view, Make make) {
  if (!view) view = make();
  view->show();
  view->raise();
  view->activateWindow();  // the activate event re-reads the file
}

}  // namespace

ResultWindows& installResultWindows(frmMibo& main) {
  auto* holder = new ResultWindowsHolder(&main);
  ResultWindows& w = holder->windows;
  frmMibo* m = &main;
  main.hooks.calculer = [m] { calculer(*m); };
  main.hooks.aide = [m] { aide(m); };
  main.hooks.aPropos = [m] { afficherVersion(m); };
  main.hooks.justesse = [m, &w] {
    showView(w.justesse, [m] { return new frmJustesse(m->document(), m); });
  };
  main.hooks.pression = [m, &w] { showView(w.pression, [m] { return new frmPression(*m, m); }); };
  main.hooks.impedance = [m, &w] {
    showView(w.impedance, [m] { return new frmImpedance(m->document(), m); });
  };
  return w;
}

}  // namespace miboedit
