#pragma once
// The messages a routine logs, read back as the console lines they become.

#include <sstream>
#include <string>

#include "messages.h"

namespace vexa::testing {

struct ConsoleLog : Messages {
  std::string str() const {
    std::ostringstream text;
    writeMessages(*this, text);
    return text.str();
  }
};

}  // namespace vexa::testing
