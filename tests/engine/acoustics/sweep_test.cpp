// The sweep in packs against propag then ltrans at each frequency, on random air columns: every
// ZIM, and ZRV of the last point, must carry the same bits.
#include "acoustics/sweep.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "acoustics/lcor.h"
#include "acoustics/ltrans.h"
#include "acoustics/perce.h"
#include "acoustics/propag.h"

namespace vexa {
namespace {

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct Column {
  Air air;
  int NTROU = 0;
  float CEXT = 0.0f;
  Bore bore;
  Holes holes;
  float MA = 0.0f, KA = 0.0f, EXC1 = 0.0f, EXC2 = 0.0f;
};

// A random column: cylinders and cones, lossless and lossy segments, real and absent holes,
// cylindrical and conical chimneys, open and closed, every end condition and coupling.
std::unique_ptr<Column> randomColumn(std::mt19937& rng, int holes) {
  auto c = std::make_unique<Column>();
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  auto pick = [&](std::initializer_list<float> values) {
    return *(values.begin() + static_cast<int>(unit(rng) * values.size() * 0.9999f));
  };
  c->air.RHOA = 1.2f;
  c->air.PATM = 101325.0f;
  c->air.GAMMA = 1.4f;
  c->air.ETA = pick({1.84e-5f, 0.0f, 3e-5f});
  c->air.TEMP1 = 20.0f + 15.0f * unit(rng);
  c->air.TEMP2 = 15.0f + 10.0f * unit(rng);
  c->NTROU = holes;
  c->CEXT = pick({0.0f, 0.0f, 1.0f, 0.5f, unit(rng)});
  float d = 0.01f + 0.02f * unit(rng);
  for (int i = holes + 1; i >= 1; --i) {
    Bore& b = c->bore;
    b.D0SEG(i) = d;
    b.DLSEG(i) = unit(rng) < 0.5f ? d : d * (1.0f + 0.2f * unit(rng));
    d = b.DLSEG(i);
    b.CSEG(i) = pick({1.0f, 1.0f, 0.0f, 2.0f, -0.3f});
    b.LSEG(i) = 0.005f + (i == holes + 1 ? 0.4f : 0.06f) * unit(rng);
  }
  for (int j = 1; j <= holes; ++j) {
    Holes& h = c->holes;
    const bool absent = unit(rng) < 0.15f;
    h.D0TROU(j) = absent ? 0.0f : 0.003f + 0.01f * unit(rng);
    h.DLTROU(j) = absent ? 0.0f : unit(rng) < 0.5f ? h.D0TROU(j) : 0.003f + 0.01f * unit(rng);
    h.HTROU(j) = absent ? 0.0f : 0.002f + 0.006f * unit(rng);
    h.ICLE(j) = absent ? 0 : static_cast<int>(unit(rng) * 3.0f);
    h.HCLE(j) = h.ICLE(j) ? 0.002f + 0.004f * unit(rng) : 1.0f;
    h.ETAT(j) = absent || unit(rng) < 0.5f ? 1.0f : 0.0f;
  }
  perce(holes, c->bore, c->holes);
  lcor(holes, c->bore, c->holes);
  c->EXC1 = pick({1.0f, 0.0f, 0.7f + unit(rng)});
  c->EXC2 = pick({0.0f, 0.3f * unit(rng) - 0.15f});
  c->MA = pick({2.4e-7f, 5e-5f, 0.0f});
  c->KA = pick({0.24f, 5e-4f, 0.0f, 30.0f});
  return c;
}

// Returns how many points the packs handed back to propag and ltrans.
int expectSameAsPropagThenLtrans(const Column& c, float WMIN, float WMAX, int count) {
  auto W = std::make_unique<Table<float, kSweepCapacity + 1>>();
  for (int j = 1; j <= count; ++j)
    (*W)(j) = static_cast<float>(WMIN + j * (static_cast<double>(WMAX) - WMIN) / count);
  auto fast = std::make_unique<Table<float, kSweepCapacity>>();
  auto waves = std::make_unique<Waves>();
  float lastZRV = 0.0f;
  const int recomputed = sweepImpedance(c.air, c.NTROU, c.CEXT, c.bore, c.holes, c.MA, c.KA, c.EXC1, c.EXC2, *W, count,
                 *fast, lastZRV, *waves);
  for (int j = 1; j <= count; ++j) {
    float ZRV = 0.0f, ZIM = 0.0f;
    propag(c.air, (*W)(j), c.NTROU, c.bore, *waves);
    ltrans(c.NTROU, c.holes, c.CEXT, c.bore, c.air.RHOA, (*W)(j), c.MA, c.KA, c.EXC1, c.EXC2, *waves, ZRV,
           ZIM);
    EXPECT_TRUE(sameBits((*fast)(j), ZIM)) << "point " << j << " of " << count << ": " << (*fast)(j)
                                           << " for " << ZIM;
    if (j == count) {
      EXPECT_TRUE(sameBits(lastZRV, ZRV)) << lastZRV << " for " << ZRV;
    }
  }
  return recomputed;
}

TEST(Sweep, GivesTheBitsOfPropagThenLtransOnRandomColumns) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int points = 0, recomputed = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const int holes = trial % 7 == 0 ? 0 : static_cast<int>(unit(rng) * 30.0f);
    SCOPED_TRACE("column " + std::to_string(trial) + ", " + std::to_string(holes) + " holes");
    const auto c = randomColumn(rng, holes);
    const float OREF = 600.0f + 9000.0f * unit(rng);
    recomputed += expectSameAsPropagThenLtrans(*c, 0.7f * OREF, 3.2f * OREF, 300);
    points += 300;
    if (HasFailure()) return;
  }
  // The packs themselves give nearly every point.
  EXPECT_LT(recomputed, points / 1000) << recomputed << " of " << points << " points recomputed";
}

TEST(Sweep, PointsBeyondThePacksComeFromPropagAndLtrans) {
  std::mt19937 rng(11);
  // A tube of 200 m puts phases beyond the packs' sine; a bore of 1 micrometre gives flows too
  // small for their division; sweeps of 1, 2, 3 and 5 points fill a last pack partly.
  auto longTube = randomColumn(rng, 3);
  longTube->bore.LSEG(4) = 200.0f;
  perce(3, longTube->bore, longTube->holes);
  EXPECT_GT(expectSameAsPropagThenLtrans(*longTube, 5000.0f, 20000.0f, 300), 0);
  auto thin = randomColumn(rng, 2);
  for (int i = 1; i <= 3; ++i) thin->bore.D0SEG(i) = thin->bore.DLSEG(i) = 1e-6f;
  perce(2, thin->bore, thin->holes);
  EXPECT_GT(expectSameAsPropagThenLtrans(*thin, 1000.0f, 4000.0f, 300), 0);
  for (int count : {1, 2, 3, 5}) expectSameAsPropagThenLtrans(*randomColumn(rng, 4), 1000.0f, 3000.0f, count);
}

}  // namespace
}  // namespace vexa
