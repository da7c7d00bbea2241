#pragma once
// The pressure view frmPression ("Pressions"): the pressure profile of "press.out" (position
// along the bore from the mouthpiece, magnitude of the acoustic pressure) listed, and the button
// "Tracer" that plots it as a red curve over the bore profile of the main window, so the
// pressure along the bore can be compared with the geometry.
//
// Every activation re-reads the file and recomputes pressionMax, the plot's vertical range; the
// button uses the value of the last activation and reads the file again for the curve.

#include <QWidget>

#include "resultats.h"

class QListWidget;
class QPushButton;

namespace miboedit {

class frmMibo;

class frmPression : public QWidget {
  Q_OBJECT

 public:
  explicit frmPression(frmMibo& main, QWidget* parent = nullptr);

  // The activate event: re-read "press.out" into the list, recompute pressionMax.
  void Form_Activate();
  // "Tracer": tracerPression(pressionMax).
  void cmdTracerPress_Click();

  float pressionMax = 0.0f;
  const ReadStatus& lastReading() const { return reading_.status; }
  int recordLines() const { return static_cast<int>(reading_.points.size()); }

  QListWidget* lstPression;
  QPushButton* cmdTracerPress;

 protected:
  bool event(QEvent* e) override;

 private:
  frmMibo& main_;
  PressureProfile reading_;
};

// The main window's pressure plot: redraws the main window (the bore comes back, an earlier
// curve goes), then draws the profile of "press.out" in red on picPerce with x growing from the
// left edge (the mouthpiece, position 0) to the right (longueurTotale) and the pressure upwards
// from 0 to 1.2 x pmax. Returns the number of points drawn.
int tracerPression(frmMibo& main, float pmax);

}  // namespace miboedit
