#pragma once
// Pieces shared by the segment, hole and fingering windows.

#include <QLineEdit>
#include <QString>
#include <QWidget>

#include "frmmibo.h"
#include "spinbutton.h"

namespace miboedit {

// The window of type W of `main` that is open (one being closed is hidden and no longer counts).
template <class W>
W* openWindowOf(frmMibo& main) {
  for (auto* w : main.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isVisible()) return w;
  return nullptr;
}

// Brings the open window of type W to the front, or opens a new one; the window is modeless.
template <class W>
W* showWindowOf(frmMibo& main) {
  if (auto* open = openWindowOf<W>(main)) {
    open->raise();
    open->activateWindow();
    return open;
  }
  auto* w = new W(main);
  w->show();
  return w;
}

// A right-aligned box for a value in millimetres.
QLineEdit* millimetreBox(QWidget* frame);

// A millimetre box and its spin button: each press adds or takes 0.1 mm, without limits; a text
// that is not a number stays as it is.
void connectMillimetreSpin(tk::SpinButton* spin, QLineEdit* box);

}  // namespace miboedit
