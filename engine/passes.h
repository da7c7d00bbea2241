#pragma once
// The computation of the fingerings: the preparation done once per run, then for each chosen
// fingering the resonance and intonation pass followed by the criteria pass.

#include <ostream>
#include <string>

#include "model.h"
#include "results.h"

namespace vexa {

// Reference scale and bore cross-sections, on the geometry as it stands after the optional
// exit segment. Returns false with a French message when the data would make a formula undefined
// for some fingering.
bool prepare(Model& m, std::string& message);

// Hole states, corrections, sweep, modes and played resonance of fingering i; the model is left
// evaluated at OTUBE for the criteria pass.
void resonancePass(Model& m, int i, ResultFiles& files, std::ostream& console);

// Pressure profile, losses and criteria of fingering i, and its result lines.
void criteriaPass(Model& m, int i, ResultFiles& files, std::ostream& console);

}  // namespace vexa
