#pragma once
// The instrument file "mibo25.dat": 44 items in a fixed order, comment lines at fixed places
// and groups of values in free format. Reading fills the model and builds the echo that the
// results file starts with; any departure from the layout, any value the engine's tables cannot
// hold and any value that would leave a formula undefined is reported in French with the file,
// the line and the item.

#include <istream>
#include <string>

#include "model.h"

namespace vexa {

// The name under which the engine reads its instrument, in its current folder.
inline constexpr const char* kInstrumentFile = "mibo25.dat";

struct ReadOutcome {
  bool ok = false;
  std::string message;  // one console line, starting with a blank, when !ok
  std::string echo;     // the echo of the file for "mibo25.out", line by line
};

// Reads items 1 to 44 into a cleared model. The model's counts are those of the file
// (no exit segment appended yet). Line ends may be LF or CRLF.
[[nodiscard]] ReadOutcome readInstrument(std::istream& in, const std::string& fileName, Model& m);

}  // namespace vexa
