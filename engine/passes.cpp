#include "passes.h"

namespace vexa {

bool prepare(Model&, std::string&) { return true; }

void resonancePass(Model&, int, ResultFiles&, std::ostream&) {}

void criteriaPass(Model&, int, ResultFiles&, std::ostream&) {}

}  // namespace vexa
