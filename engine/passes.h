#pragma once
// The computation of the fingerings: the preparation done once per run, then for each chosen
// fingering the resonance and intonation pass followed by the criteria pass. The passes compute
// into a record and touch nothing outside the model and the record: no file, no console, no
// allocation, so two copies of a model can compute on two threads at once. The run sequence
// writes the console lines and the result files from the records (results.h).

#include <string>

#include "messages.h"
#include "model.h"

namespace vexa {

// Everything one fingering's computation gives: the values of its result block and its console
// lines. Its impedance curve and pressure profile stay in the model that computed it (the tables
// sweep and profile), until the next fingering computed there.
struct FingeringRecord {
  int fingering = 0;
  FingeringResult res;
  Messages messages;  // the console lines after the note line, in order
  int profilePoints = 0;  // NTOT: points of the whole bore, of which the profile keeps the first 1000
  // The remembered signs of the mode search carry from one fingering to the next; they only
  // matter to a fingering whose first sample has no sign (zero, or not a number). signAfter is
  // the sign they hold after this fingering.
  bool firstSampleSignless = false;
  int signAfter = 0;
};

// Reference scale and bore cross-sections, on the geometry as it stands after the optional
// exit segment. Returns false with a French message naming the instrument file when the data
// would make a formula undefined for some fingering.
[[nodiscard]] bool prepare(Model& m, const std::string& fileName, std::string& message);

// Hole states, corrections, sweep, modes and played resonance of fingering i; the model is left
// evaluated at OTUBE for the criteria pass.
void resonancePass(Model& m, int i, FingeringRecord& record);

// Pressure profile, losses and criteria of fingering i, after its resonance pass.
void criteriaPass(Model& m, int i, FingeringRecord& record);

// Both passes of fingering i.
void computeFingering(Model& m, int i, FingeringRecord& record);

}  // namespace vexa
