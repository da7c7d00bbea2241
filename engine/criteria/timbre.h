#pragma once

#include "messages.h"
#include "model.h"

namespace vexa {

// Timbre criterion: the mean relative distance between the harmonics 2 OTUBE .. 10 OTUBE that
// lie within the mode list and the modes nearest them, the fundamental counting as exact.
void timbre(float OTUBE, const Modes& modes, float& STIM, Messages& log);

}  // namespace vexa
