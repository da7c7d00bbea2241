#pragma once

#include <ostream>

namespace vexa {

// Emission criterion ESTOCA = (EMI1 - OTUBE / Q) / EMI2, never negative: when the bandwidth
// OTUBE / Q of the played resonance exceeds the threshold EMI1 the note cannot speak, ESTOCA is
// 0 and a warning goes to the console and to the results file. EMI receives a copy.
void emiss(float Q, float OTUBE, float EMI1, float EMI2, float& ESTOCA, float& EMI,
           std::ostream& console, std::ostream& results);

}  // namespace vexa
