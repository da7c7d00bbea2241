#pragma once
// Helpers of the tuner's tests: a scratch folder, the examples, detuned copies of them, and the
// built engine run over all fingerings of a file.

#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "design.h"
#include "output.h"

namespace accord::testing {

class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/miboaccord-test-XXXXXX";
    path_ = mkdtemp(pattern);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string example(const std::string& name) {
  return std::string(MIBO_SOURCE_DIR) + "/examples/" + name + ".dat";
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A copy of `instrument` with every hole that has a size moved by up to 3 mm either way and
// every hole diameter scaled by up to 8 % either way, from a fixed seed; false with the message
// when it cannot be written.
inline bool detune(const std::string& instrument, const std::string& copy, unsigned seed, std::string& message) {
  Instrument original;
  if (!original.load(instrument, message)) return false;
  const Limits limits;
  DesignSpace space(original, tuningVariables(original, TuningChoice{}, limits), limits);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> move(-3.0, 3.0), scale(-0.08, 0.08);
  std::vector<double> x, feasible(static_cast<std::size_t>(space.size()));
  for (const Variable& v : space.variables()) {
    const double D0 = original.asRead().holes.D0TROU(v.index) * 1e3;
    x.push_back(v.kind == VariableKind::Position ? move(rng) : D0 * scale(rng));
  }
  if (!space.project(x.data(), feasible.data())) {
    message = "the detuned design breaks a constraint";
    return false;
  }
  Design d;
  space.designAt(feasible.data(), d);
  return writeDesign(space, d, false, copy, message);
}

// CENTS of every fingering, as the built engine writes them in "justess.out" (two decimals)
// after computing all fingerings of `instrument`; empty when the engine fails.
inline std::vector<double> engineCents(const std::string& instrument) {
  char pattern[] = "/tmp/miboaccord-vexa4-XXXXXX";
  const std::filesystem::path folder = mkdtemp(pattern);
  std::filesystem::copy_file(instrument, folder / "mibo25.dat");
  const std::string command =
      "cd '" + folder.string() + "' && printf '0\\n\\n' | '" + std::string(VEXA4_PATH) + "' > /dev/null 2>&1";
  std::vector<double> cents;
  const int status = std::system(command.c_str());
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    std::istringstream lines(readText((folder / "justess.out").string()));
    int fingering = 0;
    double measured = 0.0, computed = 0.0;
    while (lines >> fingering >> measured >> computed) cents.push_back(computed);
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
  return cents;
}

}  // namespace accord::testing
