#include "design.h"

#include <algorithm>
#include <cmath>

namespace accord {

namespace {

constexpr double kMillimetre = 1.0e-3;
// Projected designs keep this much room beyond each limit, so that rounding the dimensions to
// single precision can never take them across it; a value already within half of it of the
// room is left alone, so that projecting a projected design changes nothing.
constexpr double kMargin = 1.0e-6;
// A change of taper larger than this (a millimetre of diameter per metre) makes a bend.
constexpr double kBend = 1.0e-3;

std::string holeText(int j) { return "du trou " + std::to_string(j); }

constexpr float vexa::Excitation::*kExcitation[] = {
    &vexa::Excitation::EXC1, &vexa::Excitation::EXC2, &vexa::Excitation::EXC3, &vexa::Excitation::EXC4,
    &vexa::Excitation::EXC5, &vexa::Excitation::EXC6, &vexa::Excitation::EXC7, &vexa::Excitation::EXC8,
    &vexa::Excitation::EXC9, &vexa::Excitation::EXC10, &vexa::Excitation::EXC11};

}  // namespace

float& excitation(vexa::Excitation& e, int k) { return e.*kExcitation[k - 1]; }
float excitation(const vexa::Excitation& e, int k) { return e.*kExcitation[k - 1]; }

std::string describe(const Variable& v) {
  switch (v.kind) {
    case VariableKind::Position: return "position " + holeText(v.index);
    case VariableKind::Diameter: return "diamètre " + holeText(v.index);
    case VariableKind::Height: return "hauteur de cheminée " + holeText(v.index);
    case VariableKind::BoreLength: return "longueur de la perce";
    case VariableKind::Excitation: return "EXC" + std::to_string(v.index);
  }
  return "";
}

DesignSpace::DesignSpace(const Instrument& instrument, std::vector<Variable> variables, Limits limits)
    : instrument_(instrument), variables_(std::move(variables)), limits_(limits) {
  const vexa::Model& m = instrument.asRead();
  const int n = m.NTROU;
  Design& d = asRead_;
  d.LSEG.assign(static_cast<std::size_t>(n) + 2, 0.0f);
  d.D0SEG = d.DLSEG = d.LSEG;
  d.D0TROU.assign(static_cast<std::size_t>(n) + 1, 0.0f);
  d.DLTROU = d.HTROU = d.D0TROU;
  for (int k = 1; k <= n + 1; ++k) {
    d.LSEG[k] = m.bore.LSEG(k);
    d.D0SEG[k] = m.bore.D0SEG(k);
    d.DLSEG[k] = m.bore.DLSEG(k);
  }
  for (int j = 1; j <= n; ++j) {
    d.D0TROU[j] = m.holes.D0TROU(j);
    d.DLTROU[j] = m.holes.DLTROU(j);
    d.HTROU[j] = m.holes.HTROU(j);
  }
  for (int k = 1; k <= 11; ++k) d.EXC[static_cast<std::size_t>(k)] = excitation(m.exc, k);
  positionOf_.assign(static_cast<std::size_t>(n) + 1, -1);
  diameterOf_ = positionOf_;
  for (int k = 0; k < size(); ++k) {
    const Variable& v = variables_[static_cast<std::size_t>(k)];
    if (v.kind == VariableKind::Position) positionOf_[static_cast<std::size_t>(v.index)] = k;
    if (v.kind == VariableKind::Diameter) diameterOf_[static_cast<std::size_t>(v.index)] = k;
    if (v.kind == VariableKind::BoreLength) lengthOf_ = k;
  }
}

void DesignSpace::designAt(const double* x, Design& d) const {
  d = asRead_;
  const int n = instrument_.holes();
  std::vector<double> up(static_cast<std::size_t>(n) + 2, 0.0);  // junction moves, metres
  double longer = 0.0;
  for (std::size_t k = 0; k < variables_.size(); ++k) {
    const Variable& v = variables_[k];
    if (x[k] == 0.0) continue;
    const double metres = x[k] * kMillimetre;
    const int j = v.index;
    switch (v.kind) {
      case VariableKind::Position: up[static_cast<std::size_t>(j)] = metres; break;
      case VariableKind::BoreLength: longer = metres; break;
      case VariableKind::Diameter: {
        const double D0 = asRead_.D0TROU[j];
        const double grown = D0 + metres;
        d.D0TROU[j] = static_cast<float>(grown);
        d.DLTROU[j] = static_cast<float>(static_cast<double>(asRead_.DLTROU[j]) / D0 * grown);
        break;
      }
      case VariableKind::Height: d.HTROU[j] = static_cast<float>(asRead_.HTROU[j] + metres); break;
      case VariableKind::Excitation: {
        const double e = asRead_.EXC[static_cast<std::size_t>(j)];
        d.EXC[static_cast<std::size_t>(j)] = static_cast<float>(e != 0.0 ? e * (1.0 + x[k]) : x[k]);
        break;
      }
    }
  }
  // Segment k lies between junction k - 1 below and junction k above: it grows when the junction
  // above it rises and shrinks when the one below rises. Segment 1 also takes the length change.
  for (int k = 1; k <= n + 1; ++k) {
    const double change = (k <= n ? up[static_cast<std::size_t>(k)] : 0.0) -
                          (k >= 2 ? up[static_cast<std::size_t>(k - 1)] : 0.0) + (k == 1 ? longer : 0.0);
    if (change != 0.0) d.LSEG[k] = static_cast<float>(asRead_.LSEG[k] + change);
  }
  for (int j = 1; j <= n; ++j) {
    const double rise = up[static_cast<std::size_t>(j)];
    if (rise == 0.0) continue;
    const double depth = instrument_.depth(j) - rise;
    d.D0SEG[j] = static_cast<float>(instrument_.diameterBelow(depth));
    d.DLSEG[j + 1] = static_cast<float>(instrument_.diameterAbove(depth));
  }
}

double DesignSpace::holeRadius(const Design& d, int j) const {
  return 0.5 * std::max(static_cast<double>(d.D0TROU[j]), static_cast<double>(d.DLTROU[j]));
}

double DesignSpace::depthOf(const Design& d, int j) const {
  double depth = 0.0;
  for (int k = instrument_.holes() + 1; k > j; --k) depth += d.LSEG[k];
  return depth;
}

double DesignSpace::positionChange(const Design& d, int hole) const {
  return (instrument_.depth(hole) - depthOf(d, hole)) / kMillimetre;
}

double DesignSpace::diameterChange(const Design& d, int hole) const {
  return (static_cast<double>(d.D0TROU[hole]) - asRead_.D0TROU[hole]) / kMillimetre;
}

namespace {

// The largest diameter a hole may take at the junction of two segments: the bore's there.
double boreAt(const Design& d, int j) { return 0.5 * (static_cast<double>(d.D0SEG[j]) + d.DLSEG[j + 1]); }

}  // namespace

std::vector<std::string> DesignSpace::violations(const Design& d) const {
  std::vector<std::string> found;
  const int n = instrument_.holes();
  // Which holes the variables touch; dimensions no variable touches are taken as given.
  auto sized = [&](int j) { return diameterOf_[static_cast<std::size_t>(j)] >= 0; };
  auto placed = [&](int j) { return positionOf_[static_cast<std::size_t>(j)] >= 0; };
  const bool lengthFree = lengthOf_ >= 0;
  auto note = [&](const std::string& text) { found.push_back(text); };
  for (int j = 1; j <= n; ++j) {
    if (!sized(j) && !placed(j)) continue;
    const double smaller = std::min(d.D0TROU[j], d.DLTROU[j]);
    const double larger = std::max(d.D0TROU[j], d.DLTROU[j]);
    const double asReadLarger = std::max(asRead_.D0TROU[j], asRead_.DLTROU[j]);
    if (sized(j) &&
        smaller < std::min(limits_.minimumDiameter, static_cast<double>(std::min(asRead_.D0TROU[j], asRead_.DLTROU[j]))))
      note("le diamètre " + holeText(j) + " est sous le minimum");
    if (larger > std::max(boreAt(d, j), asReadLarger)) note("le diamètre " + holeText(j) + " dépasse celui de la perce");
  }
  for (int k = 1; k <= n + 1; ++k) {
    const bool changes = (k <= n && placed(k)) || (k >= 2 && placed(k - 1)) || (k == 1 && lengthFree);
    if (changes && d.LSEG[k] < std::min(limits_.minimumSegment, static_cast<double>(asRead_.LSEG[k])))
      note("le tronçon " + std::to_string(k) + " est trop court");
  }
  // Neighbouring holes, junctions of no size left aside.
  int above = 0;
  for (int j = n; j >= 1; --j) {
    if (instrument_.isJunctionOnly(j)) continue;
    if (above != 0 && (placed(j) || placed(above) || sized(j) || sized(above))) {
      const double gap = depthOf(d, j) - depthOf(d, above) - holeRadius(d, j) - holeRadius(d, above);
      const double gapAsRead = instrument_.depth(j) - instrument_.depth(above) - holeRadius(asRead_, j) -
                               holeRadius(asRead_, above);
      if (gap < std::min(limits_.minimumGap, gapAsRead))
        note("les trous " + std::to_string(j) + " et " + std::to_string(above) + " sont trop proches");
    }
    above = j;
  }
  return found;
}

bool DesignSpace::project(const double* x, double* feasible) const {
  Design d;
  return project(x, feasible, d);
}

bool DesignSpace::project(const double* x, double* feasible, Design& d) const {
  const int count = size();
  for (int k = 0; k < count; ++k) {
    const Variable& v = variables_[static_cast<std::size_t>(k)];
    feasible[k] = std::clamp(std::isfinite(x[k]) ? x[k] : 0.0, v.lower, v.upper);
  }
  const int n = instrument_.holes();

  for (int round = 0; round < 3; ++round) {
    designAt(feasible, d);
    // Diameters held between the minimum and the bore at the hole's place.
    for (int j = 1; j <= n; ++j) {
      const int k = diameterOf_[static_cast<std::size_t>(j)];
      if (k < 0) continue;
      const double D0 = asRead_.D0TROU[j], DL = asRead_.DLTROU[j];
      const double ratio = std::max(1.0, DL / D0);  // the larger diameter over D0TROU
      const double smallest = std::min(1.0, DL / D0);
      const double top = std::max(boreAt(d, j), std::max(D0, DL)) / ratio - kMargin;
      const double bottom = std::min(limits_.minimumDiameter, std::min(D0, DL)) / smallest + kMargin;
      const double asked = D0 + feasible[k] * kMillimetre;
      const double grown = std::clamp(asked, bottom, std::max(bottom, top));
      if (std::fabs(grown - asked) > 0.5 * kMargin) feasible[k] = (grown - D0) / kMillimetre;
    }
    designAt(feasible, d);
    // Depths of the holes, pushed down from the top then up from the open end so that every
    // segment and every gap between neighbouring holes keeps its minimum.
    std::vector<double> depth(static_cast<std::size_t>(n) + 1, 0.0);
    for (int j = 1; j <= n; ++j) depth[static_cast<std::size_t>(j)] = depthOf(d, j);
    const std::vector<double> asked = depth;
    const double whole = depthOf(d, 0);
    auto need = [&](int lower, int upper) {  // between hole `lower` and the hole above it
      double room = limits_.minimumSegment;
      if (lower >= 1 && upper <= n && !instrument_.isJunctionOnly(lower) && !instrument_.isJunctionOnly(upper))
        room = std::max(room, limits_.minimumGap + holeRadius(d, lower) + holeRadius(d, upper));
      return room + kMargin;
    };
    // The nearest hole with a size above j (or the mouthpiece end, n + 1).
    for (int j = n; j >= 1; --j) {
      const int k = positionOf_[static_cast<std::size_t>(j)];
      if (k < 0) continue;
      const double above = j == n ? 0.0 : depth[static_cast<std::size_t>(j + 1)];
      double least = above + limits_.minimumSegment + kMargin;
      for (int a = j + 1; a <= n; ++a) {
        if (instrument_.isJunctionOnly(a)) continue;
        if (!instrument_.isJunctionOnly(j)) least = std::max(least, depth[static_cast<std::size_t>(a)] + need(j, a));
        break;
      }
      if (depth[static_cast<std::size_t>(j)] < least - 0.5 * kMargin) depth[static_cast<std::size_t>(j)] = least;
    }
    for (int j = 1; j <= n; ++j) {
      const int k = positionOf_[static_cast<std::size_t>(j)];
      if (k < 0) continue;
      const double below = j == 1 ? whole : depth[static_cast<std::size_t>(j - 1)];
      double most = below - limits_.minimumSegment - kMargin;
      for (int b = j - 1; b >= 1; --b) {
        if (instrument_.isJunctionOnly(b)) continue;
        if (!instrument_.isJunctionOnly(j)) most = std::min(most, depth[static_cast<std::size_t>(b)] - need(b, j));
        break;
      }
      if (depth[static_cast<std::size_t>(j)] > most + 0.5 * kMargin) depth[static_cast<std::size_t>(j)] = most;
    }
    for (int j = 1; j <= n; ++j) {
      const int k = positionOf_[static_cast<std::size_t>(j)];
      if (k < 0 || depth[static_cast<std::size_t>(j)] == asked[static_cast<std::size_t>(j)]) continue;
      const Variable& v = variables_[static_cast<std::size_t>(k)];
      feasible[k] = std::clamp((instrument_.depth(j) - depth[static_cast<std::size_t>(j)]) / kMillimetre, v.lower, v.upper);
    }
    if (lengthOf_ >= 0) {
      // The open-end segment keeps its minimum.
      designAt(feasible, d);
      const Variable& v = variables_[static_cast<std::size_t>(lengthOf_)];
      const double shortest = limits_.minimumSegment + kMargin - d.LSEG[1];
      if (shortest > 0.5 * kMargin) feasible[lengthOf_] = std::clamp(feasible[lengthOf_] + shortest / kMillimetre, v.lower, v.upper);
    }
  }
  designAt(feasible, d);
  return violations(d).empty();
}

void DesignSpace::apply(const Design& d, vexa::Model& m) const {
  const int n = instrument_.holes();
  for (int k = 1; k <= n + 1; ++k) {
    m.bore.LSEG(k) = d.LSEG[k];
    m.bore.D0SEG(k) = d.D0SEG[k];
    m.bore.DLSEG(k) = d.DLSEG[k];
  }
  for (int j = 1; j <= n; ++j) {
    m.holes.D0TROU(j) = d.D0TROU[j];
    m.holes.DLTROU(j) = d.DLTROU[j];
    m.holes.HTROU(j) = d.HTROU[j];
  }
  for (int k = 1; k <= 11; ++k) excitation(m.exc, k) = d.EXC[static_cast<std::size_t>(k)];
}

void DesignSpace::apply(const Design& d, miboedit::Document& doc) const {
  const int n = instrument_.holes();
  for (int k = 1; k <= n + 1; ++k) {
    doc.LSEG(k) = d.LSEG[k];
    doc.D0SEG(k) = d.D0SEG[k];
    doc.DLSEG(k) = d.DLSEG[k];
  }
  for (int j = 1; j <= n; ++j) {
    doc.D0TROU(j) = d.D0TROU[j];
    doc.DLTROU(j) = d.DLTROU[j];
    doc.HTROU(j) = d.HTROU[j];
  }
}

std::vector<Variable> tuningVariables(const Instrument& instrument, const TuningChoice& choice,
                                      const Limits& limits) {
  std::vector<Variable> variables;
  const vexa::Model& m = instrument.asRead();
  const int n = instrument.holes();
  const double step = 0.01;  // mm
  for (int j = 1; j <= n; ++j) {
    if (instrument.isJunctionOnly(j)) continue;
    if (std::find(choice.pinned.begin(), choice.pinned.end(), j) != choice.pinned.end()) continue;
    if (choice.positions) {
      // At most halfway to the junctions on either side.
      const double above = j == n ? 0.0 : instrument.depth(j + 1);
      const double below = j == 1 ? instrument.boreLength() : instrument.depth(j - 1);
      // The taper (diameter per metre) of the segments below and above the junction.
      const vexa::Bore& b = m.bore;
      const double taperBelow = (static_cast<double>(b.DLSEG(j)) - b.D0SEG(j)) / b.LSEG(j);
      const double taperAbove = (static_cast<double>(b.DLSEG(j + 1)) - b.D0SEG(j + 1)) / b.LSEG(j + 1);
      const bool bend = std::fabs(taperBelow - taperAbove) > kBend || b.D0SEG(j) != b.DLSEG(j + 1);
      variables.push_back({VariableKind::Position, j, -0.5 * (below - instrument.depth(j)) / kMillimetre,
                           0.5 * (instrument.depth(j) - above) / kMillimetre, step, bend});
    }
    if (choice.diameters) {
      const double D0 = m.holes.D0TROU(j), DL = m.holes.DLTROU(j);
      const double bore = 0.5 * (static_cast<double>(m.bore.D0SEG(j)) + m.bore.DLSEG(j + 1));
      const double top = std::max(bore, std::max(D0, DL)) * D0 / std::max(D0, DL);
      const double bottom = std::min(limits.minimumDiameter, std::min(D0, DL)) * D0 / std::min(D0, DL);
      variables.push_back({VariableKind::Diameter, j, std::min(0.0, (bottom - D0) / kMillimetre),
                           std::max(0.0, (top - D0) / kMillimetre), step});
    }
    if (choice.heights) {
      const double H = m.holes.HTROU(j);
      variables.push_back({VariableKind::Height, j, -std::min(limits.heightRange, std::max(0.0, H - 0.5e-3)) / kMillimetre,
                           limits.heightRange / kMillimetre, step});
    }
  }
  if (choice.length) {
    const double L1 = m.bore.LSEG(1);
    variables.push_back({VariableKind::BoreLength, 0,
                         -std::min(limits.lengthRange, std::max(0.0, L1 - 2.0 * limits.minimumSegment)) / kMillimetre,
                         limits.lengthRange / kMillimetre, step});
  }
  return variables;
}

}  // namespace accord
