#pragma once
// Complex wavenumber of every bore segment at one angular frequency.

#include "model.h"

namespace vexa {

// Writes waves.KC(1..NTROU + 1) at angular frequency W from ETA, RHOA, GAMMA, TEMP1, TEMP2 of
// air and LSEG, CSEG, D0SEG, DLSEG of the bore. Re KC is the phase constant, Im KC <= 0 the
// attenuation (waves e^{+j KC x} and e^{-j KC x}).
void propag(const Air& air, float W, int NTROU, const Bore& bore, Waves& waves);

}  // namespace vexa
