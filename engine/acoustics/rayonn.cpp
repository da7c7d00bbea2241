// Radiated power: every opening of the instrument radiates as a small monopole, whose power is
// rho omega^2 / (pi c) times the square of the volume velocity through it. The velocities come
// from the wave solution by Euler's equation, U = -S dp/dx / (j omega rho): at the outer end of
// every hole chimney, at the open lower end of segment 1 (x = LSEG(1)) and at the mouthpiece
// end of the bore. A closed hole has no velocity at its outer end; an absent hole has no area.

#include "acoustics/rayonn.h"

#include <cmath>
#include "acoustics/flow.h"
#include "precision.h"

namespace vexa {

namespace {

// |U|^2 formed as m^2, m = sqrt(re^2 + im^2) stored in single precision.
double squaredMagnitude(Complex u) {
  const float m = magnitude(u);
  return static_cast<double>(m) * m;
}

// The wavenumbers' losses take pi as 3.14159 (propag); the radiated power was written with pi
// as 3.1416. Each keeps its own value, since each fixes the digits of its results.
constexpr float kPi = 3.1416f;

}  // namespace

void rayonn(float W, int NTROU, const Bore& bore, const Holes& holes, const Waves& waves,
            float RHOA, float RHOC, float& PUIRAY) {
  NTROU = holesInTables(NTROU);
  const int NSEG = topSegment(NTROU);

  PUIRAY = 0.0f;
  const float K0 = static_cast<float>(static_cast<double>(RHOA) * RHOA * W * W /
                                      (kPi * static_cast<double>(RHOC)));

  // Outer ends of the hole chimneys; hole i takes the wavenumber of segment i.
  for (int i = 1; i <= NTROU; ++i) {
    const Complex Y(0.0f, static_cast<float>(holes.STROU(i) / (static_cast<double>(RHOA) * W)));
    const Complex G1 = single(timesJ(wide(waves.KC(i))) - static_cast<double>(holes.CONT(i)));
    const Complex G2 = single(timesJ(wide(waves.KC(i))) + static_cast<double>(holes.CONT(i)));
    const Complex U =
        single(wide(Y) * gradientTerm(wide(waves.AT(i)), wide(waves.BT(i)), wide(G1), wide(G2)));
    PUIRAY = static_cast<float>(PUIRAY + squaredMagnitude(U));
  }

  // Open lower end, x = LSEG(1) of segment 1.
  const Complex Y1(0.0f, static_cast<float>(bore.SSEG(1) / (static_cast<double>(RHOA) * W)));
  const Complex t = single(timesJ(wide(waves.KC(1))) * static_cast<double>(bore.LSEG(1)));
  const double C1 = bore.CONS(1);
  const Complex M1 = single(std::exp(wide(t)) * (C1 * (wide(t) - 1.0) + timesJ(wide(waves.KC(1)))));
  const Complex M2 = single(std::exp(-wide(t)) * (C1 * (wide(t) + 1.0) + timesJ(wide(waves.KC(1)))));
  const Complex Uend =
      single(wide(Y1) * (wide(waves.AS(1)) * wide(M1) - wide(waves.BS(1)) * wide(M2)));

  // Mouthpiece end, x = 0 of segment NSEG: the input flow UIN of the wave solution.
  const Complex Y2 = single(-static_cast<double>(bore.SSEG(NSEG)) /
                            Wide(0.0, static_cast<double>(W) * static_cast<double>(RHOA)));
  const Wide jk = timesJ(wide(waves.KC(NSEG)));
  const double CN = bore.CONS(NSEG);
  const Complex Uin = single(wide(Y2) * gradientTerm(wide(waves.AS(NSEG)), wide(waves.BS(NSEG)), jk - CN, jk + CN));

  PUIRAY = static_cast<float>(K0 * ((squaredMagnitude(Uend) + PUIRAY) + squaredMagnitude(Uin)));
}

}  // namespace vexa
