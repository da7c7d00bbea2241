// Linear acoustics of the air column at one angular frequency. Every bore segment and every
// chimney is a cone carrying two travelling waves of the reduced pressure
// psi = A e^{j KC x} + B e^{-j KC x} = p (1 + CONS x), the spherical-wave form in a cone; x runs
// downwards from a segment's upper end, y inwards from a chimney's outer end, and a chimney
// uses the wavenumber of the segment just below it. A unit wave arrives at the lower end and
// the end condition (CEXT: 0 no pressure, 1 no flow, linear in between) sets its reflection.
// At each junction, from the bottom up, the hole's outer end is terminated (open: no pressure,
// closed: no flow), the pressure is continuous between the segment below, the chimney and the
// segment above, and the volume flow -(S / (j W RHOA)) dp/dx is conserved; the two conditions
// give the amplitudes of the segment above in closed form. At the top, the bore impedance
// PIN / UIN is divided by the mouthpiece coupling EXC1 e^{j EXC2} and the reed's
// j (W MA - KA / W) / S^2 is added in series.
//
// Rounding follows the step structure: t, u, v, E1, 1/E1, E2, 1/E2, P, R, Qh, Pa, M1..M5, G, Zt,
// Zr and Z are rounded to single precision where they are formed, like every output; the end
// reflection, the flow sum Z1, the two sides of the amplitude quotient and the coupling factor
// stay in double inside their formulas.

#include "acoustics/ltrans.h"

#include <cmath>
#include "acoustics/flow.h"
#include "precision.h"

namespace vexa {

void ltrans(int NTROU, const Holes& holes, float CEXT, const Bore& bore, float RHOA, float W,
            float MA, float KA, float EXC1, float EXC2, Waves& waves, float& ZRV, float& ZIM) {
  // Lower end, segment 1: a unit wave arrives at x = LSEG(1).
  {
    const Wide jk = timesJ(wide(waves.KC(1)));
    const double cons = bore.CONS(1);
    const Complex t = single(jk * static_cast<double>(bore.LSEG(1)));
    waves.AS(1) = single(exponential(-wide(t)));
    const Wide Qe = cons * (1.0 + wide(t)) + jk;
    const Wide Rend = 2.0 * static_cast<double>(CEXT) * (1.0 - cons / Qe) - 1.0;
    waves.BS(1) = single(exponential(wide(t)) * Rend);
  }

  // Junction i: hole i between segment i (below) and segment i + 1 (above).
  for (int i = 1; i <= NTROU; ++i) {
    const Wide jkUp = timesJ(wide(waves.KC(i + 1)));
    const Wide jk = timesJ(wide(waves.KC(i)));  // segment i and the chimney of hole i
    const double consUp = bore.CONS(i + 1);
    const double lengthUp = bore.LSEG(i + 1);
    const double sectionUp = bore.SSEG(i + 1);
    const double cont = holes.CONT(i);
    const double chimney = holes.LCORRIGE(i);
    const double holeSection = holes.STROU(i);

    const Complex u = single(jkUp * lengthUp);
    const Complex E1 = single(exponential(wide(u)));
    const Complex E1inv = single(1.0 / wide(E1));
    const Complex v = single(jk * chimney);
    const Complex E2 = single(exponential(wide(v)));
    const Complex E2inv = single(1.0 / wide(E2));

    const Wide p = wide(waves.AS(i)) + wide(waves.BS(i));  // pressure at the junction

    // Chimney: reduced pressure at the bore, termination at the outer end.
    const Complex P = single(p * (1.0 + cont * chimney));
    const Complex R = single(2.0 / (1.0 + cont / jk));
    const Complex Qh = single(static_cast<double>(holes.ETAT(i)) * wide(R) - 1.0);
    const Complex AT = single(wide(P) / (wide(E2) + wide(Qh) * wide(E2inv)));
    waves.AT(i) = AT;
    waves.BT(i) = single(wide(AT) * wide(Qh));

    // Reduced pressure the segment above must have at its lower end.
    const Complex Pa = single(p * (1.0 + consUp * lengthUp));

    // Section times pressure gradient at the junction end of each branch.
    const Complex M1 = single(wide(E1) * (consUp * (wide(u) - 1.0) + jkUp) * sectionUp);
    const Complex M2 = single(wide(E1inv) * (consUp * (wide(u) + 1.0) + jkUp) * sectionUp);
    const Complex M3 = single(wide(E2) * (cont * (wide(v) - 1.0) + jk) * holeSection);
    const Complex M4 = single(wide(E2inv) * (cont * (wide(v) + 1.0) + jk) * holeSection);
    const double cons = bore.CONS(i);
    const Complex M5 = single(static_cast<double>(bore.SSEG(i)) *
                              gradientTerm(wide(waves.AS(i)), wide(waves.BS(i)), jk - cons, jk + cons));
    // Flow the segment above must bring down: into segment i and out through the chimney.
    const Wide Z1 = wide(M5) - wide(M3) * wide(AT) + wide(M4) * wide(waves.BT(i));

    // Pressure continuity and flow conservation at the lower end of segment i + 1.
    const Wide numerator = wide(Pa) * wide(M2) + wide(E1inv) * Z1;
    const Wide denominator = wide(E1) * wide(M2) + wide(E1inv) * wide(M1);
    const Complex AS = single(numerator / denominator);
    waves.AS(i + 1) = AS;
    waves.BS(i + 1) = single(wide(E1) * (wide(Pa) - wide(E1) * wide(AS)));
  }

  // Mouthpiece end, x = 0 of the top segment.
  const int NSEG = topSegment(NTROU);
  const Wide AStop = wide(waves.AS(NSEG));
  const Wide BStop = wide(waves.BS(NSEG));
  const Wide jk = timesJ(wide(waves.KC(NSEG)));
  const double cons = bore.CONS(NSEG);
  const double section = bore.SSEG(NSEG);
  waves.PIN = single(AStop + BStop);
  const Complex G = single(gradientTerm(AStop, BStop, jk - cons, jk + cons));
  const Wide jwr(0.0, static_cast<double>(W) * RHOA);
  waves.UIN = single(0.0 - (section / jwr) * wide(G));
  const Complex Zt = single(wide(waves.PIN) / wide(waves.UIN));

  Complex Z;
  if (std::fabs(EXC1) < kNoCoupling) {
    Z = Zt;
  } else {
    const Wide Zc = static_cast<double>(EXC1) * exponential(Wide(0.0, EXC2));
    const Complex Zr = single(
        Wide(0.0, (static_cast<double>(W) * MA - static_cast<double>(KA) / W) / (section * section)));
    Z = single(wide(Zt) / Zc + wide(Zr));
  }
  ZRV = Z.real();
  ZIM = Z.imag();
}

}  // namespace vexa
