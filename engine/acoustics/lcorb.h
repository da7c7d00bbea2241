#pragma once
// End correction of the open lower end of the bore.

namespace vexa {

// DLBOUT = 0.7 x the radius DLSEG1 / 2 of the lower end, scaled by (1 - CEXT). LSEG1 is part
// of the call and not read.
void lcorb(float LSEG1, float CEXT, float DLSEG1, float& DLBOUT);

}  // namespace vexa
