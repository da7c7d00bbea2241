#include "resultats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "listreader.h"

namespace miboedit {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Blanks and line ends after the last record are not a record.
std::string sansFinVide(std::string_view contenu) {
  std::size_t end = contenu.size();
  while (end > 0 && isSpace(contenu[end - 1])) --end;
  return std::string(contenu.substr(0, end));
}

// 1-based line of the first character that is not a blank or a line end from `pos` on.
int ligneDe(std::string_view data, std::size_t pos) {
  while (pos < data.size() && isSpace(data[pos])) ++pos;
  int line = 1;
  for (std::size_t i = 0; i < pos && i < data.size(); ++i)
    if (data[i] == '\n') ++line;
  return line;
}

void termine(LectureResultat& etat) {
  etat.ouvert = true;
  etat.complet = true;
  etat.ligneArret = 0;
  etat.message.clear();
}

void arrete(LectureResultat& etat, const char* fichier, std::string_view data, std::size_t pos) {
  etat.ouvert = true;
  etat.complet = false;
  etat.ligneArret = ligneDe(data, pos);
  etat.message = std::string("Lecture de ") + fichier + " arrêtée à la ligne " +
                 std::to_string(etat.ligneArret) + " : enregistrement illisible ou incomplet.";
}

LectureResultat introuvable(const char* fichier) {
  LectureResultat etat;
  etat.message = std::string("Le fichier ") + fichier + " est introuvable ou illisible.";
  return etat;
}

std::string toChars(double v, std::chars_format format, int precision) {
  char buf[512];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, format, precision);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

std::string toChars(float v, std::chars_format format, int precision) {
  char buf[128];
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v, format, precision);
  if (ec != std::errc()) return "0";
  return std::string(buf, ptr);
}

std::string padZeros(std::string digits, std::size_t width) {
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return digits;
}

}  // namespace

double arrondiPair(double v) { return std::nearbyint(v); }  // default mode: halves to even

// ---------------------------------------------------------------------------------------------
// Intonation

Justesse lireJustesse(std::string_view contenu) {
  Justesse j;
  const std::string data = sansFinVide(contenu);
  ListReader r(data);
  while (!r.atEnd()) {
    const std::size_t debut = r.position();
    EnregistrementJustesse e;
    if (!(r.readInt16(e.k) && r.readDouble(e.JMES) && r.readDouble(e.CENTS))) {
      arrete(j.etat, kFichierJustesse, data, debut);
      return j;
    }
    if (e.k < 1 || e.k > kCapaciteEcart) {
      ++j.ignores;
      continue;
    }
    j.enregistrements.push_back(e);
  }
  termine(j.etat);
  return j;
}

std::string texteIgnores(int ignores) {
  if (ignores <= 0) return {};
  const bool plural = ignores > 1;
  return std::to_string(ignores) + (plural ? " enregistrements ignorés" : " enregistrement ignoré") +
         " : numéro de doigté hors de 1 à " + std::to_string(kCapaciteEcart) + ".";
}

Justesse lireJustesseFichier(const std::string& chemin) {
  std::string bytes;
  if (!readFileBytes(chemin, bytes)) {
    Justesse j;
    j.etat = introuvable(kFichierJustesse);
    return j;
  }
  return lireJustesse(bytes);
}

int nombreBarres(const Justesse& j) {
  return j.enregistrements.empty() ? 0 : j.enregistrements.back().k;
}

int longueurBarre(double cents) {
  const double w = arrondiPair(cents);
  if (!(w > -1000.0)) return -1000;  // NaN cannot come from the reader; kept out all the same
  if (w > 1000.0) return 1000;
  return static_cast<int>(w);
}

std::string format00(int k) {
  const long long m = k < 0 ? -static_cast<long long>(k) : k;
  return (k < 0 ? "-" : "") + padZeros(std::to_string(m), 2);
}

