#pragma once

#include <ostream>

#include "model.h"

namespace vexa {

// Picks, among the modes WZERO(1..NZ), the one nearest the target angular frequency (an exact
// tie goes to the upper mode) and gives its deviation from the target in cents and as a plain
// fraction. Warns on the console when the target is not strictly inside the span of the modes.
void proxi(float target, const Modes& modes, int& IMODE, float& CENTS, float& SJUS, float& OTUBE,
           std::ostream& console);

}  // namespace vexa
