#pragma once
// Message boxes, the input box and the file dialog, with French texts, behind a provider that
// tests replace so that no box ever blocks them.
//
// Windows call messageBox(), inputBox() and FileDialog::showOpen/showSave; these go to the
// current DialogProvider. The default provider shows real modal Qt dialogs (buttons "OK" and
// "Annuler"). A test installs a ScriptedDialogs, which answers from a queue and records every
// request (texts, titles, buttons) so that the test can check what the user would have seen.

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace miboedit::tk {

// OK; OK and "Annuler"; "Oui", "Non" and "Annuler".
enum class Buttons { Ok, OkCancel, YesNoCancel };
enum class Icon { None, Information, Exclamation, Question, Critical };
enum class Answer { Ok, Cancel, Yes, No };

struct MessageRequest {
  QString text;
  QString title;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
};

struct InputRequest {
  QString prompt;
  QString title;
  QString defaultText;
};

struct FileRequest {
  enum class Mode { Open, Save };
  Mode mode = Mode::Open;
  QString title;
  QString initialFolder;
  QString fileName;    // initial file name (may be a pattern such as "*.dat")
  QString defaultExt;  // without the dot
  QString filter;      // "description|pattern|description|pattern"
};

class DialogProvider {
 public:
  virtual ~DialogProvider() = default;
  virtual Answer message(QWidget* parent, const MessageRequest& request) = 0;
  // nullopt when the user cancels.
  virtual std::optional<QString> input(QWidget* parent, const InputRequest& request) = 0;
  // The chosen file's full name, or nullopt when the user cancels.
  virtual std::optional<QString> file(QWidget* parent, const FileRequest& request) = 0;
};

// The provider in use; nullptr restores the real dialogs. The caller keeps ownership.
void setDialogProvider(DialogProvider* provider);
DialogProvider& dialogProvider();

// Title used when a box is given none.
inline const char* const kDefaultTitle = "MiboEdit";

// A message box; Answer::Ok for the OK button, Answer::Yes and Answer::No for "Oui" and "Non",
// Answer::Cancel for "Annuler" or closing the box.
Answer messageBox(QWidget* parent, const QString& text, Buttons buttons = Buttons::Ok,
                  Icon icon = Icon::None, const QString& title = QString());

// An input box; a cancelled box gives an empty text (as the editor's handlers expect).
QString inputBox(QWidget* parent, const QString& prompt, const QString& title = QString(),
                 const QString& defaultText = QString());

// The file dialog of the editor (dialMibo): its settings and its file name persist from one use
// to the next. showOpen/showSave return false when the user cancels, and then change nothing;
// otherwise fileName holds the chosen full name.
class FileDialog {
 public:
  QString defaultExt;
  QString title;
  QString fileName;
  QString filter;
  QString initialFolder;

  bool showOpen(QWidget* parent);
  bool showSave(QWidget* parent);

 private:
  bool show(QWidget* parent, FileRequest::Mode mode);
};

// Qt's filter text for a "description|pattern|..." filter; patterns match either case.
QString qtFilter(const QString& filter);

// A provider for tests: answers come from queues; requests are recorded. A box with only an OK
// button is answered OK when its queue is empty; any other request whose queue is empty is
// recorded as unexpected and answered with Cancel / nullopt.
class ScriptedDialogs : public DialogProvider {
 public:
  std::deque<Answer> messageAnswers;
  std::deque<std::optional<QString>> inputAnswers;
  std::deque<std::optional<QString>> fileAnswers;

  std::vector<MessageRequest> messages;
  std::vector<InputRequest> inputs;
  std::vector<FileRequest> files;
  QStringList unexpected;  // requests that found no scripted answer

  Answer message(QWidget* parent, const MessageRequest& request) override;
  std::optional<QString> input(QWidget* parent, const InputRequest& request) override;
  std::optional<QString> file(QWidget* parent, const FileRequest& request) override;
};

}  // namespace miboedit::tk