std::string formatEcart(double v) {
  std::string s = toChars(std::fabs(v), std::chars_format::fixed, 4);
  const bool negatif = v < 0.0 && s != "0.0000";
  const std::size_t dot = s.find('.');
  const std::string entier = s.substr(0, dot);
  const std::string decimales = dot == std::string::npos ? "0000" : s.substr(dot + 1);
  return negatif ? "-" + padZeros(entier, 2) + "." + decimales
                 : padZeros(entier, 3) + "." + decimales;
}

std::string ligneJustesse(const EnregistrementJustesse& r) {
  return format00(r.k) + "  " + formatEcart(r.JMES) + "  " + formatEcart(r.CENTS);
}

// ---------------------------------------------------------------------------------------------
// Pressure profile

Pression lirePression(std::string_view contenu) {
  Pression pr;
  const std::string data = sansFinVide(contenu);
  ListReader r(data);
  while (!r.atEnd()) {
    const std::size_t debut = r.position();
    PointPression pt;
    if (!(r.readDouble(pt.x) && r.readFloat(pt.p))) {
      arrete(pr.etat, kFichierPression, data, debut);
      return pr;
    }
    pr.points.push_back(pt);
    if (pt.p > pr.pressionMax) pr.pressionMax = static_cast<float>(arrondiPair(pt.p));
  }
  termine(pr.etat);
  return pr;
}

Pression lirePressionFichier(const std::string& chemin) {
  std::string bytes;
  if (!readFileBytes(chemin, bytes)) {
    Pression pr;
    pr.etat = introuvable(kFichierPression);
    return pr;
  }
  return lirePression(bytes);
}

std::string texteEcran(double v, int chiffres, char separateur) {
  std::string s = chiffres <= 7 ? toChars(static_cast<float>(v), std::chars_format::general, chiffres)
                                : toChars(v, std::chars_format::general, chiffres);
  for (char& c : s) {
    if (c == 'e') c = 'E';
    if (c == '.') c = separateur;
  }
  return s;
}

std::string alignerDroite(const std::string& texte, std::size_t largeur) {
  return texte.size() >= largeur ? texte : std::string(largeur - texte.size(), ' ') + texte;
}

std::string lignePression(const PointPression& pt, char separateur) {
  return texteEcran(pt.x, 15, separateur) + "\t" + alignerDroite(texteEcran(pt.p, 7, separateur), 12);
}

double hautTracePression(const Pression& pr) {
  if (pr.pressionMax > 0.0f) return 1.2 * static_cast<double>(pr.pressionMax);
  float plusGrande = 0.0f;
  for (const PointPression& pt : pr.points)
    if (pt.p > plusGrande) plusGrande = pt.p;
  return plusGrande > 0.0f ? 1.2 * static_cast<double>(plusGrande) : 0.0;
}

// ---------------------------------------------------------------------------------------------
// Impedance curve

std::string ligneImpedance(std::int32_t omega, std::int32_t zim) {
  return std::to_string(omega) + "\t" + alignerDroite(std::to_string(zim), 12);
}

Impedance lireImpedance(std::string_view contenu) {
  Impedance imp;
  const std::string data = sansFinVide(contenu);
  ListReader r(data);
  while (!r.atEnd()) {
    const std::size_t debut = r.position();
    std::int32_t omega = 0, zim = 0;
    if (!(r.readInt32(omega) && r.readInt32(zim))) {
      arrete(imp.etat, kFichierImpedance, data, debut);
      return imp;
    }
    if (imp.freqImp.empty()) {
      imp.fmin = imp.fmax = omega;
      imp.zmin = imp.zmax = zim;
      if (zim == 0) imp.passages.push_back(omega);
    } else {
      imp.fmin = std::min(imp.fmin, omega);
      imp.fmax = std::max(imp.fmax, omega);
      imp.zmin = std::min(imp.zmin, zim);
      imp.zmax = std::max(imp.zmax, zim);
      const std::int32_t f0 = imp.freqImp.back();
      const std::int32_t z0 = imp.valImp.back();
      if (zim == 0) {
        // The record itself is the sign change; no extra list line.
        imp.passages.push_back(omega);
      } else if (z0 != 0 && (zim > 0) != (z0 > 0)) {
        // Linear interpolation of the zero between the two records, in double precision so
        // that no product of a large ZIM and a frequency step can overflow.
        const double zero = static_cast<double>(f0) - static_cast<double>(z0) *
                                                          (static_cast<double>(omega) - f0) /
                                                          (static_cast<double>(zim) - z0);
        const auto passage = static_cast<std::int32_t>(arrondiPair(zero));  // between f0 and omega
        imp.passages.push_back(passage);
        imp.lignes.push_back(std::to_string(passage) + "\t" + alignerDroite("0", 12));
      }
    }
    imp.freqImp.push_back(omega);
    imp.valImp.push_back(zim);
    imp.lignes.push_back(ligneImpedance(omega, zim));
  }
  termine(imp.etat);
  return imp;
}

