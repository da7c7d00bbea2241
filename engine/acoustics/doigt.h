#pragma once
// The state of every hole for one fingering.

#include "model.h"

namespace vexa {

// ETAT(i) = IDOIGT(J, i) as a real for i = 1..NTROU: 1.0 closed, 0.0 open.
void doigt(int J, const FingeringTable& IDOIGT, int NTROU, Holes& holes);

}  // namespace vexa
