#pragma once
// Small instrument files for the engine's tests, in the layout the editor writes, built line by
// line so that a test can change one item and see what the engine makes of it.

#include <sstream>
#include <string>
#include <vector>

namespace vexa::testing {

struct InstrumentText {
  std::vector<std::string> lines;

  std::string str(const char* eol = "\n") const {
    std::string s;
    for (const auto& l : lines) s += l + eol;
    return s;
  }
  // Index of the first line that starts with the given text; -1 when absent.
  int find(const std::string& start) const {
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].rfind(start, 0) == 0) return static_cast<int>(i);
    return -1;
  }
  // Replaces the value line that follows the comment line starting with `comment`.
  void setValues(const std::string& comment, const std::string& values) {
    lines.at(static_cast<std::size_t>(find(comment) + 1)) = values;
  }
};

inline std::string repeat(const std::string& value, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += value + " ";
  return s;
}

// A cylindrical instrument of `holes` holes (closed ones then opened one by one from the
// bottom), `fingerings` fingerings, reed mouthpiece without embouchure corrections (IACC = 2).
// Value groups are written on one line each, which the tests may split.
inline InstrumentText cylinder(int holes, int fingerings, int iacc = 2) {
  InstrumentText t;
  auto& L = t.lines;
  const int n = holes;
  L.push_back("Instrument d'essai");
  L.push_back("AIR");
  L.push_back("1.2 101325. 1.4 1005. 1.84E-05 0.026 0.71");
  L.push_back("NTROU");
  L.push_back(std::to_string(n));
  L.push_back("CEXT");
  L.push_back("0");
  L.push_back("D0SEG");
  L.push_back(repeat("1.50E-02", n + 1));
  L.push_back("DLSEG");
  L.push_back(repeat("1.50E-02", n + 1));
  L.push_back("CSEG");
  L.push_back(repeat("1", n + 1));
  L.push_back("LSEG");
  L.push_back(repeat("3.00E-02", n) + "3.00E-01");
  L.push_back("TEMP");
  L.push_back("25. 25.");
  const char* holeItems[][2] = {{"D0TROU", "8.00E-03"}, {"DLTROU", "8.00E-03"},
                                {"HTROU", "4.00E-03"}, {"ICLE", " 0  "}, {"HCLE", "1"}};
  for (const auto& h : holeItems) {
    L.push_back(h[0]);
    if (n > 0) L.push_back(repeat(h[1], n));
  }
  L.push_back("FREF");
  L.push_back("440.");
  L.push_back("ITEMP");
  L.push_back("1");
  L.push_back("TESSITURE NTESSC, NTESSG, NTESSB");
  L.push_back(" " + std::to_string(fingerings) + "   40   19 ");
  L.push_back("DOIGTES");
  for (int i = 1; i <= fingerings; ++i) {
    std::string row;
    for (int j = 1; j <= n; ++j) row += (j < i ? " 0 " : " 1 ");
    std::string name = "N" + std::to_string(i);
    name.resize(6, ' ');
    row += "'" + name + "'0.0\t" + std::to_string(i) + "\t" + std::to_string(i);
    L.push_back(row);
  }
  L.push_back("EXCITATEUR");
  L.push_back("IACC EXC1..EXC11");
  L.push_back(std::to_string(iacc) + " 1.0 0.0 0.013 0.015 100. 0.0005 2.36 0.0 0.02 5.5 0.5");
  L.push_back("LIB");
  L.push_back("1. 1. 0.5 0.5 1.");
  L.push_back("EMI");
  L.push_back("400. 100.");
  L.push_back("SAT");
  L.push_back("1. 1. 1. 1. 1.");
  return t;
}

}  // namespace vexa::testing
