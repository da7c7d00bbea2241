#include "format.h"

#include <gtest/gtest.h>

namespace vexa {

struct FieldCase {
  char code;
  double value;
  int w, d;
  const char* expected;
};

TEST(Format, FieldsMatchClassicFormattedOutput) {
  const FieldCase cases[] = {
      {'E', 1234.5, 11, 2, "   0.12E+04"},
      {'E', -1234.5, 11, 2, "  -0.12E+04"},
      {'E', 0.0, 11, 2, "   0.00E+00"},
      {'E', 0.012, 11, 2, "   0.12E-01"},
      {'E', 0.0996, 11, 2, "   0.10E+00"},  // rounding carries into the exponent
      {'E', 1234.5, 12, 5, " 0.12345E+04"},
      {'E', 2.4e-7, 10, 5, ".24000E-06"},   // the optional zero is dropped to fit
      {'E', -2.4e-7, 10, 5, "**********"},
      {'E', 1.0e120, 11, 2, "   0.10+121"},  // three-digit exponents lose the E
      {'F', -3.456, 11, 1, "       -3.5"},
      {'F', -3.456, 11, 2, "      -3.46"},
      {'F', 2764.6, 11, 1, "     2764.6"},
      {'F', 0.5, 4, 2, "0.50"},
      {'F', 0.5, 3, 2, ".50"},
      {'F', 123456.0, 5, 1, "*****"},
      {'F', 0.0, 10, 5, "   0.00000"},
      {'I', 12, 6, 0, "    12"},
      {'I', -5, 2, 0, "-5"},
      {'I', 1234567, 6, 0, "******"},
  };
  for (const auto& c : cases) {
    std::string got;
    if (c.code == 'E') got = formatE(c.value, c.w, c.d);
    if (c.code == 'F') got = formatF(c.value, c.w, c.d);
    if (c.code == 'I') got = formatI(static_cast<long long>(c.value), c.w);
    EXPECT_EQ(got, c.expected) << c.code << c.w << "." << c.d << " of " << c.value;
  }
}

TEST(Format, NonFiniteValuesNeverReachAFile) {
  EXPECT_EQ(formatE(std::numeric_limits<double>::quiet_NaN(), 11, 2), "***********");
  EXPECT_EQ(formatF(std::numeric_limits<double>::infinity(), 6, 2), "******");
}

TEST(Format, TextsAndBlanks) {
  NoteName note{'D', 'o', ' ', ' ', ' ', ' '};
  EXPECT_EQ(formatA(note, 11), "     Do    ");
  EXPECT_EQ(formatX(3), "   ");
  EXPECT_EQ(std::string(kDottedLine).size(), 72u);
  EXPECT_EQ(std::string(kBarLine).size(), 77u);
  EXPECT_EQ(std::string(kBarLine).find('|'), 10u);
}

TEST(Format, FreeFormatReadsBackTheSameSingle) {
  for (float v : {0.0135f, 1.0f, 0.4567f, 1.0e-5f, -3.5f, 101325.0f, 1.84e-5f}) {
    EXPECT_EQ(std::strtof(freeFormat(v).c_str(), nullptr), v) << freeFormat(v);
  }
  EXPECT_EQ(freeFormat(-7), " -7");
}

}  // namespace vexa
