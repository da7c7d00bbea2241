#pragma once
// Four angular frequencies side by side: packs of four doubles on which the wave solution of
// the frequency sweep runs lane by lane, with the same operations, in the same order and with
// the same roundings as the one-frequency routines, so that every stored value comes out with
// the same bits.
//
// Two operations of the one-frequency routines go through library calls whose exact results the
// packs must reproduce:
//  - complex division, which the compiler's runtime does by Smith's method, first scaling the
//    operands when they are very large or very small. For operands of moderate size the scaling
//    changes nothing and the quotient is the plain Smith quotient, computed here the same way;
//    any lane with operands outside that size is flagged.
//  - the complex exponential rounded to single precision, e^x cos y and e^x sin y from the
//    library's exp, sin and cos (each within one unit in the last place of double precision).
//    Here e^x, sin y and cos y come from polynomials with a proven relative error below 2^-47;
//    the single-precision rounding of a product is taken only when every value within the
//    combined error bound rounds to the same single, which then is the library's single too.
//    Lanes where it is not certain (about one in a million) are flagged.
// A flagged lane is recomputed by the one-frequency routines, so the packs only ever give the
// bits those give.
//
// The packs are made for AVX2: every function here is compiled for it and always inlined, so
// it may only be called from a function compiled for AVX2 too, on a processor that has it (the
// sweep checks once). Each unit that includes this header gets its own copies.

#include <cstdint>

// The packs are internal to the engine; passing them by value between its inline functions
// never crosses a library boundary.
#pragma GCC diagnostic ignored "-Wpsabi"

#define MIBO_LANES [[gnu::target("avx2"), gnu::always_inline]] static inline

