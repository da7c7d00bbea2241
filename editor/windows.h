#pragma once
// Where the windows of the editor meet its main window. connectWindows() fills every hook of a
// main window: the segment and hole dialogs that a click on the drawings opens, the fingering
// table, "CALCULER" with its console, the three result views, the tuning dialog of the menu
// "Accord", help and the about box. The
// program and the window tests both call it, so the tests drive the windows the user gets; a
// new menu and its window plug in here.
//
// Every window but the about box is modeless and single of its kind: showing one that is open
// brings it to the front (a result view then re-reads its file), otherwise a new one is made.
// The windows are children of the main window and go with it.

#include <QString>

#include "frmmibo.h"

namespace miboedit {

void connectWindows(frmMibo& main);

// The window of type W of `main` that is open (one being closed is hidden and no longer counts),
// or nullptr.
template <class W>
W* openWindowOf(frmMibo& main) {
  for (auto* w : main.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly))
    if (w->isVisible()) return w;
  return nullptr;
}

// Shows the single window of type W: the open one, or a new one from `make()`; either way shown,
// brought to the front and activated.
template <class W, class Make>
W* showSingleWindow(frmMibo& main, Make make) {
  W* w = openWindowOf<W>(main);
  if (!w) w = make();
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

}  // namespace miboedit
