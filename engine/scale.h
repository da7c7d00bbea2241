#pragma once
// The reference scale: the angular frequency of every degree a fingering may be meant to play.

#include "model.h"

namespace vexa {

// Fills WDEG(1..NTESSG) (at most the table's 60 rows; nothing when NTESSG <= 0). Degree
// NTESSB + 1 sounds at FREF hertz; ITEMP = 0 steps by a seventh of a pure fifth, any other
// value by an equal-tempered semitone.
void gamme(float FREF, int ITEMP, int NTESSG, int NTESSB, DegreeReals& WDEG);

}  // namespace vexa
