#pragma once
// Volume flow from the pressure gradient. In a conical branch carrying the reduced pressure
// psi = A e^{jKx} + B e^{-jKx}, with p = psi / (1 + C x) over the section S (1 + C x)^2, the
// section times the pressure gradient at x = 0 is S (A (jK - C) - B (jK + C)), and Euler's
// equation gives the volume flow U = -S dp/dx / (j W RHOA). ltrans, rayonn and pertes each form
// the factors jK - C and jK + C and the section term with their own roundings; the combination
// of the two waves is this one.

#include "precision.h"

namespace vexa {

// A kMinus - B kPlus, with kMinus = jK - C and kPlus = jK + C as the caller formed them.
inline Wide gradientTerm(const Wide& A, const Wide& B, const Wide& kMinus, const Wide& kPlus) {
  return A * kMinus - B * kPlus;
}

}  // namespace vexa
