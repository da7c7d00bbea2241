#pragma once
// The input impedance over the frequency sweep of one fingering, four frequencies at a time.

#include "model.h"

namespace vexa {

// For every angular frequency W(1..count) of a sweep, the impedance ZRV + j ZIM that propag then
// ltrans give at that frequency, with the same bits; ZIM is stored in ZIM(1..count) and the real
// part of the last point in lastZRV. The wavenumbers, temperatures and hole terms that do not
// depend on the frequency are worked out once per call. `scratch` holds what propag and ltrans
// leave when a point is recomputed by them (rarely: see lanes.h); its contents are unspecified.
// Returns how many points were so recomputed.
int sweepImpedance(const Air& air, int NTROU, float CEXT, const Bore& bore, const Holes& holes,
                    float MA, float KA, float EXC1, float EXC2,
                    const Table<float, kSweepCapacity + 1>& W, int count,
                    Table<float, kSweepCapacity>& ZIM, float& lastZRV, Waves& scratch);

}  // namespace vexa
