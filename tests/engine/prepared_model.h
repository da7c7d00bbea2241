#pragma once
// An instrument read and prepared as the run sequence does before its prompt.

#include <memory>
#include <sstream>
#include <string>

#include "datafile.h"
#include "passes.h"
#include "run.h"

namespace vexa::testing {

// The prepared model, or null with the engine's message when the text is refused.
inline std::unique_ptr<Model> preparedModel(const std::string& text, std::string& message,
                                            const std::string& fileName = "mibo25.dat") {
  auto m = std::make_unique<Model>();
  std::istringstream in(text);
  const ReadOutcome read = readInstrument(in, fileName, *m);
  message = read.message;
  if (!read.ok) return nullptr;
  completeModel(*m);
  if (!prepare(*m, fileName, message)) return nullptr;
  return m;
}

}  // namespace vexa::testing
