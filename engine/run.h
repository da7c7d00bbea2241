#pragma once
// The run sequence of vexa4: one instrument, read from "mibo25.dat" in the current folder, the
// question of which fingering to compute, the passes of each chosen fingering, the final pause.

#include <istream>
#include <ostream>

#include "model.h"

namespace vexa {

// What the run does between reading the instrument and preparing the computation: remembers the
// lengths as read, computes RHOC, sets the sweep and profile sizes and, for a side embouchure
// (IACC < 0), appends the exit segment and its dummy hole.
void completeModel(Model& m);

// Runs the engine in the current folder; returns the exit status (0, or 1 after a French error
// message on the console). The model is owned by the caller and lives for the whole run.
int runEngine(std::istream& keyboard, std::ostream& console, Model& m);

}  // namespace vexa
