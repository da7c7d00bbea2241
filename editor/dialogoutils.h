#pragma once
// Pieces shared by the segment, hole and fingering windows.

#include <QGroupBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <initializer_list>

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

// The number box of the segment and hole dialogs.
enum class NumberInBox { Empty, Row, Invalid };
// What the box holds: nothing (being retyped), a row of the tables (stored in `row`), or else.
NumberInBox readRowNumber(const QLineEdit* box, int& row);
// The row OK works on: the one typed, or `shownRow` when the box is empty; 0 when there is none.
int rowForCommand(const QLineEdit* box, int shownRow);

// A value box of the segment and hole dialogs and the text it was last given from the tables, so
// that OK keeps the exact table value of a box the user did not touch (a value with more digits
// than the box shows stays whole).
struct MillimetreField {
  QGroupBox* frame = nullptr;
  QLineEdit* box = nullptr;
  QString shown;

  void show(float metres);
};

// One value OK reads: the field, the table value it was given from, where the metres go.
struct MillimetreRead {
  const MillimetreField* field;
  float table;
  float* value;
};

// Reads every field in metres (typed text / 1000, or the table value of an untouched box). On a
// text that is not a number it says which box in a message, selects that text and returns false.
bool readMillimetreFields(QWidget* dialog, std::initializer_list<MillimetreRead> fields);

}  // namespace miboedit
