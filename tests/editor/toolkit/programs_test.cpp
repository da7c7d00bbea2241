/*
 * Checks `locateProgram` and `companionFolders`. Each test gets a temporary tree of four folders:
 * a start folder, one for the editor, and two placed on PATH through `ScopedPath`. In each case,
 * the folders hold a file or a folder named `vexa4`. The test compares the path found with the
 * list of candidates searched: the given folders first, then PATH. A PATH folder that was already
 * searched appears once, and an unset PATH adds nothing.
 */
#include "programs.h"

#include <QCoreApplication>
#include <QDir>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scopedpath.h"
#include "uitest.h"

namespace miboedit::tk {
namespace {

namespace fs = std::filesystem;
using testing::ScopedPath;
using testing::UiTest;

// Four folders: the start folder, the editor's folder and two folders of the PATH.
class LocateProgram : public UiTest {
 protected:
  // The root is named after the running test and removed first, so no test sees files left over
  // from another test or an earlier run.
  void SetUp() override {
    UiTest::SetUp();
    root_ = fs::temp_directory_path() /
            ("miboedit-programs-" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    for (const char* f : {"start", "beside", "path1", "path2"}) fs::create_directories(root_ / f);
  }
  void TearDown() override {
    fs::remove_all(root_);
    UiTest::TearDown();
  }
  QString folder(const std::string& f) const {
    return QString::fromStdString((root_ / f).string());
  }
  // This is the full name the search is expected to try in folder `f`.
  QString candidate(const std::string& f) const { return QDir(folder(f)).filePath("vexa4"); }

  fs::path root_;
};

enum class Kind { Executable, NotExecutable, Folder };

struct Case {
  const char* what;
  std::map<std::string, Kind> present;  // folder -> what lies there under the program's name
  const char* found;                    // folder of the program found, "" for none
};

TEST_F(LocateProgram, StartFolderThenBesideTheEditorThenThePath) {
  const std::vector<Case> cases = {
      {"the start folder comes first",
       {{"start", Kind::Executable}, {"beside", Kind::Executable}, {"path1", Kind::Executable}},
       "start"},
      {"beside the editor when the start folder has none",
       {{"beside", Kind::Executable}, {"path1", Kind::Executable}},
       "beside"},
      {"the first folder of the PATH that has it", {{"path2", Kind::Executable}}, "path2"},
      {"a file in the start folder is taken even when it cannot be run",
       {{"start", Kind::NotExecutable}, {"path1", Kind::Executable}},
       "start"},
      {"on the PATH a file that cannot be run is passed over",
       {{"path1", Kind::NotExecutable}, {"path2", Kind::Executable}},
       "path2"},
      {"a folder of that name is no program",
       {{"start", Kind::Folder},
        {"beside", Kind::Folder},
        {"path1", Kind::Folder},
        {"path2", Kind::Executable}},
       "path2"},
      {"nowhere", {{"path1", Kind::NotExecutable}}, ""},
  };
  // The search order, used both to clear the folders and to build the expected list of places
  // searched.
  const std::vector<std::string> order = {"start", "beside", "path1", "path2"};
  // Empty entries of the PATH mean the current folder to a shell; they are skipped here.
  const ScopedPath path(QStringLiteral(":%1::%2:").arg(folder("path1"), folder("path2")));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears whatever the previous case left under the program's name, file or folder.
    for (const std::string& f : order) fs::remove_all(root_ / f / "vexa4");
    for (const auto& [f, kind] : c.present) {
      const fs::path p = root_ / f / "vexa4";
      if (kind == Kind::Folder) {
        fs::create_directory(p);
        continue;
      }
      std::ofstream(p) << "#!/bin/sh\n";
      // `replace` sets exactly these bits: rwx for the owner on an executable, read/write only
      // otherwise.
      fs::permissions(p,
                      kind == Kind::Executable ? fs::perms::owner_all
                                               : fs::perms::owner_read | fs::perms::owner_write,
                      fs::perm_options::replace);
    }
    // The given folders, start then beside, are tried before PATH.
    const ProgramLocation where = locateProgram("vexa4", {folder("start"), folder("beside")});
    const std::string found = c.found;
    // When nothing is found, the path is a null `QString`.
    EXPECT_EQ(where.path, found.empty() ? QString() : candidate(found));
    // Every place up to the one found, in order, and nothing else (no relative name from the
    // empty PATH entries).
    QStringList expected;
    // When nothing is found there is no break, so all four places are expected in the list.
    for (const std::string& f : order) {
      expected << candidate(f);
      if (f == found) break;
    }
    EXPECT_EQ(where.searched, expected);
  }
}

TEST_F(LocateProgram, APathFolderAlreadySearchedIsListedOnce) {
  // The start folder also appears on PATH, ahead of path1.
  const ScopedPath path(folder("start") + QDir::listSeparator() + folder("path1"));
  const ProgramLocation where = locateProgram("vexa4", {folder("start")});
  EXPECT_TRUE(where.path.isEmpty());
  // The start folder is listed once, even though it is both a given folder and a PATH entry.
  EXPECT_EQ(where.searched, (QStringList{candidate("start"), candidate("path1")}));
}

TEST_F(LocateProgram, WithoutAPathOnlyTheFoldersAreSearched) {
  const ScopedPath path{QString()};  // no PATH at all
  const ProgramLocation where = locateProgram("vexa4", {folder("start"), folder("beside")});
  // With PATH unset, only the two given folders are tried.
  EXPECT_TRUE(where.path.isEmpty());
  EXPECT_EQ(where.searched, (QStringList{candidate("start"), candidate("beside")}));
}

TEST_F(LocateProgram, CompanionFoldersAreTheStartFolderThenTheEditorsOwn) {
  const QString own = QCoreApplication::applicationDirPath();
  // The start folder comes first, then the application's own folder.
  EXPECT_EQ(companionFolders(folder("start")), (QStringList{folder("start"), own}));
  // Started from its own folder (with or without a final separator), that folder counts once.
  EXPECT_EQ(companionFolders(own), QStringList{own});
  // With a final separator, the folder is kept as written and still matches the application's own
  // folder.
  EXPECT_EQ(companionFolders(own + '/'), QStringList{own + '/'});
}

}  // namespace
}  // namespace miboedit::tk
