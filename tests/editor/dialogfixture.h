#pragma once
// Fixture of the dialog tests: a main window on its own document, with the segment, hole and
// fingering windows connected as the program connects them, in a scratch current directory.

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/testfiles.h"
#include "frmdoigtes.h"
#include "frmmibo.h"
#include "frmtroncon.h"
#include "frmtrou.h"
#include "uitest.h"

namespace miboedit::testing {

class DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    previous_ = QDir::currentPath();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("miboedit-" + std::string(info->test_suite_name()) + "-" + info->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    QDir::setCurrent(QString::fromStdString(dir_.string()));
    doc_ = std::make_unique<Document>();
    main_ = std::make_unique<frmMibo>(*doc_);
    frmMibo& m = *main_;
    m.hooks.afficherTroncon = [&m] { frmTroncon::afficher(m); };
    m.hooks.afficherTrou = [&m] { frmTrou::afficher(m); };
    m.hooks.tableDesDoigtes = [&m] { frmDoigtes::afficher(m); };
  }
  void TearDown() override {
    main_.reset();  // its dialogs with it
    QDir::setCurrent(previous_);
    std::filesystem::remove_all(dir_);
    UiTest::TearDown();
  }

  // Loads examples/<name> (copied into the scratch folder) into the main window.
  void ouvrirExemple(const std::string& name) {
    const auto copy = dir_ / name;
    std::filesystem::copy_file(sourceDir() / "examples" / name, copy,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(main_->ouvrirFichier(QString::fromStdString(copy.string())));
  }

  // The dialog or window of a kind that is open, or nullptr; windows closed by their buttons
  // are deleted first.
  template <class W>
  W* ouvert() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return main_->findChild<W*>(QString(), Qt::FindDirectChildrenOnly);
  }

  // The bore outline as (position, diameter) corners from the open end, as the main window
  // draws it.
  static std::vector<std::pair<float, float>> outline(Document d) {
    computePositions(d);
    std::vector<std::pair<float, float>> pts;
    for (int i = 1; i <= d.NTROU + 1; ++i) {
      pts.emplace_back(d.P(i), d.DLSEG(i));
      pts.emplace_back(d.P(i + 1), d.D0SEG(i));
    }
    return pts;
  }

  // Every label of `window` (wrapped captions included) shows its text whole in its place.
  static void expectTextsWhole(QWidget* window) {
    for (QLabel* l : window->findChildren<QLabel*>()) {
      if (!l->isVisibleTo(window) || l->text().isEmpty()) continue;
      const QFontMetrics fm(l->font());
      if (l->wordWrap()) {
        EXPECT_LE(l->heightForWidth(l->width()), l->height()) << l->text().toStdString();
        for (const QString& word : l->text().split(' ', Qt::SkipEmptyParts))
          EXPECT_LE(fm.horizontalAdvance(word), l->width()) << word.toStdString();
      } else {
        EXPECT_LE(fm.horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
      }
    }
    for (QPushButton* b : window->findChildren<QPushButton*>())
      EXPECT_LE(QFontMetrics(b->font()).horizontalAdvance(b->text()) + 6, b->width())
          << b->text().toStdString();
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
      EXPECT_LE(QFontMetrics(g->font()).horizontalAdvance(g->title()), g->width())
          << g->title().toStdString();
  }

  std::filesystem::path dir_;
  QString previous_;
  std::unique_ptr<Document> doc_;
  std::unique_ptr<frmMibo> main_;
};

// Where a screenshot of a window goes: /tmp/miboedit-<name>.png.
inline QString screenshotPath(const std::string& name) {
  return QString::fromStdString(
      (std::filesystem::temp_directory_path() / ("miboedit-" + name + ".png")).string());
}

}  // namespace miboedit::testing
