#include "undokeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace miboedit::tk {

namespace {

bool isUndoOrRedo(const QKeyEvent* e) {
  if (e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)) return true;
  const QKeyCombination k = e->keyCombination();
  const Qt::KeyboardModifiers m = k.keyboardModifiers() & ~Qt::KeypadModifier;
  return (k.key() == Qt::Key_Z &&
          (m == Qt::ControlModifier || m == (Qt::ControlModifier | Qt::ShiftModifier))) ||
         (k.key() == Qt::Key_Y && m == Qt::ControlModifier);
}

// Swallows the box's claim on the keys (the shortcut override) and the keys themselves, so the
// application's shortcuts get them.
class UndoKeysFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
      if (isUndoOrRedo(static_cast<QKeyEvent*>(event))) {
        event->ignore();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void leaveUndoKeysToTheMenu(QLineEdit* box) { box->installEventFilter(new UndoKeysFilter(box)); }

}  // namespace miboedit::tk
