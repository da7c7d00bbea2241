#pragma once
// Fixture of the result-view and engine-run tests: a fresh start folder per test, the main
// window on a document whose cheminDepart is that folder, with the result hooks installed, and
// helpers to write result files and to find the windows the commands open.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "document/testfiles.h"
#include "frmmibo.h"
#include "resultviews.h"
#include "uitest.h"

namespace miboedit::testing {

class ResultFolder : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    previous_ = QDir::currentPath();
    dir_ = std::filesystem::temp_directory_path() /
           ("miboedit-views-" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    QDir::setCurrent(QString::fromStdString(dir_.string()));
    main_ = std::make_unique<frmMibo>(doc_);  // its load event takes the current directory
    views_ = &installResultWindows(*main_);
    main_->show();
    main_->activateWindow();
    settle();
  }
  void TearDown() override {
    main_.reset();  // closes and deletes every window it owns
    settle();
    QDir::setCurrent(previous_);
    std::filesystem::remove_all(dir_);
    UiTest::TearDown();
  }

  void write(const std::string& name, const std::string& text) {
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << text;
  }

  // Runs events until `done` holds or `ms` milliseconds have passed.
  static bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
      if (t.elapsed() > ms) return false;
      QTest::qWait(10);
    }
    return true;
  }

  Document doc_;
  std::unique_ptr<frmMibo> main_;
  ResultWindows* views_ = nullptr;
  std::filesystem::path dir_;
  QString previous_;
};

}  // namespace miboedit::testing
