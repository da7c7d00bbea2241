#pragma once
// A picture box: a drawing surface with a user coordinate scale given by two corners, on which
// windows draw lines, boxes, filled boxes, circles and text, and which reports mouse events in
// user coordinates.
//
// Scale: setScale(left, top, right, bottom) gives the user coordinates of the top-left and of the
// bottom-right corner; either axis may run backwards (left > right puts larger x to the left,
// top > bottom makes y grow upwards). Without a scale (and after resetScale) the unit is the
// twip, (0, 0) at the top-left corner. A scale whose axis has no extent (left == right or
// top == bottom) or is not finite is refused: setScale returns false and, until a valid scale is
// set, the drawing calls draw and record nothing.
//
// Drawing goes into a bitmap that the widget shows. A persistent picture keeps its drawing when
// it is resized, hidden or covered; a picture that is not persistent loses it then and emits
// repaintNeeded(), so its owner draws again (the drawing is never kept behind its back).
//
// For tests, every primitive drawn since the last clear() is recorded in user coordinates
// (drawn()), so a drawing can be checked without looking at pixels.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

namespace miboedit::tk {

struct Primitive {
  enum class Kind { Line, Box, FilledBox, Circle, Text };
  Kind kind = Kind::Line;
  // Line: from (x1, y1) to (x2, y2). Box and FilledBox: corners (x1, y1) and (x2, y2).
  // Circle: centre (x1, y1), radius r in units of the horizontal axis. Text: top-left (x1, y1).
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
  QColor color;  // line colour (the fill colour for a FilledBox)
  int lineWidth = 1;
  bool dotted = false;
  QString text;
};

class Picture : public QWidget {
  Q_OBJECT

 public:
  explicit Picture(QWidget* parent = nullptr);

  // ---- scale ----
  bool setScale(double left, double top, double right, double bottom);
  void resetScale();  // twips from the top-left corner
  bool hasValidScale() const { return valid_; }
  double scaleLeft() const { return left_; }
  double scaleTop() const { return top_; }
  double scaleRight() const { return right_; }
  double scaleBottom() const { return bottom_; }
  // Size of the drawing surface in twips (from its pixel size and the logical DPI).
  double widthTwips() const;
  double heightTwips() const;
  // Conversions between user coordinates and the widget's pixels.
  QPointF toPixels(double x, double y) const;
  QPointF toUser(const QPointF& pixels) const;

  // ---- drawing state ----
  void setLineWidth(int pixels) { lineWidth_ = pixels < 1 ? 1 : pixels; }
  int lineWidth() const { return lineWidth_; }
  void setDotted(bool dotted) { dotted_ = dotted; }  // line style 2 (dots) or solid
  bool dotted() const { return dotted_; }
  void setForeground(const QColor& c) { foreground_ = c; }
  QColor foreground() const { return foreground_; }
  void setBackground(const QColor& c);
  QColor background() const { return background_; }
  void setPersistent(bool persistent) { persistent_ = persistent; }
  bool persistent() const { return persistent_; }
  void setBorder(bool border);  // a thin sunken frame around the picture (default: on)

  // ---- drawing ----
  void clear();  // background colour everywhere, record emptied, current point (0, 0)
  void moveTo(double x, double y) { cx_ = x, cy_ = y; }
  void lineTo(double x, double y, const QColor& color = QColor());  // from the current point
  void line(double x1, double y1, double x2, double y2, const QColor& color = QColor());
  void box(double x1, double y1, double x2, double y2, const QColor& color = QColor());
  void filledBox(double x1, double y1, double x2, double y2, const QColor& fill);
  void circle(double cx, double cy, double r, const QColor& color = QColor());
  void text(double x, double y, const QString& text, const QColor& color = QColor());
  double currentX() const { return cx_; }
  double currentY() const { return cy_; }

  // ---- what was drawn ----
  const std::vector<Primitive>& drawn() const { return drawn_; }
  const QImage& bitmap() const { return image_; }

 signals:
  void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
  void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, double x, double y);
  void mouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, double x, double y);
  void repaintNeeded();  // a picture that is not persistent lost its drawing

 protected:
  void paintEvent(QPaintEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void hideEvent(QHideEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;

 private:
  QColor penColor(const QColor& requested) const;
  void record(Primitive p);
  void fitImage();

  QImage image_;
  std::vector<Primitive> drawn_;
  double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  bool twipScale_ = true;
  bool valid_ = true;
  double cx_ = 0, cy_ = 0;
  int lineWidth_ = 1;
  bool dotted_ = false;
  bool persistent_ = true;
  bool border_ = true;
  QColor foreground_;
  QColor background_;
};

}  // namespace miboedit::tk
