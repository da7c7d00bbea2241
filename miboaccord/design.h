#pragma once
// A design: the instrument with some of its dimensions changed, described by the variables the
// search moves, and the constraints every design must keep.
//
// Variables are offsets from the instrument as read, in millimetres for dimensions (so that 0 is
// the instrument itself), and in units of the parameter's own size for the mouthpiece:
//  - the position of hole j: moving it by x mm towards the mouthpiece moves the junction of
//    segments j and j + 1; LSEG(j) grows and LSEG(j + 1) shrinks by x, the whole length stays,
//    and the diameters at the junction are taken on the bore as read at the new place, so the
//    profile of the bore stays the same;
//  - the diameter of hole j: D0TROU grows by x mm and DLTROU keeps its ratio to D0TROU;
//  - the chimney height HTROU of hole j;
//  - the length of the bore, by the length of the open-end segment (segment 1);
//  - a mouthpiece parameter EXCk, EXCk(1 + x) (or x itself when it is 0 as read).
// A value that no variable changes keeps the exact value read.
//
// Constraints (Limits): every hole diameter (D0TROU and DLTROU) between a minimum and the bore's
// diameter at the hole; neighbouring holes (junctions of no size left aside) at least a gap
// apart edge to edge; every segment at least a minimum length, so holes keep their order.

#include <array>
#include <string>
#include <vector>

#include "instrument.h"

namespace accord {

enum class VariableKind { Position, Diameter, Height, BoreLength, Excitation };

struct Variable {
  VariableKind kind = VariableKind::Position;
  int index = 0;  // the hole, or k of EXCk
  double lower = 0.0, upper = 0.0;  // bounds of the offset
  double step = 0.0;                // finite-difference step of the offset
  // The position of a hole where the bore bends or steps: moving the junction off the bend
  // changes the bore's shape whichever way it goes, so the effect of the variable turns there
  // and only a central difference gives its slope.
  bool bend = false;
};

// French name of a variable, for messages and tables: "position du trou 3", "EXC5", ...
std::string describe(const Variable& v);

struct Limits {
  double minimumDiameter = 1.5e-3;  // metres
  double minimumGap = 2.0e-3;       // edge to edge between neighbouring holes
  double minimumSegment = 0.5e-3;   // every segment length
  double heightRange = 10.0e-3;     // a chimney may change by this much either way
  double lengthRange = 30.0e-3;     // the bore length likewise
};

// The mouthpiece parameter EXCk of the engine's model, k from 1 to 11.
float& excitation(vexa::Excitation& e, int k);
float excitation(const vexa::Excitation& e, int k);

// The dimensions of one design, as the file will hold them (single precision).
struct Design {
  std::vector<float> LSEG, D0SEG, DLSEG;   // segments 1..n + 1 (index 0 unused)
  std::vector<float> D0TROU, DLTROU, HTROU;  // holes 1..n
  std::array<float, 12> EXC{};               // EXC1..EXC11
};

class DesignSpace {
 public:
  DesignSpace(const Instrument& instrument, std::vector<Variable> variables, Limits limits);

  const Instrument& instrument() const { return instrument_; }
  const std::vector<Variable>& variables() const { return variables_; }
  int size() const { return static_cast<int>(variables_.size()); }
  const Limits& limits() const { return limits_; }

  // The design at offsets x (one per variable), unconstrained.
  void designAt(const double* x, Design& d) const;
  // The feasible offsets nearest x: each offset clamped to its bounds, then diameters held to
  // the bore and neighbouring holes pushed apart. False when no feasible design is near.
  [[nodiscard]] bool project(const double* x, double* feasible) const;
  // The same, leaving in `d` the design at the feasible offsets.
  [[nodiscard]] bool project(const double* x, double* feasible, Design& d) const;
  // What a design breaks, in French, one line per constraint; empty when it keeps them all.
  std::vector<std::string> violations(const Design& d) const;

  // Writes a design into a copy of the model as read, and into the document's tables.
  void apply(const Design& d, vexa::Model& m) const;
  void apply(const Design& d, miboedit::Document& doc) const;

  // Per hole, the change of position (mm, towards the mouthpiece) and of D0TROU (mm).
  double positionChange(const Design& d, int hole) const;
  double diameterChange(const Design& d, int hole) const;

 private:
  double holeRadius(const Design& d, int j) const;
  double depthOf(const Design& d, int j) const;

  const Instrument& instrument_;
  std::vector<Variable> variables_;
  Limits limits_;
  Design asRead_;
  // Per hole, the variable that moves its position or its diameter (-1 for none); the variable
  // of the bore length (-1 for none).
  std::vector<int> positionOf_, diameterOf_;
  int lengthOf_ = -1;
};

// The variables of a tuning: positions and/or diameters of every hole that has a size and is
// not pinned, heights when asked, the bore length when asked; bounds from the limits and the
// instrument (a position may travel at most halfway to each neighbour).
struct TuningChoice {
  bool positions = true, diameters = true, heights = false, length = false;
  std::vector<int> pinned;  // holes that never change
};
std::vector<Variable> tuningVariables(const Instrument& instrument, const TuningChoice& choice,
                                      const Limits& limits);

}  // namespace accord
