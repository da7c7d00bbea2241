#pragma once
// The editor's own options, answered on the terminal before any window is made (so that they
// need no display): --help and --version. Everything else on the command line is left to Qt
// (its -platform, -style, ... options) and to the editor (the file to open).

#include <optional>
#include <ostream>

namespace miboedit {

// The exit status when the command line asks for help or for the version, after writing the
// answer to `out`; nullopt when the editor should start.
[[nodiscard]] std::optional<int> answerInformationOptions(int argc, char* argv[],
                                                          std::ostream& out);

}  // namespace miboedit