Impedance lireImpedanceFichier(const std::string& chemin) {
  std::string bytes;
  if (!readFileBytes(chemin, bytes)) {
    Impedance imp;
    imp.etat = introuvable(kFichierImpedance);
    return imp;
  }
  return lireImpedance(bytes);
}

EchelleImpedance echelleImpedance(const Impedance& imp) {
  EchelleImpedance ech;
  double v = imp.zmin;
  while (v < -32767.0) {
    v = v / 2.0;
    ech.e = ech.e * 2.0;
  }
  v = imp.zmax;
  while (v > 32767.0) {
    v = v / 2.0;
    ech.f = ech.f * 2.0;
  }
  // Each end of the scale is divided by the factor of its own side of zero, as the points are:
  // a curve entirely above zero (or below) then fills the plot instead of lying outside it.
  ech.B = static_cast<std::int32_t>(arrondiPair(hauteurImpedance(ech, imp.zmin)));
  ech.T = static_cast<std::int32_t>(arrondiPair(hauteurImpedance(ech, imp.zmax)));
  ech.gauche = imp.fmin;
  ech.droite = imp.fmax;
  if (ech.droite == ech.gauche) {
    ech.gauche -= 1.0;
    ech.droite += 1.0;
  }
  ech.haut = ech.T;
  ech.bas = ech.B;
  if (ech.haut == ech.bas) {
    ech.haut += 1.0;
    ech.bas -= 1.0;
  }
  return ech;
}

double hauteurImpedance(const EchelleImpedance& ech, double zim) {
  return zim < 0.0 ? zim / ech.e : zim / ech.f;
}

std::vector<Trait> courbeImpedance(const Impedance& imp, const EchelleImpedance& ech) {
  std::vector<Trait> traits;
  const std::size_t n = std::min(imp.freqImp.size(), imp.valImp.size());
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const double x1 = imp.freqImp[k], x2 = imp.freqImp[k + 1];
    const double z1 = imp.valImp[k], z2 = imp.valImp[k + 1];
    const double y1 = hauteurImpedance(ech, z1), y2 = hauteurImpedance(ech, z2);
    if (ech.e != ech.f && z1 != 0.0 && z2 != 0.0 && (z1 > 0.0) != (z2 > 0.0)) {
      const double x0 = x1 - z1 * (x2 - x1) / (z2 - z1);
      traits.push_back({x1, y1, x0, 0.0});
      traits.push_back({x0, 0.0, x2, y2});
    } else {
      traits.push_back({x1, y1, x2, y2});
    }
  }
  return traits;
}

std::vector<Etiquette> etiquettesPassages(const Impedance& imp, const EchelleImpedance& ech,
                                          double picGauche, double picHaut, double picLargeur,
                                          double picHauteur) {
  std::vector<Etiquette> out;
  const double y0 = picHaut + picHauteur + 20.0;
  const double x0 = picGauche - 200.0;
  const double s = picLargeur / (ech.droite - ech.gauche);
  for (std::size_t t = 0; t < imp.passages.size(); ++t) {
    Etiquette e;
    e.x = x0 + arrondiPair(s * (imp.passages[t] - ech.gauche));
    e.y = t % 2 == 0 ? y0 : y0 + 180.0;
    e.texte = std::to_string(imp.passages[t]);
    out.push_back(e);
  }
  return out;
}

}  // namespace miboedit
