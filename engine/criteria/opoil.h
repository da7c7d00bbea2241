#pragma once

#include "model.h"

namespace vexa {

// Pressure profile along the bore at the played resonance (NPTS points per segment, from the
// mouthpiece segment down to segment 1; at most kProfileCapacity points are stored), the
// acoustic energy stored in the whole column, and the magnitudes of the input flow and pressure.
void opoil(int NTROU, const Bore& bore, const Waves& waves, int NPTS, Profile& profile, float PATM,
           float GAMMA, float& DEBIT, float& PEMB, float& ESTO);

}  // namespace vexa
