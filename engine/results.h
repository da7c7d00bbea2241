#pragma once
// The five result files of a run and the lines written into them.

#include <fstream>
#include <ostream>
#include <string>

#include "model.h"
#include "passes.h"

namespace vexa {

struct ResultFiles {
  std::ofstream out;      // "mibo25.out": echo of the instrument, header, one block per fingering
  std::ofstream zim;      // "zim.out": impedance curve of a single fingering
  std::ofstream press;    // "press.out": pressure profile of a single fingering
  std::ofstream justess;  // "justess.out": intonation list of all fingerings
  std::ofstream pitch;    // " pitch.out": the same with degree and note name
};

// Opens (and empties) the five files in the current folder; false with a French message when one
// cannot be created.
bool openResultFiles(ResultFiles& files, std::string& message);

// The 14 header lines of the results table.
void writeResultsHeader(std::ostream& out);

// The four lines of the result block of one fingering.
void writeResultBlock(std::ostream& out, const NoteName& note, const FingeringResult& r);

// "zim.out" and "press.out" lines: two E12.5 fields separated by two blanks.
void writeCurvePoint(std::ostream& out, float x, float y);

// Everything fingering record shows, in the order the passes produced it: its note line and
// console messages; in "mibo25.out" the warnings that go there and its result block; its
// impedance curve and pressure profile (one-fingering run, KCHOIX >= 1: the model m computed it
// last, and they are its tables sweep and profile) or its intonation lines (all fingerings).
// Keeps its CENTS in CENTSD.
void reportFingering(const FingeringRecord& record, Model& m, ResultFiles& files, std::ostream& console);

// The intonation lines of fingering i, in " pitch.out" and "justess.out".
void writePitchLine(std::ostream& out, int i, int IDG, const NoteName& note, float JMES, float CENTS);
void writeJustessLine(std::ostream& out, int i, float JMES, float CENTS);

}  // namespace vexa