namespace vexa::lanes {

constexpr int kLanes = 4;
typedef double Pack __attribute__((vector_size(32)));
using Mask = decltype(Pack{} < Pack{});  // all ones in a true lane
typedef float SinglePack __attribute__((vector_size(16)));

struct ComplexPack {
  Pack re, im;
};

MIBO_LANES Pack splat(double x) { return Pack{x, x, x, x}; }

MIBO_LANES Pack magnitudeOf(Pack x) {
  return reinterpret_cast<Pack>(reinterpret_cast<Mask>(x) & (Mask{} + INT64_MAX));
}

MIBO_LANES Pack select(Mask m, Pack a, Pack b) { return m ? a : b; }

MIBO_LANES bool anyLane(Mask m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

// Rounded to single precision, as a store into a float does, and widened back.
MIBO_LANES Pack single(Pack x) {
  return __builtin_convertvector(__builtin_convertvector(x, SinglePack), Pack);
}
MIBO_LANES ComplexPack single(const ComplexPack& z) { return {single(z.re), single(z.im)}; }

// The compiler's own complex product: (ac - bd) + j (ad + bc).
MIBO_LANES ComplexPack operator*(const ComplexPack& a, const ComplexPack& b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
MIBO_LANES ComplexPack operator*(const ComplexPack& a, Pack s) { return {a.re * s, a.im * s}; }
MIBO_LANES ComplexPack operator*(Pack s, const ComplexPack& a) { return {s * a.re, s * a.im}; }
MIBO_LANES ComplexPack operator+(const ComplexPack& a, const ComplexPack& b) {
  return {a.re + b.re, a.im + b.im};
}
MIBO_LANES ComplexPack operator-(const ComplexPack& a, const ComplexPack& b) {
  return {a.re - b.re, a.im - b.im};
}
MIBO_LANES ComplexPack timesJ(const ComplexPack& z) { return {-z.im, z.re}; }

// Bounds of the operands for which the runtime's complex division is the plain Smith quotient:
// a divisor whose larger part lies in [2^-50, 2^300], numerator parts of at most 2^300 that are
// either zero or at least 2^-300, and a ratio of the divisor's parts that is zero or at least
// the power 2^-600. No intermediate of the quotient then leaves the normal range, so the
// runtime's scalings by powers of two change nothing.
constexpr double kDivisorLow = 0x1p-50;
constexpr double kPartHigh = 0x1p300;
constexpr double kPartLow = 0x1p-300;
constexpr double kRatioLow = 0x1p-600;

MIBO_LANES Mask partInRange(Pack x) {
  const Pack m = magnitudeOf(x);
  return (m <= kPartHigh) & ((m >= kPartLow) | (x == 0.0));
}

// Whether c + jd is a divisor the runtime's division takes without scaling: both parts numbers,
// the larger in [2^-50, 2^300].
MIBO_LANES Mask plainDivisor(const ComplexPack& d) {
  const Pack mc = magnitudeOf(d.re), me = magnitudeOf(d.im);
  return ((mc >= kDivisorLow) | (me >= kDivisorLow)) & (mc <= kPartHigh) & (me <= kPartHigh);
}

// (a + jb) / (c + jd) by Smith's method, scaling by the larger part of the divisor.
// When the numerator is a real constant of moderate size, realNumerator skips its checks.
template <bool realNumerator = false>
MIBO_LANES ComplexPack divide(const ComplexPack& n, const ComplexPack& d, Mask& flagged) {
  const Pack a = n.re, b = n.im, c = d.re, e = d.im;
  const Pack mc = magnitudeOf(c), me = magnitudeOf(e);
  const Mask imagLarger = mc < me;
  const Pack p = select(imagLarger, c, e);  // the smaller part
  const Pack q = select(imagLarger, e, c);  // the larger part
  const Pack ratio = p / q;
  const Pack denom = p * ratio + q;
  const Pack x = (select(imagLarger, a, b) * ratio + select(imagLarger, b, a)) / denom;
  const Pack y = select(imagLarger, b * ratio - a, b - a * ratio) / denom;

  const Pack mq = select(imagLarger, me, mc);
  const Pack mr = magnitudeOf(ratio);
  Mask ok = (mq >= kDivisorLow) & (mq <= kPartHigh) & ((mr >= kRatioLow) | (ratio == 0.0));
  if constexpr (!realNumerator) ok &= partInRange(a) & partInRange(b);
  flagged |= ~ok;
  return {x, y};
}

// e^x, for |x| <= 80 (other lanes are flagged): x = k ln2 + r with |r| <= ln2 / 2, the Taylor
// polynomial of degree 13 in r (truncation below 2^-57, evaluation below 2^-47.5 relative), and
// the exact scaling by 2^k.
MIBO_LANES Pack exponentialOf(Pack x, Mask& flagged) {
  constexpr double kShifter = 0x1.8p52;  // adding it rounds to an integer held in the low bits
  constexpr double kInverseLn2 = 0x1.71547652b82fep+0;
  constexpr double kLn2High = 0x1.62e42feep-1;  // 32 bits: k ln2High is exact for |k| < 2^21
  constexpr double kLn2Low = 0x1.a39ef35793c76p-33;
  flagged |= ~(magnitudeOf(x) <= 80.0);
  x = select(magnitudeOf(x) <= 80.0, x, Pack{});
  const Pack shifted = x * kInverseLn2 + kShifter;
  const Pack k = shifted - kShifter;
  const Mask ki = reinterpret_cast<Mask>(shifted) - reinterpret_cast<Mask>(splat(kShifter));
  const Pack r = (x - k * kLn2High) - k * kLn2Low;
  Pack p = splat(0x1.6124613a86d09p-33);  // 1/13!
  p = p * r + 0x1.1eed8eff8d898p-29;
  p = p * r + 0x1.ae64567f544e4p-26;
  p = p * r + 0x1.27e4fb7789f5cp-22;
  p = p * r + 0x1.71de3a556c734p-19;
  p = p * r + 0x1.a01a01a01a01ap-16;
  p = p * r + 0x1.a01a01a01a01ap-13;
  p = p * r + 0x1.6c16c16c16c17p-10;
  p = p * r + 0x1.1111111111111p-7;
  p = p * r + 0x1.5555555555555p-5;
  p = p * r + 0x1.5555555555555p-3;
  p = p * r + 0.5;
  p = p * r + 1.0;
  p = p * r + 1.0;
  const Pack scale = reinterpret_cast<Pack>((ki + 1023) << 52);
  return p * scale;
}

// sin y and cos y, for |y| <= 8192 (other lanes are flagged): y = n pi/2 + r with the three-part
// pi/2 of Cody and Waite (n pi1 and n pi2 exact), Taylor polynomials of degree 15 and 16 on
// |r| <= pi/4, then the quadrant n mod 4. A reduced argument closer to 0 than 2^-30 while n is
// not 0 is flagged, so that the reduction error stays far below the bound.
MIBO_LANES void sineAndCosineOf(Pack y, Pack& s, Pack& c, Mask& flagged) {
  constexpr double kShifter = 0x1.8p52;
  constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
  constexpr double kPi1 = 0x1.921fb544p+0;
  constexpr double kPi2 = 0x1.0b4611a6p-34;
  constexpr double kPi3 = 0x1.3198a2e037073p-69;
  const Mask inDomain = magnitudeOf(y) <= 8192.0;
  y = select(inDomain, y, Pack{});
  const Pack shifted = y * kTwoOverPi + kShifter;
  const Pack n = shifted - kShifter;
  const Mask quadrant = reinterpret_cast<Mask>(shifted) - reinterpret_cast<Mask>(splat(kShifter));
  const Pack r = ((y - n * kPi1) - n * kPi2) - n * kPi3;
  flagged |= ~inDomain | ((magnitudeOf(r) < 0x1p-30) & (n != 0.0));

  const Pack r2 = r * r;
  Pack ps = splat(-0x1.ae7f3e733b81fp-41);  // -1/15!
  ps = ps * r2 + 0x1.6124613a86d09p-33;
  ps = ps * r2 - 0x1.ae64567f544e4p-26;
  ps = ps * r2 + 0x1.71de3a556c734p-19;
  ps = ps * r2 - 0x1.a01a01a01a01ap-13;
  ps = ps * r2 + 0x1.1111111111111p-7;
  ps = ps * r2 - 0x1.5555555555555p-3;
  const Pack sinR = r + r * (r2 * ps);
  Pack pc = splat(0x1.ae7f3e733b81fp-45);  // 1/16!
  pc = pc * r2 - 0x1.93974a8c07c9dp-37;
  pc = pc * r2 + 0x1.1eed8eff8d898p-29;
  pc = pc * r2 - 0x1.27e4fb7789f5cp-22;
  pc = pc * r2 + 0x1.a01a01a01a01ap-16;
  pc = pc * r2 - 0x1.6c16c16c16c17p-10;
  pc = pc * r2 + 0x1.5555555555555p-5;
  pc = pc * r2 - 0.5;
  const Pack cosR = 1.0 + r2 * pc;

  const Mask odd = (quadrant & 1) != 0;
  const Mask sign = Mask{} + INT64_MIN;
  const Mask flipSin = (quadrant & 2) != 0;
  const Mask flipCos = ((quadrant + 1) & 2) != 0;
  s = reinterpret_cast<Pack>(reinterpret_cast<Mask>(select(odd, cosR, sinR)) ^ (flipSin & sign));
  s = select(y == 0.0, y, s);  // sin of a signed zero is that zero
  c = reinterpret_cast<Pack>(reinterpret_cast<Mask>(select(odd, sinR, cosR)) ^ (flipCos & sign));
}

// The single-precision rounding of a value known within +-bound: certain when both ends of the
// interval round to the same single.
MIBO_LANES Pack certainSingle(Pack value, Pack bound, Mask& flagged) {
  const Pack low = single(value - bound), high = single(value + bound);
  flagged |= low != high;
  return single(value);
}

// Relative bound of the difference between e^x cos y (or sin y) formed here and formed from the
// library: 2^-47 for each polynomial, one unit in the last place for each library function and
// a rounding for each product, with room to spare.
constexpr double kExponentialBound = 0x1p-45;

// e^{x + jy} unrounded; its parts lie within kExponentialBound of the library's.
MIBO_LANES ComplexPack unroundedExponential(const ComplexPack& z, Mask& flagged) {
  const Pack m = exponentialOf(z.re, flagged);
  Pack s, c;
  sineAndCosineOf(z.im, s, c, flagged);
  return {m * c, m * s};
}

// e^{x + jy} rounded to single precision, with the bits the library's exp, cos and sin give.
MIBO_LANES ComplexPack singleExponential(const ComplexPack& z, Mask& flagged) {
  const ComplexPack e = unroundedExponential(z, flagged);
  return {certainSingle(e.re, magnitudeOf(e.re) * kExponentialBound, flagged),
          certainSingle(e.im, magnitudeOf(e.im) * kExponentialBound, flagged)};
}

}  // namespace vexa::lanes
