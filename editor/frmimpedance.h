#pragma once
// The impedance view frmImpédance ("Impédance"): the curve of "zim.out" (ZIM against the
// angular frequency OMEGA of a single-fingering run) listed on the left and plotted on the
// right. The angular frequencies where ZIM changes sign mark the resonances: they are listed
// (interpolated ones with the value 0), marked with red vertical lines, and printed on the
// window itself just below the plot, alternating between two rows so neighbours stay legible.
//
// Every activation re-reads the file and rebuilds the list, the plot and the labels; the plot
// is drawn again from the last reading whenever the picture loses its drawing.

#include <QWidget>
#include <vector>

#include "resultats.h"

class QListWidget;

namespace miboedit {

struct Document;

namespace tk {
class Picture;
}

class frmImpedance : public QWidget {
  Q_OBJECT

 public:
  explicit frmImpedance(const Document& doc, QWidget* parent = nullptr);
  // Lets go of picImp first: the picture, hidden as the window's children are destroyed, would
  // otherwise ask this window, already half destroyed, to draw again.
  ~frmImpedance() override;

  // The activate event: re-read "zim.out", rebuild the list, redraw the plot and the labels.
  void Form_Activate();

  // freqImp, valImp and passages of the last reading.
  const ImpedanceCurve& reading() const { return reading_; }
  const ImpedanceScale& scale() const { return scale_; }
  // The angular frequencies printed on the window below picImp (window twips, top-left).
  const std::vector<CrossingLabel>& labels() const { return labels_; }

  QListWidget* lstImpedance;  // lstImpédance
  tk::Picture* picImp;

 protected:
  bool event(QEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  void draw();

  const Document& doc_;
  ImpedanceCurve reading_;
  ImpedanceScale scale_;
  std::vector<CrossingLabel> labels_;
};

}  // namespace miboedit
