#pragma once

#include "messages.h"
#include "model.h"

namespace vexa {

// Finds the zero crossings of the sampled reactance OR(1..N) over the abscissae AB(1..N): the
// modes of the air column. Fills modes.NZ, WZERO and PZERO; the crossing indices and the two
// remembered signs live in memory for the whole run. Logs the count and one line per crossing.
void zero(int N, const Sweep& sweep, Modes& modes, ZeroMemory& memory, Messages& log);

}  // namespace vexa
