// The sweep of one fingering, four angular frequencies at a time. Each lane follows propag then
// ltrans step by step, with the same formulas in the same order and a rounding to single
// precision wherever they store a value, so it gives the same bits (see lanes.h for the two
// library operations it reproduces, and for the lanes it hands back to propag and ltrans).
// What does not depend on the frequency is worked out once: the temperature and loss terms of
// every segment, and for every junction its lengths, sections, tapers and scale factors.
//
// Only ZIM of each point and ZRV of the last one leave: the amplitudes of the sweep are never
// kept, the model being evaluated again at the played resonance.

#include "acoustics/sweep.h"

#include <cmath>

#include "acoustics/lanes.h"
#include "acoustics/ltrans.h"
#include "acoustics/propag.h"
#include "precision.h"

namespace vexa {

namespace {

using lanes::ComplexPack;
using lanes::kLanes;
using lanes::Mask;
using lanes::Pack;
using lanes::splat;

// Junction i: hole i between segment i (below) and segment i + 1 (above).
struct Junction {
  double consUp, lengthUp, sectionUp;  // segment i + 1
  double cons, section;                // segment i
  double cont, chimney, holeSection, closed;
  double chimneyScale;                 // 1 + CONT LCORRIGE: reduced pressure of the chimney
  double segmentScale;                 // 1 + CONS(i + 1) LSEG(i + 1): of the segment above
};

MIBO_LANES ComplexPack packOf(double re, double im) { return {splat(re), splat(im)}; }

MIBO_LANES ComplexPack wavenumbers(const SegmentPropagation& s, Pack W, Pack scale) {
  Pack re, im;
  wavenumber<Pack>(s, W, scale, re, im);
  return lanes::single(ComplexPack{re, im});
}

// The product e R of an unrounded exponential and a double complex, rounded to single
// precision when certain.
MIBO_LANES ComplexPack singleProduct(const ComplexPack& e, const ComplexPack& R, Mask& flagged) {
  using lanes::magnitudeOf;
  const ComplexPack p = e * R;
  const Pack boundRe = (magnitudeOf(e.re * R.re) + magnitudeOf(e.im * R.im)) * lanes::kExponentialBound;
  const Pack boundIm = (magnitudeOf(e.re * R.im) + magnitudeOf(e.im * R.re)) * lanes::kExponentialBound;
  return {lanes::certainSingle(p.re, boundRe, flagged), lanes::certainSingle(p.im, boundIm, flagged)};
}

// The sweep four points at a time.
[[gnu::target("avx2")]] int sweepInPacks(const Air& air, int NTROU, float CEXT, const Bore& bore,
                                         const Holes& holes, float MA, float KA, float EXC1, float EXC2,
                                         const Table<float, kSweepCapacity + 1>& W, int count,
                                         Table<float, kSweepCapacity>& ZIM, float& lastZRV,
                                         Waves& scratch) {
  using lanes::divide;
  using lanes::single;
  using lanes::timesJ;
  int recomputed = 0;
  const int n = holesInTables(NTROU);
  const int NSEG = n + 1;

  PropagationTerms terms;
  propagationTerms(air, n, bore, terms);
  Table<Junction, kHoleCapacity> junctions;
  for (int i = 1; i <= n; ++i) {
    Junction& J = junctions(i);
    J.consUp = bore.CONS(i + 1);
    J.lengthUp = bore.LSEG(i + 1);
    J.sectionUp = bore.SSEG(i + 1);
    J.cons = bore.CONS(i);
    J.section = bore.SSEG(i);
    J.cont = holes.CONT(i);
    J.chimney = holes.LCORRIGE(i);
    J.holeSection = holes.STROU(i);
    J.closed = holes.ETAT(i);
    J.chimneyScale = 1.0 + J.cont * J.chimney;
    J.segmentScale = 1.0 + J.consUp * J.lengthUp;
  }
  const double cons1 = bore.CONS(1), length1 = bore.LSEG(1);
  const double consTop = bore.CONS(NSEG), sectionTop = bore.SSEG(NSEG);
  const double reflectionScale = 2.0 * static_cast<double>(CEXT);
  const bool coupled = !(std::fabs(EXC1) < kNoCoupling);
  Wide Zc(0.0, 0.0);
  if (coupled) Zc = static_cast<double>(EXC1) * exponential(Wide(0.0, EXC2));
  const ComplexPack coupling = packOf(Zc.real(), Zc.imag());

  for (int first = 1; first <= count; first += kLanes) {
    // The last block repeats its last frequency in the lanes beyond the sweep.
    float w[kLanes], reed[kLanes];
    for (int k = 0; k < kLanes; ++k) {
      w[k] = W(first + k <= count ? first + k : count);
      // The reed's series reactance, j (W MA - KA / W) / S^2, stored in single precision.
      reed[k] = static_cast<float>((static_cast<double>(w[k]) * MA - static_cast<double>(KA) / w[k]) /
                                   (sectionTop * sectionTop));
    }
    const Pack omega = {w[0], w[1], w[2], w[3]};
    const Pack scale = {lossScale(w[0], air.RHOA), lossScale(w[1], air.RHOA),
                        lossScale(w[2], air.RHOA), lossScale(w[3], air.RHOA)};
    Mask flagged{};

    // Lower end, segment 1: a unit wave arrives at x = LSEG(1).
    ComplexPack KC = wavenumbers(terms(1), omega, scale);
    ComplexPack AS, BS;
    {
      const ComplexPack jk = timesJ(KC);
      const ComplexPack t = single(jk * splat(length1));
      AS = lanes::singleExponential({-t.re, -t.im}, flagged);
      const ComplexPack Qe = {cons1 * (1.0 + t.re) + jk.re, cons1 * t.im + jk.im};
      const ComplexPack q = divide<true>(packOf(cons1, 0.0), Qe, flagged);
      const ComplexPack Rend = {reflectionScale * (1.0 - q.re) - 1.0, reflectionScale * -q.im};
      BS = singleProduct(lanes::unroundedExponential(t, flagged), Rend, flagged);
    }

    for (int i = 1; i <= n; ++i) {
      const Junction& J = junctions(i);
      const ComplexPack KCup = wavenumbers(terms(i + 1), omega, scale);
      const ComplexPack jkUp = timesJ(KCup);
      const ComplexPack jk = timesJ(KC);  // segment i and the chimney of hole i

      const ComplexPack u = single(jkUp * splat(J.lengthUp));
      const ComplexPack E1 = lanes::singleExponential(u, flagged);
      const ComplexPack E1inv = single(divide<true>(packOf(1.0, 0.0), E1, flagged));
      const ComplexPack v = single(jk * splat(J.chimney));
      const ComplexPack E2 = lanes::singleExponential(v, flagged);
      const ComplexPack E2inv = single(divide<true>(packOf(1.0, 0.0), E2, flagged));

      const ComplexPack p = AS + BS;  // pressure at the junction

      // Chimney: reduced pressure at the bore, termination at the outer end.
      const ComplexPack P = single(p * splat(J.chimneyScale));
      // R = 2 / (1 + CONT / (j KC)). A cylindrical chimney (CONT = 0) has 0 / (j KC) = +-0 and then
      // exactly 2 / (1 +- 0j) = 2 + 0j, whatever the divisor, as long as the division takes it.
      ComplexPack R;
      if (J.cont == 0.0) {
        R = packOf(2.0, 0.0);
        flagged |= ~lanes::plainDivisor(jk);
      } else {
        const ComplexPack q = divide<true>(packOf(J.cont, 0.0), jk, flagged);
        R = single(divide<true>(packOf(2.0, 0.0), {1.0 + q.re, q.im}, flagged));
      }
      const ComplexPack Qh = single(ComplexPack{J.closed * R.re - 1.0, J.closed * R.im});
      const ComplexPack AT = single(divide(P, E2 + Qh * E2inv, flagged));
      const ComplexPack BT = single(AT * Qh);

      // Reduced pressure the segment above must have at its lower end.
      const ComplexPack Pa = single(p * splat(J.segmentScale));

      // Section times pressure gradient at the junction end of each branch.
      const Pack consUp = splat(J.consUp), cont = splat(J.cont);
      const ComplexPack M1 = single(E1 * ComplexPack{consUp * (u.re - 1.0) + jkUp.re, consUp * u.im + jkUp.im} *
                                    splat(J.sectionUp));
      const ComplexPack M2 = single(E1inv * ComplexPack{consUp * (u.re + 1.0) + jkUp.re, consUp * u.im + jkUp.im} *
                                    splat(J.sectionUp));
      const ComplexPack M3 =
          single(E2 * ComplexPack{cont * (v.re - 1.0) + jk.re, cont * v.im + jk.im} * splat(J.holeSection));
      const ComplexPack M4 =
          single(E2inv * ComplexPack{cont * (v.re + 1.0) + jk.re, cont * v.im + jk.im} * splat(J.holeSection));
      const ComplexPack M5 = single(splat(J.section) * (AS * ComplexPack{jk.re - J.cons, jk.im} -
                                                        BS * ComplexPack{jk.re + J.cons, jk.im}));
      // Flow the segment above must bring down: into segment i and out through the chimney.
      const ComplexPack Z1 = M5 - M3 * AT + M4 * BT;

      // Pressure continuity and flow conservation at the lower end of segment i + 1.
      const ComplexPack numerator = Pa * M2 + E1inv * Z1;
      const ComplexPack denominator = E1 * M2 + E1inv * M1;
      AS = single(divide(numerator, denominator, flagged));
      BS = single(E1 * (Pa - E1 * AS));
      KC = KCup;
    }

    // Mouthpiece end, x = 0 of the top segment.
    const ComplexPack jk = timesJ(KC);
    const ComplexPack PIN = single(AS + BS);
    const ComplexPack G = single(AS * ComplexPack{jk.re - consTop, jk.im} - BS * ComplexPack{jk.re + consTop, jk.im});
    const ComplexPack sectionOverJwr =
        divide<true>(packOf(sectionTop, 0.0), {Pack{}, omega * static_cast<double>(air.RHOA)}, flagged);
    const ComplexPack flow = sectionOverJwr * G;
    const ComplexPack UIN = single(ComplexPack{0.0 - flow.re, -flow.im});
    const ComplexPack Zt = single(divide(PIN, UIN, flagged));
    ComplexPack Z = Zt;
    if (coupled) {
      const ComplexPack ratio = divide(Zt, coupling, flagged);
      const Pack Zr = {reed[0], reed[1], reed[2], reed[3]};
      Z = single(ComplexPack{ratio.re + 0.0, ratio.im + Zr});
    }
    flagged |= ~((lanes::magnitudeOf(Z.re) <= 3.5e38) & (lanes::magnitudeOf(Z.im) <= 3.5e38));

    for (int k = 0; k < kLanes && first + k <= count; ++k) {
      float ZRV = static_cast<float>(Z.re[k]), zim = static_cast<float>(Z.im[k]);
      if (flagged[k]) {
        // A point the packs cannot vouch for: propag and ltrans themselves.
        ++recomputed;
        propag(air, w[k], n, bore, scratch);
        ltrans(n, holes, CEXT, bore, air.RHOA, w[k], MA, KA, EXC1, EXC2, scratch, ZRV, zim);
      }
      ZIM(first + k) = zim;
      if (first + k == count) lastZRV = ZRV;
    }
  }
  return recomputed;
}

}  // namespace

int sweepImpedance(const Air& air, int NTROU, float CEXT, const Bore& bore, const Holes& holes,
                   float MA, float KA, float EXC1, float EXC2,
                   const Table<float, kSweepCapacity + 1>& W, int count,
                   Table<float, kSweepCapacity>& ZIM, float& lastZRV, Waves& scratch) {
  if (count <= 0) return 0;
  static const bool packs = __builtin_cpu_supports("avx2");
  if (packs) return sweepInPacks(air, NTROU, CEXT, bore, holes, MA, KA, EXC1, EXC2, W, count, ZIM, lastZRV, scratch);
  // Without AVX2, point by point.
  for (int j = 1; j <= count; ++j) {
    float ZRV = 0.0f;
    propag(air, W(j), NTROU, bore, scratch);
    ltrans(NTROU, holes, CEXT, bore, air.RHOA, W(j), MA, KA, EXC1, EXC2, scratch, ZRV, ZIM(j));
    lastZRV = ZRV;
  }
  return count;
}

}  // namespace vexa
