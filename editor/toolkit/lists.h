#pragma once
// List boxes whose lines hold TABs: a narrow list of "number TAB right-aligned field" lines keeps
// its columns in view when its TABs stop every few characters instead of at the toolkit's wide
// default stops.

class QListWidget;

namespace miboedit::tk {

// Shows the TABs of the list's lines at tab stops every `characters` characters of its font.
void setTabStops(QListWidget* list, int characters);

}  // namespace miboedit::tk
