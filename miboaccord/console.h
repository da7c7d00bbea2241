#pragma once
// What miboaccord tells the user: results on standard output, messages and the progress of the
// search on standard error. On a terminal the progress line is rewritten in place; otherwise it
// becomes plain lines, at most one every two seconds and one at each change of stage. For a
// program that follows the search (the editor), "PROGRES evaluations budget worst rms seconds
// stage" lines, five a second, and always one with the figures the search ended on.

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include "search.h"

namespace accord {

class Console {
 public:
  Console(std::ostream& out, std::ostream& err, bool terminal, bool machine = false)
      : out_(out), err_(err), terminal_(terminal && !machine), machine_(machine) {}

  std::ostream& out() { return out_; }
  // A message line on standard error, after the progress line is cleared.
  void say(const std::string& line);
  void progress(const Progress& p);
  // Ends the progress line; for a program, gives the last figures if they were held back.
  void settle();

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool terminal_;
  bool machine_;  // progress as "PROGRES" lines, five a second
  bool lineOpen_ = false;
  std::string lastStage_;
  std::optional<Progress> held_;  // the newest figures not printed yet (for a program)
  std::chrono::steady_clock::time_point last_{};

  void machineLine(const Progress& p);
};

// A number with a fixed count of decimals and "." as the separator, as every figure miboaccord
// prints (the engine's files use the same).
std::string fixed(double value, int decimals);
std::string signedFixed(double value, int decimals);
// A count of designs computed, with its noun: singular below two ("1 calcul"), "105 calculs".
std::string designCount(long count);

// Column layout of the tables: text padded on the right to a width in characters (accented
// letters count once), or aligned right.
std::string padded(std::string text, std::size_t width);
std::string right(const std::string& text, std::size_t width);

}  // namespace accord
