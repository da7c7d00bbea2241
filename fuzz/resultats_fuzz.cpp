// Fuzz target of the editor's readers of the engine's result files: the same bytes read as
// "justess.out", "press.out" and "zim.out", followed by everything the three views compute from
// what was read (list lines, bars, plot scales, curve pieces, sign-change labels).
//
// Besides the sanitizers, the target checks what the views rely on: a reading that stops says
// where and why; bars stay within +-1000 cents; every sign change lies within the angular
// frequencies read; the plot scales have an extent and finite coordinates.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "resultats.h"

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
  std::fprintf(stderr, "fuzz_resultats: %s: %s\n", what, detail.c_str());
  std::abort();
}

void expectStatus(const miboedit::LectureResultat& etat, const char* file) {
  if (!etat.ouvert) fault(file, "read from memory but not open");
  if (etat.complet != etat.message.empty()) fault(file, "status and message disagree: " + etat.message);
  if (!etat.complet && etat.ligneArret < 1) fault(file, "stopped without a line");
}

void expectFinite(double v, const char* what) {
  if (!std::isfinite(v)) fault(what, "not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const miboedit::Justesse j = miboedit::lireJustesse(bytes);
  expectStatus(j.etat, "justess.out");
  miboedit::TableEcart ecart;
  ecart.appliquer(j);
  for (const miboedit::EnregistrementJustesse& r : j.enregistrements) {
    if (miboedit::ligneJustesse(r).empty()) fault("justess.out", "empty list line");
    const int w = miboedit::longueurBarre(ecart(r.k));
    if (w < -1000 || w > 1000) fault("justess.out", "bar of " + std::to_string(w));
  }
  const int bars = miboedit::nombreBarres(j);
  if (bars < 0 || bars > miboedit::kCapaciteEcart) fault("justess.out", "bar count " + std::to_string(bars));

  const miboedit::Pression p = miboedit::lirePression(bytes);
  expectStatus(p.etat, "press.out");
  for (const miboedit::PointPression& pt : p.points) (void)miboedit::lignePression(pt, ',');
  expectFinite(miboedit::hautTracePression(p), "press.out top");

  const miboedit::Impedance imp = miboedit::lireImpedance(bytes);
  expectStatus(imp.etat, "zim.out");
  if (imp.freqImp.size() != imp.valImp.size()) fault("zim.out", "tables of different lengths");
  for (std::int32_t passage : imp.passages)
    if (passage < imp.fmin || passage > imp.fmax) fault("zim.out", "sign change outside the sweep");
  if (!imp.freqImp.empty()) {
    const miboedit::EchelleImpedance ech = miboedit::echelleImpedance(imp);
    if (!(ech.droite > ech.gauche) || !(ech.haut > ech.bas)) fault("zim.out", "scale without extent");
    for (const miboedit::Trait& t : miboedit::courbeImpedance(imp, ech)) {
      expectFinite(t.x1, "zim.out curve"), expectFinite(t.y1, "zim.out curve");
      expectFinite(t.x2, "zim.out curve"), expectFinite(t.y2, "zim.out curve");
    }
    // The picture of the impedance view, in twips.
    for (const miboedit::Etiquette& e : miboedit::etiquettesPassages(imp, ech, 2850, 75, 7335, 5700))
      expectFinite(e.x, "zim.out label");
  }
  return 0;
}
