#include "boxes.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace miboedit::tk {

namespace {

QString titleOr(const QString& title) { return title.isEmpty() ? QString(kDefaultTitle) : title; }

class QtDialogs : public DialogProvider {
 public:
  Answer message(QWidget* parent, const MessageRequest& r) override {
    QMessageBox box(parent);
    box.setWindowTitle(titleOr(r.title));
    box.setText(r.text);
    switch (r.icon) {
      case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
      case Icon::Information: box.setIcon(QMessageBox::Information); break;
      case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
      case Icon::Question: box.setIcon(QMessageBox::Question); break;
      case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    if (r.buttons == Buttons::YesNoCancel) {
      QPushButton* yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
      QPushButton* no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
      QPushButton* cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
      box.setDefaultButton(yes);
      box.setEscapeButton(cancel);
      box.exec();
      if (box.clickedButton() == yes) return Answer::Yes;
      if (box.clickedButton() == no) return Answer::No;
      return Answer::Cancel;
    }
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    QPushButton* cancel = nullptr;
    if (r.buttons == Buttons::OkCancel)
      cancel = box.addButton(QStringLiteral("Annuler"), QMessageBox::RejectRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? static_cast<QAbstractButton*>(cancel) : ok);
    box.exec();
    return box.clickedButton() == ok ? Answer::Ok : Answer::Cancel;
  }

  std::optional<QString> input(QWidget* parent, const InputRequest& r) override {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(titleOr(r.title));
    dialog.setLabelText(r.prompt);
    dialog.setTextValue(r.defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Annuler"));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
  }

  std::optional<QString> file(QWidget* parent, const FileRequest& r) override {
    QFileDialog dialog(parent, titleOr(r.title), r.initialFolder, qtFilter(r.filter));
    dialog.setAcceptMode(r.mode == FileRequest::Mode::Open ? QFileDialog::AcceptOpen
                                                           : QFileDialog::AcceptSave);
    dialog.setFileMode(r.mode == FileRequest::Mode::Open ? QFileDialog::ExistingFile
                                                         : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(r.defaultExt);
    dialog.setLabelText(QFileDialog::Accept, r.mode == FileRequest::Mode::Open
                                                 ? QStringLiteral("Ouvrir")
                                                 : QStringLiteral("Enregistrer"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    if (!r.fileName.isEmpty() && !r.fileName.contains('*') && !r.fileName.contains('?'))
      dialog.selectFile(r.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  }
};

QtDialogs& qtDialogs() {
  static QtDialogs dialogs;
  return dialogs;
}

DialogProvider* current = nullptr;

}  // namespace

void setDialogProvider(DialogProvider* provider) { current = provider; }
DialogProvider& dialogProvider() { return current ? *current : qtDialogs(); }

Answer messageBox(QWidget* parent, const QString& text, Buttons buttons, Icon icon,
                  const QString& title) {
  return dialogProvider().message(parent, {text, titleOr(title), buttons, icon});
}

QString inputBox(QWidget* parent, const QString& prompt, const QString& title,
                 const QString& defaultText) {
  return dialogProvider().input(parent, {prompt, titleOr(title), defaultText}).value_or(QString());
}

bool FileDialog::show(QWidget* parent, FileRequest::Mode mode) {
  FileRequest r{mode, title, initialFolder, fileName, defaultExt, filter};
  std::optional<QString> chosen = dialogProvider().file(parent, r);
  if (!chosen || chosen->isEmpty()) return false;
  fileName = *chosen;
  return true;
}

bool FileDialog::showOpen(QWidget* parent) { return show(parent, FileRequest::Mode::Open); }
bool FileDialog::showSave(QWidget* parent) { return show(parent, FileRequest::Mode::Save); }

QString qtFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString description = parts[i].trimmed();
    const int paren = description.lastIndexOf('(');
    if (paren > 0 && description.endsWith(')')) description = description.left(paren).trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString t = p.trimmed();
      patterns << t;
      if (t.toLower() != t.toUpper() && !patterns.contains(t.toUpper())) patterns << t.toUpper();
    }
    patterns.removeDuplicates();
    out << description + " (" + patterns.join(' ') + ")";
  }
  return out.join(QStringLiteral(";;"));
}

Answer ScriptedDialogs::message(QWidget*, const MessageRequest& r) {
  messages.push_back(r);
  if (messageAnswers.empty()) {
    if (r.buttons == Buttons::Ok) return Answer::Ok;  // a box with one button needs no script
    unexpected << QStringLiteral("message: ") + r.text;
    return Answer::Cancel;
  }
  const Answer a = messageAnswers.front();
  messageAnswers.pop_front();
  return a;
}

std::optional<QString> ScriptedDialogs::input(QWidget*, const InputRequest& r) {
  inputs.push_back(r);
  if (inputAnswers.empty()) {
    unexpected << QStringLiteral("input: ") + r.prompt;
    return std::nullopt;
  }
  const bool answered = inputAnswers.front().has_value();
  const QString text = answered ? *inputAnswers.front() : QString();
  inputAnswers.pop_front();
  if (!answered) return std::nullopt;
  return text;
}

std::optional<QString> ScriptedDialogs::file(QWidget*, const FileRequest& r) {
  files.push_back(r);
  if (fileAnswers.empty()) {
    unexpected << QStringLiteral("file: ") + r.title;
    return std::nullopt;
  }
  const bool answered = fileAnswers.front().has_value();
  const QString text = answered ? *fileAnswers.front() : QString();
  fileAnswers.pop_front();
  if (!answered) return std::nullopt;
  return text;
}

}  // namespace miboedit::tk
