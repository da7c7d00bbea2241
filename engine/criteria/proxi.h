#pragma once

#include "messages.h"
#include "model.h"

namespace vexa {

// Picks, among the modes WZERO(1..NZ), the one nearest the target angular frequency (an exact
// tie goes to the upper mode) and gives its deviation from the target in cents and as a plain
// fraction. Logs a warning when the target is not strictly inside the span of the modes.
void proxi(float target, const Modes& modes, int& IMODE, float& CENTS, float& SJUS, float& OTUBE,
           Messages& log);

}  // namespace vexa
