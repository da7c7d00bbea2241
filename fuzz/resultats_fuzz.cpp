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

void expectStatus(const miboedit::ReadStatus& status, const char* file) {
  if (!status.opened) fault(file, "read from memory but not open");
  if (status.complete != status.message.empty())
    fault(file, "status and message disagree: " + status.message);
  if (!status.complete && status.stopLine < 1) fault(file, "stopped without a line");
}

void expectFinite(double v, const char* what) {
  if (!std::isfinite(v)) fault(what, "not finite");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const miboedit::Intonation j = miboedit::readIntonation(bytes);
  expectStatus(j.status, "justess.out");
  miboedit::EcartTable ecart;
  ecart.apply(j);
  for (const miboedit::IntonationRecord& r : j.records) {
    if (miboedit::intonationLine(r).empty()) fault("justess.out", "empty list line");
    const int w = miboedit::barLength(ecart(r.k));
    if (w < -1000 || w > 1000) fault("justess.out", "bar of " + std::to_string(w));
  }
  const int bars = miboedit::barCount(j);
  if (bars < 0 || bars > miboedit::kEcartCapacity)
    fault("justess.out", "bar count " + std::to_string(bars));

  const miboedit::PressureProfile p = miboedit::readPressure(bytes);
  expectStatus(p.status, "press.out");
  for (const miboedit::PressurePoint& pt : p.points) (void)miboedit::pressureLine(pt, ',');
  expectFinite(miboedit::pressurePlotTop(p), "press.out top");

  const miboedit::ImpedanceCurve curve = miboedit::readImpedance(bytes);
  expectStatus(curve.status, "zim.out");
  if (curve.freqImp.size() != curve.valImp.size()) fault("zim.out", "tables of different lengths");
  for (std::int32_t passage : curve.passages)
    if (passage < curve.fmin || passage > curve.fmax)
      fault("zim.out", "sign change outside the sweep");
  if (!curve.freqImp.empty()) {
    const miboedit::ImpedanceScale scale = miboedit::impedanceScale(curve);
    if (!(scale.right > scale.left) || !(scale.top > scale.bottom))
      fault("zim.out", "scale without extent");
    for (const miboedit::LinePiece& t : miboedit::impedanceLines(curve, scale)) {
      expectFinite(t.x1, "zim.out curve"), expectFinite(t.y1, "zim.out curve");
      expectFinite(t.x2, "zim.out curve"), expectFinite(t.y2, "zim.out curve");
    }
    // The picture of the impedance view, in twips.
    for (const miboedit::CrossingLabel& e :
         miboedit::crossingLabels(curve, scale, 2850, 75, 7335, 5700))
      expectFinite(e.x, "zim.out label");
  }
  return 0;
}
