#include "format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vexa {

const char* const kDottedLine =
    " ...................................................... ................";
const char* const kBarLine =
    "          |          |          |          |          |          |          |";

namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*'); }

std::string rightAlign(const std::string& text, int w) {
  if (static_cast<int>(text.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + text;
}

// Drops the optional zero of "0.xx" or "-0.xx" when the text is one column too wide.
std::string fitOptionalZero(std::string text, int w) {
  if (static_cast<int>(text.size()) == w + 1) {
    if (text.rfind("0.", 0) == 0) {
      text.erase(0, 1);
    } else if (text.rfind("-0.", 0) == 0) {
      text.erase(1, 1);
    }
  }
  return rightAlign(text, w);
}

}  // namespace

std::string formatI(long long value, int w) { return rightAlign(std::to_string(value), w); }

std::string formatA(const NoteName& text, int w) {
  const std::string s(text.begin(), text.end());
  if (w >= kNoteLength) return std::string(static_cast<std::size_t>(w - kNoteLength), ' ') + s;
  return s.substr(0, static_cast<std::size_t>(w > 0 ? w : 0));
}

std::string formatF(double value, int w, int d) {
  if (!std::isfinite(value)) return stars(w);
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", d, value);
  return fitOptionalZero(buf, w);
}

std::string formatE(double value, int w, int d) {
  if (!std::isfinite(value) || d < 1) return stars(w);
  std::string mantissa;
  int exponent = 0;
  const bool negative = std::signbit(value) && value != 0.0;
  if (value == 0.0) {
    mantissa = std::string(static_cast<std::size_t>(d), '0');
  } else {
    // d significant digits, correctly rounded: x.xxxe+yy becomes 0.xxxx E(yy + 1).
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(value));
    const std::string s(buf);
    const auto e = s.find('e');
    mantissa = s.substr(0, 1) + (d > 1 ? s.substr(2, e - 2) : std::string());
    exponent = std::atoi(s.c_str() + e + 1) + 1;
  }
  std::string exp;
  const int magnitude = std::abs(exponent);
  char ebuf[16];
  if (magnitude <= 99) {
    std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+', magnitude);
  } else if (magnitude <= 999) {
    std::snprintf(ebuf, sizeof ebuf, "%c%03d", exponent < 0 ? '-' : '+', magnitude);
  } else {
    return stars(w);
  }
  exp = ebuf;
  const std::string text = std::string(negative ? "-" : "") + "0." + mantissa + exp;
  return fitOptionalZero(text, w);
}

std::string formatX(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

std::string freeFormat(float value) {
  char buf[64];
  for (int precision = 6; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*G", precision, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value || !std::isfinite(value)) break;
  }
  return std::string(" ") + buf;
}

std::string freeFormat(int value) {
  char buf[16];
  std::snprintf(buf, sizeof buf, " %d", value);
  return buf;
}

}  // namespace vexa
