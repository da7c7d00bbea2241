#pragma once
// Sets the PATH of the test program for one scope (an empty value unsets it) and gives the old
// value back, so that a test decides which programs the editor can find there.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace miboedit::testing {

class ScopedPath {
 public:
  explicit ScopedPath(const QString& value)
      : old_(qgetenv("PATH")), had_(qEnvironmentVariableIsSet("PATH")) {
    if (value.isEmpty())
      qunsetenv("PATH");
    else
      qputenv("PATH", value.toLocal8Bit());
  }
  ~ScopedPath() {
    if (had_)
      qputenv("PATH", old_);
    else
      qunsetenv("PATH");
  }
  ScopedPath(const ScopedPath&) = delete;
  ScopedPath& operator=(const ScopedPath&) = delete;

 private:
  QByteArray old_;
  bool had_;
};

}  // namespace miboedit::testing
