// Freedom of playing. The resonances are the zeros of Im Z, with
//   Z = Zt / CM + i (omega MA - KA / omega) / S1^2,   CM = EXC1 e^{i EXC2},   S1 = SSEG(NSEG),
// Zt = PIN / UIN the input impedance of the bore. Five small changes of the controls move Im Z:
// relative changes LIB1 of the reed mass, LIB2 of its stiffness, LIB3 and LIB4 of the modulus of
// CM, and a change LIB5 CLOUT of the length of the mouthpiece segment. For the last one, the
// mouthpiece segment is seen as a phase length theta = KC LSEG ending on the reflection R met at
// its lower end (junction with segment n = NTROU and hole n), so that its normalised input
// impedance is (e^{-i theta} + R e^{i theta}) / (e^{-i theta} - R e^{i theta}), whose derivative
// in theta is ZD. The changes add in quadrature and, divided by OTUBE times the slope of Im Z at
// the first mode found, give the relative frequency change SLIB; it carries the sign of that
// slope.
//
// With no hole, the mouthpiece segment is segment 1 itself and R is read from its own two waves
// at its lower end. A term that cannot be formed (zero EXC1, zero input flow, a singular
// reflection) is left out with a warning; without a usable slope SLIB is 0.

#include "criteria/librte.h"

#include <cmath>
#include "precision.h"

namespace vexa {

void librte(float MA, float KA, float EXC1, float EXC2, float CLOUT, float OTUBE,
            const Modes& modes, int NTROU, const Bore& bore, const Holes& holes, const Waves& waves,
            const CriteriaParameters& crit, float RHOA, float& SLIB, Messages& log) {
  const int n = holesInTables(NTROU);
  const int NSEG = topSegment(NTROU);
  const double S1 = bore.SSEG(NSEG);

  // Reflection at the lower end of the mouthpiece segment.
  const Complex E3 =
      single(std::exp(timesJ(wide(waves.KC(NSEG))) * static_cast<double>(bore.LSEG(NSEG))));
  Complex PT, V;
  if (n >= 1) {
    PT = single(wide(waves.AS(n)) + wide(waves.BS(n)));
    const Complex E1 =
        single(std::exp(timesJ(wide(waves.KC(n))) * static_cast<double>(holes.LCORRIGE(n))));
    const Complex W = single(wide(E1) * wide(waves.AT(n)) - wide(waves.BT(n)) / wide(E1));
    V = single((wide(waves.AS(n)) - wide(waves.BS(n))) * (bore.SSEG(n) / S1) -
               (holes.STROU(n) / S1) * wide(W));
  } else {
    PT = single(wide(waves.AS(1)) * wide(E3) + wide(waves.BS(1)) / wide(E3));
    V = single(wide(waves.AS(1)) * wide(E3) - wide(waves.BS(1)) / wide(E3));
  }
  const Complex R = single((wide(PT) - wide(V)) / (wide(PT) + wide(V)));

  const Complex CM = single(static_cast<double>(EXC1) * std::exp(Wide(0.0, EXC2)));
  const Complex X = single(Wide(1.0, 0.0) / wide(E3) - wide(E3) * wide(R));
  const Complex ZD = single(timesJ(4.0 * wide(R)) / (wide(X) * wide(X)));

  const float cm2 = static_cast<float>(std::norm(wide(CM)));
  const bool noCoupling = cm2 == 0.0f;
  const bool noFlow = waves.UIN == Complex(0.0f, 0.0f);
  // Im(z / CM), the quotient formed as z conj(CM) / |CM|^2.
  auto overCM = [&](Complex z) { return (wide(z) * std::conj(wide(CM))).imag() / cm2; };

  const bool couplingUsed = crit.LIB3 != 0.0f || crit.LIB4 != 0.0f;
  if (noCoupling && (couplingUsed || crit.LIB5 != 0.0f))
    log.add(MessageKind::FreedomWithoutCoupling);
  if (noFlow && couplingUsed && !noCoupling)
    log.add(MessageKind::FreedomWithoutInputFlow);

  float t[5] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  if (crit.LIB1 != 0.0f)
    t[0] = static_cast<float>(OTUBE * static_cast<double>(crit.LIB1) * MA / (S1 * S1));
  if (crit.LIB2 != 0.0f)
    t[1] = static_cast<float>(KA * static_cast<double>(crit.LIB2) / (OTUBE * S1 * S1));
  if (!noCoupling && !noFlow && couplingUsed) {
    const Complex ZT = single(wide(waves.PIN) / wide(waves.UIN));
    const double imZTCM = overCM(ZT);
    t[2] = static_cast<float>(crit.LIB3 * imZTCM);
    t[3] = static_cast<float>(crit.LIB4 * imZTCM);
  }
  if (!noCoupling && crit.LIB5 != 0.0f) {
    t[4] =
        static_cast<float>(static_cast<double>(crit.LIB5) * CLOUT * OTUBE * RHOA / S1 * overCM(ZD));
  }

  bool undefinedTerm = false;
  double sum = 0.0;
  for (float& term : t) {
    if (!std::isfinite(term)) {
      term = 0.0f;
      undefinedTerm = true;
    }
    sum += static_cast<double>(term) * term;
  }
  if (undefinedTerm) log.add(MessageKind::FreedomUndefinedTerm);
  const float spread = static_cast<float>(std::sqrt(sum));

  const double slope = modes.NZ >= 1 ? static_cast<double>(OTUBE) * modes.PZERO(1) : 0.0;
  if (slope == 0.0 || !std::isfinite(slope)) {
    if (spread != 0.0f) log.add(MessageKind::FreedomWithoutSlope);
    SLIB = 0.0f;
    return;
  }
  SLIB = static_cast<float>(spread / slope);
}

}  // namespace vexa
