#pragma once
// Mass and stiffness of the vibrating element of the mouthpiece.

#include "model.h"

namespace vexa {

// MA and KA at angular frequency W from IACC and EXC3..EXC8 of exc and the air density RHOA;
// sqrt(KA / MA) is the resonance of the element.
void anche(float W, const Excitation& exc, float RHOA, float& MA, float& KA);

}  // namespace vexa
