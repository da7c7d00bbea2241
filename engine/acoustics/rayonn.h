#pragma once

#include "model.h"

namespace vexa {

// Acoustic power radiated at angular frequency W by the openings of the air column (the outer
// ends of the hole chimneys, the open lower end and the mouthpiece end), from the wave
// amplitudes of the column at W. Only ratios of the result are meaningful.
void rayonn(float W, int NTROU, const Bore& bore, const Holes& holes, const Waves& waves,
            float RHOA, float RHOC, float& PUIRAY);

}  // namespace vexa
