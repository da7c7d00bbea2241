#pragma once

namespace vexa {

// Volume criterion: the radiated power times the emission criterion over the stored energy,
// given in PRAYR and in its copy VOL.
void volume(float PUITOT, float ESTO, float ESTOCA, float PCR, float& PRAYR, float& VOL);

}  // namespace vexa
