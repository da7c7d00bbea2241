#pragma once
// Cross-sections and taper coefficients of the bore segments and the tone holes.

#include "model.h"

namespace vexa {

// Reads LSEG, D0SEG, DLSEG (segments 1 to NTROU + 1) and HTROU, D0TROU, DLTROU (holes 1 to
// NTROU); writes SSEG, CONS and STROU, CONT.
void perce(int NTROU, Bore& bore, Holes& holes);

}  // namespace vexa
