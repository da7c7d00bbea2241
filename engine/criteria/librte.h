#pragma once

#include "messages.h"
#include "model.h"

namespace vexa {

// Freedom of playing: how far the player can bend the played resonance OTUBE with the controls
// of the excitation (reed mass, reed stiffness, coupling, mouthpiece length), as the relative
// frequency change the five weighted controls LIB1 .. LIB5 produce together.
void librte(float MA, float KA, float EXC1, float EXC2, float CLOUT, float OTUBE,
            const Modes& modes, int NTROU, const Bore& bore, const Holes& holes, const Waves& waves,
            const CriteriaParameters& crit, float RHOA, float& SLIB, Messages& log);

}  // namespace vexa
