// Modes of the air column from the sampled reactance: every change of sign of ZIM along the
// sweep is a resonance. The sign of the last nonzero sample is carried through samples that are
// exactly zero (and from one call to the next), so a run of zero samples between a positive and
// a negative one is a single crossing. Each crossing is placed where the straight line through
// the two samples around it meets zero, and the slope of that line is kept with it.

#include "criteria/zero.h"

namespace vexa {

namespace {

// The sign rule: +1 or -1 by the sign of v; a zero sample leaves the remembered sign alone.
void applySign(float v, int& sign) {
  if (v > 0.0f) sign = 1;
  if (v < 0.0f) sign = -1;
}

}  // namespace

void zero(int N, const Sweep& sweep, Modes& modes, ZeroMemory& memory, Messages& log) {
  const auto& AB = sweep.AB;
  const auto& OR = sweep.OR;
  auto& WZERO = modes.WZERO;
  auto& PZERO = modes.PZERO;
  auto& IRESU = memory.IRESU;

  for (int k = 1; k <= kModeCapacity; ++k) WZERO(k) = 0.0f;

  if (N > kSweepCapacity) N = kSweepCapacity;
  int found = 0;  // every crossing of the sweep; only the first kModeCapacity are kept
  if (N >= 1) {
    applySign(OR(1), memory.previousSign);
    for (int i = 1; i <= N; ++i) {
      applySign(OR(i), memory.currentSign);
      if (memory.currentSign * memory.previousSign <= 0) {
        ++found;
        // The crossing lies between samples i - 1 and i; index 0 only while no nonzero
        // sample has been seen in the run.
        if (found <= kModeCapacity) IRESU(found) = i - 1;
      }
      memory.previousSign = memory.currentSign;
    }
  }
  const int NZ = found < kModeCapacity ? found : kModeCapacity;
  modes.NZ = NZ;

  log.add(MessageKind::CrossingCount, NZ);
  if (found > kModeCapacity) log.add(MessageKind::TooManyCrossings, found);

  for (int k = 1; k <= NZ; ++k) {
    const int i = IRESU(k);
    if (i == 0) break;
    const double a0 = AB(i), a1 = AB(i + 1);
    const double o0 = OR(i), o1 = OR(i + 1);
    WZERO(k) = static_cast<float>((a0 * o1 - a1 * o0) / (o1 - o0));
    PZERO(k) = static_cast<float>((o1 - o0) / (a1 - a0));
    log.add(MessageKind::Crossing, i, AB(i), AB(i + 1), OR(i), OR(i + 1));
  }
}

}  // namespace vexa
