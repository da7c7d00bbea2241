#pragma once

#include "messages.h"

namespace vexa {

// Emission criterion ESTOCA = (EMI1 - OTUBE / Q) / EMI2, never negative: when the bandwidth
// OTUBE / Q of the played resonance exceeds the threshold EMI1 the note cannot speak, ESTOCA is
// 0 and a warning is logged, for the console and the results file. EMI receives a copy.
void emiss(float Q, float OTUBE, float EMI1, float EMI2, float& ESTOCA, float& EMI, Messages& log);

}  // namespace vexa
