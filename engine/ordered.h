#pragma once
// Fingerings computed on several threads and handed over in their order.

#include <functional>

#include "passes.h"

namespace vexa {

// Computes fingerings first..last and hands each record to `report`, on the calling thread, in
// increasing order, as soon as it and every fingering before it are done. With threads > 1, the
// other threads compute on their own copies of the model, every thread taking the next
// fingering not yet taken. The records are exactly those of one thread computing the fingerings
// in order: the only state the passes carry from one fingering to the next, the signs the mode
// search remembers, is followed in order here, and a fingering whose result depends on it is
// computed again with the right signs.
void computeInOrder(Model& m, int first, int last, int threads,
                    const std::function<void(const FingeringRecord&)>& report);

}  // namespace vexa
