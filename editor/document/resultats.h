#pragma once
// Readers of the engine's result files that the editor shows, and the texts and numbers its
// result views build from them. Plain C++, no widgets: the views (frmJustesse, frmPression,
// frmImpédance) only draw what these functions compute.
//
// The files are read with list-item reading ("." as the decimal separator, values separated by
// blanks, commas or line ends; a record may span lines). Reading stops at the first record that
// is not made of numbers (a value too wide for its field is written by the engine as asterisks)
// or that is cut short; everything read before it is kept and the status says where and why.
// Blanks and line ends after the last record are not a record.
//
//   "justess.out"  per fingering: number, measured intonation JMES, deviation CENTS (cents)
//   "press.out"    per profile point, from the mouthpiece: position XABS, pressure magnitude
//   "zim.out"      per sweep point: angular frequency OMEGA (rad/s), ZIM, whose sign changes
//                  mark the resonances
//
// Whole numbers are rounded to the nearest, a half going to the even neighbour (2.5 gives 2).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace miboedit {

// How the reading of one result file ended.
struct LectureResultat {
  bool ouvert = false;    // the file could be opened and read
  bool complet = false;   // read up to its end
  int ligneArret = 0;     // when not complete: line of the record that stopped the reading
  std::string message;    // French, empty when complete
};

inline constexpr const char* kFichierJustesse = "justess.out";
inline constexpr const char* kFichierPression = "press.out";
inline constexpr const char* kFichierImpedance = "zim.out";

// The nearest whole number, a half going to the even neighbour.
double arrondiPair(double v);

// ---------------------------------------------------------------------------------------------
// Intonation ("justess.out")

// Fingering numbers kept by the intonation view: 1..kCapaciteEcart (the editor's fingering
// capacity, beyond the engine's 60).
inline constexpr int kCapaciteEcart = 100;

struct EnregistrementJustesse {
  std::int16_t k = 0;  // fingering number
  double JMES = 0.0;   // measured intonation
  double CENTS = 0.0;  // computed deviation, cents
};

struct Justesse {
  std::vector<EnregistrementJustesse> enregistrements;  // the records kept, in file order
  int ignores = 0;  // records whose fingering number lies outside 1..kCapaciteEcart
  LectureResultat etat;
};

Justesse lireJustesse(std::string_view contenu);
// What the view says of the records it skipped ("2 enregistrements ignorés : numéro de doigté
// hors de 1 à 100."); empty when none was.
std::string texteIgnores(int ignores);
Justesse lireJustesseFichier(const std::string& chemin);

// The deviation of every fingering, indexed by fingering number 1..kCapaciteEcart; zero on a
// fresh table; each record overwrites the entry of its own fingering only.
class TableEcart {
 public:
  double operator()(int k) const {
    return k >= 1 && k <= kCapaciteEcart ? v_[static_cast<std::size_t>(k)] : 0.0;
  }
  void appliquer(const Justesse& j) {
    for (const EnregistrementJustesse& r : j.enregistrements)
      if (r.k >= 1 && r.k <= kCapaciteEcart) v_[static_cast<std::size_t>(r.k)] = r.CENTS;
  }

 private:
  std::array<double, kCapaciteEcart + 1> v_{};
};

// Number of bars to draw: the fingering number of the last record kept (0 when none).
int nombreBarres(const Justesse& j);

// Length of a bar in cents: the whole number nearest to the deviation (-0.5 gives 0, 2.5 gives
// 2), held within +-1000 so that a wild value still runs out of the -100..+100 chart without
// overflowing the drawing.
int longueurBarre(double cents);

// Format "00": at least two digits ("03", "12", "123"; "-03" for a negative number).
std::string format00(int k);
// Format "000.0000;-00.0000": four decimals and at least three integer digits for a positive
// value or zero ("000.0000", "012.5000"), a minus sign and at least two integer digits for a
// negative one ("-12.2500", "-03.0000"). A value that rounds to zero is written as zero.
std::string formatEcart(double v);
// A list line: k "00", two blanks, JMES and CENTS as formatEcart, two blanks between.
std::string ligneJustesse(const EnregistrementJustesse& r);

// ---------------------------------------------------------------------------------------------
// Pressure profile ("press.out")

struct PointPression {
  double x = 0.0;  // XABS, held as the number the item spells
  float p = 0.0f;  // |PRESS|, single precision
};

