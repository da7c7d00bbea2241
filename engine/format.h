#pragma once
// Fixed-width fields of the engine's text output, as classic formatted output writes them:
//   Iw    integer right-aligned in w columns
//   Aw    a 6-character text right-aligned in w columns
//   Fw.d  fixed notation with d decimals
//   Ew.d  0.ddddE+xx: a mantissa below 1 with d digits, the exponent with its sign and 2 digits
//   nX    n blanks
// A value that does not fit its field is written as w asterisks. The optional 0 before the
// decimal point of F and E fields is written when the field leaves room for it.

#include <string>

#include "model.h"

namespace vexa {

std::string formatI(long long value, int w);
std::string formatA(const NoteName& text, int w);
std::string formatF(double value, int w, int d);
std::string formatE(double value, int w, int d);
std::string formatX(int n);

// Free-format rendering of one value of a group, for the echo of the instrument file: a blank
// then the shortest text that reads back as the same single-precision value.
std::string freeFormat(float value);
std::string freeFormat(int value);

// The 72-character dotted separator line and the 77-character bar line of the results file.
extern const char* const kDottedLine;
extern const char* const kBarLine;

}  // namespace vexa
