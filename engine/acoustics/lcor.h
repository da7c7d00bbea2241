#pragma once
// Corrected chimney length of every tone hole for the current fingering.

#include "model.h"

namespace vexa {

// Writes holes.LCORRIGE(1..NTROU) from ETAT, D0TROU, DLTROU, HTROU, ICLE, HCLE of the holes and
// D0SEG, DLSEG of the bore.
void lcor(int NTROU, const Bore& bore, Holes& holes);

}  // namespace vexa
