#pragma once
// Complex arithmetic of the engine: a formula is carried in double precision (Wide) and every
// value it stores is rounded to single precision (single).

#include <cmath>
#include <complex>

#include "model.h"

namespace vexa {

using Wide = std::complex<double>;

inline Wide wide(Complex z) { return {z.real(), z.imag()}; }

// Rounds to the stored single-precision complex.
inline Complex single(const Wide& z) { return {static_cast<float>(z.real()), static_cast<float>(z.imag())}; }

inline Wide timesJ(const Wide& z) { return {-z.imag(), z.real()}; }

// e^z = e^{Re z} (cos Im z + j sin Im z).
inline Wide exponential(const Wide& z) {
  const double m = std::exp(z.real());
  return {m * std::cos(z.imag()), m * std::sin(z.imag())};
}

// |z| = sqrt(re^2 + im^2), stored in single precision.
inline float magnitude(Complex z) {
  const double re = z.real(), im = z.imag();
  return static_cast<float>(std::sqrt(re * re + im * im));
}

}  // namespace vexa
