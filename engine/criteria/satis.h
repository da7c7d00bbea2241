#pragma once

#include "model.h"

namespace vexa {

// Global satisfaction: the five criteria of the note mapped onto scores by fixed curves and
// averaged with the weights SAT1 .. SAT5. VREF and EREF are the references of the volume and
// emission curves (the driver passes 500 and 10).
void satis(float SJUS, float STIM, float VOL, float EMI, float SLIB, const CriteriaParameters& crit,
           float VREF, float EREF, float& SCRIT);

}  // namespace vexa
