#pragma once
// End corrections of an opening of diameter d on a bore of diameter D, shared by the tone holes
// (lcor) and the embouchure opening (lcorem): the inner correction 0.5 d (1.3 - 0.9 d / D) and
// the outer one 0.35 d, that is 0.7 times the radius. Both are carried in double and scaled by a
// weight (the opening's share, 1 - ETAT for a hole) before the caller rounds them.

namespace vexa {

inline double innerEndCorrection(double weight, double d, double D) {
  constexpr float kHalf = 0.5f;
  constexpr float kInnerEnd = 1.3f;
  constexpr float kInnerEndNarrowing = 0.9f;
  return weight * kHalf * d * (kInnerEnd - kInnerEndNarrowing * d / D);
}

inline double outerEndCorrection(double weight, double d) {
  constexpr float kOuterEnd = 0.35f;  // seven tenths of the radius
  return weight * kOuterEnd * d;
}

}  // namespace vexa
