#pragma once

#include "messages.h"
#include "model.h"

namespace vexa {

// Power balance of the column at the played resonance OTUBE: wall losses from the input
// resistance ZRVP and the input flow, radiated power (rayonn), their sum PUITOT, the radiated
// and wall-loss shares PCR and PCV, and the equivalent input resistance ZRE.
void pertes(float OTUBE, int NTROU, const Bore& bore, const Holes& holes, const Waves& waves,
            float RHOA, float ZRVP, float RHOC, float& PUITOT, float& ZRE, float& PCR, float& PCV,
            Messages& log);

}  // namespace vexa
