#include "table.h"

#include <gtest/gtest.h>

namespace vexa {

TEST(Table, IsOneBasedWithItsFullCapacity) {
  Table<float, 3> t;
  t(1) = 1.0f;
  t(3) = 3.0f;
  EXPECT_EQ(t(1), 1.0f);
  EXPECT_EQ(t(2), 0.0f);
  EXPECT_EQ(t(3), 3.0f);
}

TEST(TableDeathTest, RefusesIndicesOutsideTheTable) {
  Table<int, 3> t;
  EXPECT_DEATH(t(0) = 1, "hors de la table");
  EXPECT_DEATH(t(4) = 1, "hors de la table");
  Table2<int, 2, 3> u;
  EXPECT_DEATH(u(1, 4) = 1, "hors de la table");
  EXPECT_DEATH(u(3, 1) = 1, "hors de la table");
}

TEST(Table, ClearingRoutinesStopAtTheCountAndTheCapacity) {
  Table<float, 4> r;
  r.fill(7.0f);
  razo(2, r);
  EXPECT_EQ(r(2), 0.0f);
  EXPECT_EQ(r(3), 7.0f);
  razo(-1, r);
  EXPECT_EQ(r(3), 7.0f);
  razo(99, r);
  EXPECT_EQ(r(4), 0.0f);

  Table<std::complex<float>, 2> c;
  c.fill({1.0f, 2.0f});
  razoc(2, c);
  EXPECT_EQ(c(2), std::complex<float>(0.0f, 0.0f));

  Table<int, 2> i;
  i.fill(5);
  razoi(1, i);
  EXPECT_EQ(i(1), 0);
  EXPECT_EQ(i(2), 5);
}

}  // namespace vexa
