#include "acoustics/doigt.h"

#include <gtest/gtest.h>

namespace vexa {

TEST(Doigt, CopiesTheRowOfTheFingeringUpToTheLastHole) {
  FingeringTable IDOIGT;
  for (int c = 1; c <= 60; ++c) {
    IDOIGT(2, c) = c % 2;   // the fingering asked for
    IDOIGT(1, c) = 5;       // its neighbours must not leak in
    IDOIGT(3, c) = 7;
  }
  IDOIGT(2, 3) = 2;  // not 0 or 1: kept as it stands
  Holes holes;
  holes.ETAT.fill(-1.0f);

  doigt(2, IDOIGT, 4, holes);
  EXPECT_EQ(holes.ETAT(1), 1.0f);
  EXPECT_EQ(holes.ETAT(2), 0.0f);
  EXPECT_EQ(holes.ETAT(3), 2.0f);
  EXPECT_EQ(holes.ETAT(4), 0.0f);
  EXPECT_EQ(holes.ETAT(5), -1.0f);

  doigt(2, IDOIGT, 60, holes);  // the whole row
  EXPECT_EQ(holes.ETAT(59), 1.0f);
  EXPECT_EQ(holes.ETAT(60), 0.0f);
  EXPECT_EQ(holes.ETAT(61), -1.0f);
}

TEST(Doigt, WithoutHolesWritesNothing) {
  FingeringTable IDOIGT;
  IDOIGT.fill(1);
  Holes holes;
  holes.ETAT.fill(-1.0f);
  doigt(1, IDOIGT, 0, holes);
  EXPECT_EQ(holes.ETAT(1), -1.0f);
}

}  // namespace vexa
