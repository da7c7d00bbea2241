// Fuzz target of the editor's document: an instrument file loaded by chargerFichier and, when it
// loads, saved by enregistrerFusion over a second file. Every file lies in a private folder,
// which is the current directory while a merge runs, since the merge writes "mibotmp.dat" there
// (libFuzzer itself keeps its own current directory for the corpus paths it was given).
//
// Besides the sanitizers, the target checks the promises of the two commands:
// - a failed load leaves the document as it was (here: the empty document);
// - a save either writes its whole target or fails with a message and writes nothing;
// - a file the editor wrote loads again with the same counts and numbers, and saving it again
//   writes the same bytes (after one round for texts that a save normalises).

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fichier.h"
#include "filecalls.h"
#include "listreader.h"

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_document: %s: %s\n", what, detail.c_str());
  std::abort();
}

const fs::path& privateFolder() {
  static const fs::path folder = [] {
    char pattern[] = "/tmp/miboedit-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) fault("setup", "no private folder");
    return fs::path(pattern);
  }();
  return folder;
}

// Runs one merge with the private folder as the current directory. libFuzzer's unit-timeout
// alarm interrupts system calls (its handler does not restart them), so the target's own calls
// are taken again when interrupted, as the save's are.
miboedit::Outcome mergeInPrivateFolder(miboedit::Document& doc) {
  using miboedit::retryInterrupted;
  std::error_code ec;
  const fs::path previous =
      retryInterrupted(ec, [](std::error_code& e) { return fs::current_path(e); });
  if (ec) fault("setup", "no current directory: " + ec.message());
  retryInterrupted(ec, [](std::error_code& e) { fs::current_path(privateFolder(), e); });
  if (ec) fault("setup", "cannot enter the private folder: " + ec.message());
  miboedit::Outcome o = miboedit::enregistrerFusion(doc);
  const bool leftBehind = retryInterrupted(
      ec, [](std::error_code& e) { return fs::exists(miboedit::kTemporaryFile, e); });
  retryInterrupted(ec, [&](std::error_code& e) { fs::current_path(previous, e); });
  if (ec) fault("setup", "cannot go back to " + previous.string() + ": " + ec.message());
  if (leftBehind) fault("save", "mibotmp.dat left behind");
  return o;
}

void writeBytes(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string bytesOf(const fs::path& path) {
  std::string bytes;
  if (!miboedit::readFileBytes(path.string(), bytes)) fault("read back", path.string());
  return bytes;
}

void expectSameNumbers(const miboedit::Document& a, const miboedit::Document& b) {
  if (a.NTROU != b.NTROU || a.NTESS != b.NTESS || a.NTESSG != b.NTESSG || a.NTESSB != b.NTESSB)
    fault("reload of a saved file", "counts differ");
  const int n = a.NTROU;
  for (int i = 1; i <= n + 1; ++i)
    if (a.D0SEG(i) != b.D0SEG(i) || a.DLSEG(i) != b.DLSEG(i) || a.CSEG(i) != b.CSEG(i) ||
        a.LSEG(i) != b.LSEG(i))
      fault("reload of a saved file", "segment " + std::to_string(i) + " differs");
  for (int j = 1; j <= n; ++j)
    if (a.D0TROU(j) != b.D0TROU(j) || a.DLTROU(j) != b.DLTROU(j) || a.HTROU(j) != b.HTROU(j) ||
        a.ICLE(j) != b.ICLE(j) || a.HCLE(j) != b.HCLE(j))
      fault("reload of a saved file", "hole " + std::to_string(j) + " differs");
  for (int i = 1; i <= a.NTESS; ++i)
    for (int j = 1; j <= n; ++j)
      if (a.IDOIGT(i, j) != b.IDOIGT(i, j))
        fault("reload of a saved file", "fingering state differs");
}

miboedit::Document document;
miboedit::Document reloaded;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path source = privateFolder() / "source.dat";
  const fs::path target = privateFolder() / "cible.dat";
  const fs::path again = privateFolder() / "cible2.dat";
  writeBytes(source, data, size);
  document = miboedit::Document{};
  miboedit::Outcome load = miboedit::chargerFichier(document, source.string());
  if (!load.ok) {
    if (load.message.empty()) fault("load", "failure without a message");
    if (!document.fichierSource.empty() || document.NTROU != 0 || document.NTESS != 0)
      fault("load", "a failed load changed the document");
    return 0;
  }
  document.fichierCible = target.string();
  miboedit::Outcome save = mergeInPrivateFolder(document);
  if (!save.ok) {
    // A source that loads by items but not by lines (a fingering row over two lines) is refused
    // by the merge, with a message and without a target.
    if (save.message.empty()) fault("save", "failure without a message");
    std::error_code ec;
    if (miboedit::retryInterrupted(ec, [&](std::error_code& e) { return fs::exists(target, e); }))
      fault("save", "a failed save wrote its target");
    return 0;
  }

  // The merged file is the editor's own: it loads with every count and number that was saved.
  reloaded = miboedit::Document{};
  load = miboedit::chargerFichier(reloaded, target.string());
  if (!load.ok) fault("reload of a saved file", load.message);
  expectSameNumbers(document, reloaded);

  // Saving it again changes nothing, once texts have been through one save (a text is cut at a
  // comma and trimmed when read): the third save writes the bytes of the second.
  reloaded.fichierCible = again.string();
  if (const auto o2 = mergeInPrivateFolder(reloaded); !o2.ok)
    fault("second save", "refused: " + o2.message);
  if (bytesOf(target) != bytesOf(again)) {
    miboedit::Document third;
    if (!miboedit::chargerFichier(third, again.string()).ok) fault("third load", "refused");
    third.fichierCible = target.string();
    if (!mergeInPrivateFolder(third).ok) fault("third save", "refused");
    if (bytesOf(target) != bytesOf(again)) fault("third save", "the bytes still change");
  }
  std::error_code ec;
  fs::remove(target, ec);
  fs::remove(again, ec);
  return 0;
}
