// The packs' two reproductions of library operations, lane by lane against the library itself:
// every lane they do not flag must carry exactly the library's bits (signed zeros included),
// and they must flag rarely on the values the engine meets. The packs run in small functions
// compiled for AVX2; the tests are skipped on a processor without it.
#include "acoustics/lanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <random>

#include "precision.h"

namespace vexa {
namespace {

using lanes::kLanes;

// Four complex values, one per lane, and the lanes' flags.
struct Four {
  double re[kLanes] = {}, im[kLanes] = {};
  bool flagged[kLanes] = {};
};

MIBO_LANES lanes::ComplexPack packOf(const Four& z) {
  return {lanes::Pack{z.re[0], z.re[1], z.re[2], z.re[3]}, lanes::Pack{z.im[0], z.im[1], z.im[2], z.im[3]}};
}

MIBO_LANES Four fourOf(const lanes::ComplexPack& z, lanes::Mask flagged) {
  Four out;
  for (int k = 0; k < kLanes; ++k) {
    out.re[k] = z.re[k];
    out.im[k] = z.im[k];
    out.flagged[k] = flagged[k] != 0;
  }
  return out;
}

[[gnu::target("avx2")]] Four divideFour(const Four& n, const Four& d) {
  lanes::Mask f{};
  const lanes::ComplexPack q = lanes::divide(packOf(n), packOf(d), f);
  return fourOf(q, f);
}

[[gnu::target("avx2")]] Four singleExponentialFour(const Four& z) {
  lanes::Mask f{};
  const lanes::ComplexPack e = lanes::singleExponential(packOf(z), f);
  return fourOf(e, f);
}

#define SKIP_WITHOUT_AVX2() \
  if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "the packs need AVX2"

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A double of random sign whose magnitude is log-uniform between 2^low and 2^high, or a zero of
// either sign now and then.
double spread(std::mt19937_64& rng, int low, int high) {
  std::uniform_real_distribution<double> exponent(low, high);
  std::uniform_int_distribution<int> pick(0, 19);
  const int choice = pick(rng);
  if (choice == 0) return 0.0;
  if (choice == 1) return -0.0;
  const double m = std::exp2(exponent(rng));
  return choice % 2 ? m : -m;
}

TEST(LaneDivision, UnflaggedLanesGiveTheRuntimeQuotient) {
  SKIP_WITHOUT_AVX2();
  std::mt19937_64 rng(12345);
  struct Range {
    const char* name;
    int low, high;
  } ranges[] = {{"moderate", -40, 40}, {"wide", -700, 700}, {"tiny divisors", -1074, -30}};
  for (const auto& range : ranges) {
    SCOPED_TRACE(range.name);
    long flagged = 0, total = 0;
    for (int trial = 0; trial < 200000; ++trial) {
      Four n, d;
      for (int k = 0; k < kLanes; ++k) {
        n.re[k] = spread(rng, range.low, range.high);
        n.im[k] = spread(rng, range.low, range.high);
        d.re[k] = spread(rng, range.low, range.high);
        d.im[k] = spread(rng, range.low, range.high);
      }
      const Four q = divideFour(n, d);
      for (int k = 0; k < kLanes; ++k) {
        ++total;
        if (q.flagged[k]) {
          ++flagged;
          continue;
        }
        const Wide expected = Wide(n.re[k], n.im[k]) / Wide(d.re[k], d.im[k]);
        ASSERT_TRUE(sameBits(q.re[k], expected.real()) && sameBits(q.im[k], expected.imag()))
            << std::hexfloat << "(" << n.re[k] << ", " << n.im[k] << ") / (" << d.re[k] << ", "
            << d.im[k] << ") gave (" << q.re[k] << ", " << q.im[k] << ") for ("
            << expected.real() << ", " << expected.imag() << ")";
      }
    }
    if (range.low == -40) {
      EXPECT_LT(flagged, total / 4) << "only lanes with a zero divisor or a tiny part are flagged";
    }
  }
}

TEST(LaneDivision, ZeroAndNonFiniteDivisorsAreFlagged) {
  SKIP_WITHOUT_AVX2();
  const double inf = INFINITY, nan = NAN;
  const Four n = {{1.0, 1.0, inf, 1.0}, {2.0, 2.0, 0.0, nan}};
  const Four d = {{0.0, inf, 1.0, 1.0}, {0.0, 1.0, 1.0, 1.0}};
  const Four q = divideFour(n, d);
  for (int k = 0; k < kLanes; ++k) EXPECT_TRUE(q.flagged[k]) << "lane " << k;
}

TEST(LaneExponential, UnflaggedLanesGiveTheLibrarySingle) {
  SKIP_WITHOUT_AVX2();
  std::mt19937_64 rng(2024);
  struct Range {
    const char* name;
    double reMax, imMax;
    long mostFlagged;  // of the million lanes
  } ranges[] = {
      {"sweep values", 2.0, 60.0, 10},
      {"large phases, some beyond the sine's domain", 0.5, 9000.0, 100000},
      {"strong growth and decay, some beyond the exponential's domain", 90.0, 10.0, 120000},
  };
  for (const auto& range : ranges) {
    SCOPED_TRACE(range.name);
    std::uniform_real_distribution<float> re(-static_cast<float>(range.reMax), static_cast<float>(range.reMax));
    std::uniform_real_distribution<float> im(-static_cast<float>(range.imMax), static_cast<float>(range.imMax));
    long flagged = 0, total = 0;
    for (int trial = 0; trial < 250000; ++trial) {
      Four z;
      for (int k = 0; k < kLanes; ++k) {
        z.re[k] = re(rng);
        z.im[k] = im(rng);
      }
      const Four e = singleExponentialFour(z);
      for (int k = 0; k < kLanes; ++k) {
        ++total;
        if (e.flagged[k]) {
          ++flagged;
          continue;
        }
        const Complex expected = single(exponential(Wide(z.re[k], z.im[k])));
        ASSERT_TRUE(sameBits(static_cast<float>(e.re[k]), expected.real()) &&
                    sameBits(static_cast<float>(e.im[k]), expected.imag()))
            << std::hexfloat << "e^(" << z.re[k] << ", " << z.im[k] << ")";
      }
    }
    EXPECT_LE(flagged, range.mostFlagged) << flagged << " of " << total;
  }
}

TEST(LaneExponential, EdgeArgumentsKeepTheLibraryBitsOrAreFlagged) {
  SKIP_WITHOUT_AVX2();
  // Zeros of either sign, phases next to multiples of pi/2, the smallest floats, the domain
  // limits and beyond, and non-finite values.
  const float edges[] = {0.0f,      -0.0f,       1e-45f,      -1e-45f,     1e-30f,     1.5707964f,
                         1.5707963f, 3.1415927f, -3.1415927f, 4.712389f,   6.2831855f, 8191.9995f,
                         8192.0f,   8192.001f,   80.0f,       -80.0f,      80.00001f,  -88.0f,
                         1e30f,     INFINITY,    -INFINITY,   NAN,         355.0f,     -710.0f};
  for (float x : edges) {
    for (float y : edges) {
      const Four z = {{x, x, x, x}, {y, y, y, y}};
      const Four e = singleExponentialFour(z);
      if (e.flagged[0]) continue;
      const Complex expected = single(exponential(Wide(x, y)));
      EXPECT_TRUE(sameBits(static_cast<float>(e.re[0]), expected.real()) &&
                  sameBits(static_cast<float>(e.im[0]), expected.imag()))
          << std::hexfloat << "e^(" << x << ", " << y << ")";
    }
  }
}

}  // namespace
}  // namespace vexa