struct Pression {
  std::vector<PointPression> points;
  // Vertical range of the plot: starts at 0; whenever a pressure exceeds it, it becomes the
  // whole number nearest to that pressure (3.4, 3.2, 3.6 give 3, 3, 4).
  float pressionMax = 0.0f;
  LectureResultat etat;
};

Pression lirePression(std::string_view contenu);
Pression lirePressionFichier(const std::string& chemin);

// General form of a number for the screen: up to `chiffres` significant digits, no trailing
// zeros, exponent notation ("1.5E-05") only for very small or very large values, with the
// user's decimal separator.
std::string texteEcran(double v, int chiffres, char separateur);
// `texte` right-aligned in `largeur` characters (blanks on the left; a longer text is not cut).
std::string alignerDroite(const std::string& texte, std::size_t largeur);
// A list line: x (15 digits), a TAB, p (7 digits) right-aligned in 12 characters.
std::string lignePression(const PointPression& pt, char separateur);

// Top of the pressure plot: 1.2 x pressionMax; when pressionMax is not positive (every
// pressure below one half, or an empty file), 1.2 x the largest pressure of the points; 0 when
// that is not positive either (nothing to plot).
double hautTracePression(const Pression& pr);

// ---------------------------------------------------------------------------------------------
// Impedance curve ("zim.out")

struct Impedance {
  // One entry per record, in file order: OMEGA and ZIM as whole numbers. Angular frequencies
  // are held in 32 bits: a sweep above 32767 rad/s (notes above about 1630 Hz) is common.
  std::vector<std::int32_t> freqImp;
  std::vector<std::int32_t> valImp;
  // Angular frequencies where ZIM changes sign: a record whose ZIM is 0, or the linear
  // interpolation of the zero between two records of opposite signs, neither 0.
  std::vector<std::int32_t> passages;
  // The list: one line per record and one per interpolated sign change, before the record
  // that ends it.
  std::vector<std::string> lignes;
  std::int32_t fmin = 0, fmax = 0, zmin = 0, zmax = 0;
  LectureResultat etat;
};

Impedance lireImpedance(std::string_view contenu);
Impedance lireImpedanceFichier(const std::string& chemin);

// A record's list line: OMEGA, a TAB, ZIM right-aligned in 12 characters ("440\t        -950").
std::string ligneImpedance(std::int32_t omega, std::int32_t zim);

// Scale of the impedance plot. ZIM values beyond +-32767 are brought into range by halving:
// e for the negative side (from zmin), f for the positive side (from zmax). B and T are the
// whole numbers nearest to the heights of zmin and zmax (hauteurImpedance: zmin / e and
// zmax / f when the curve crosses zero; a curve entirely above zero has B = zmin / f). The user scale runs from (gauche, haut) at the
// top-left to (droite, bas) at the bottom-right; an axis with no extent (a single record, a
// flat curve) is widened by one unit each way so that the plot can still be drawn.
struct EchelleImpedance {
  double e = 1.0, f = 1.0;
  std::int32_t B = 0, T = 0;
  double gauche = 0, haut = 0, droite = 0, bas = 0;
};
EchelleImpedance echelleImpedance(const Impedance& imp);

// The height of a ZIM value on the plot: divided by e below zero and by f above, so both sides
// fill their half of the scale and zero stays on the axis.
double hauteurImpedance(const EchelleImpedance& ech, double zim);

// The curve as line pieces in the plot's user coordinates. A piece whose ends lie on both sides
// of zero is cut at the interpolated zero, so the curve crosses the axis at the sign change
// marked there.
struct Trait {
  double x1, y1, x2, y2;
};
std::vector<Trait> courbeImpedance(const Impedance& imp, const EchelleImpedance& ech);

// Where the angular frequency of each sign change is printed under the plot, in the window's
// twips: x = left of the picture - 200 + the whole number nearest to s x (passage - left of the
// scale), s = the picture's width / the scale's width; y = the picture's bottom + 20 for the
// 1st, 3rd, ... change and 180 lower for the 2nd, 4th, ... so neighbouring labels alternate rows.
struct Etiquette {
  double x = 0, y = 0;
  std::string texte;
};
std::vector<Etiquette> etiquettesPassages(const Impedance& imp, const EchelleImpedance& ech,
                                          double picGauche, double picHaut, double picLargeur,
                                          double picHauteur);

}  // namespace miboedit
