#pragma once
// The plot of a graph workspace window: its picture (GraphPicture.h) painted
// at the widget's size and device pixel ratio, and above it what is never
// part of the picture: the trace's readout, the points of interest and
// their labels, and the band an area tool is dragging. Zoom, pan and the
// tools' clicks are told to whoever owns the plot; the plot changes no
// document itself.

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GraphPicture.h"
#include "GraphScene.h"

/// A point of interest: a dot on a curve with its label.
struct TGraphMark {
  double X = 0, Y = 0;
  TColor Color = 0;
  std::string Label;
};

/// The plot widget.
class TGraphPlot : public QWidget {
 public:
  explicit TGraphPlot(QWidget* parent);

  /// Shows the scene: painted at once, at the widget's size in device
  /// pixels (at least one), through the cache, watched as a Draw is (a long
  /// picture shows the progress window with Cancel).
  void Show(const TGraphScene& scene);
  /// The picture as last painted, and what it drew.
  const QImage& Picture() const { return picture_; }
  const TGraphDrawn& Drawn() const { return drawn_; }
  const TGraphScene& Scene() const { return scene_; }
  /// How many rows the last picture sampled afresh.
  std::size_t Sampled() const { return cache_.Sampled(); }

  /// What a click on the plot does.
  enum class TTool { None, Tangent, Area };
  void SetTool(TTool tool);
  TTool Tool() const { return tool_; }
  /// Whether the pointer's x is traced on a curve.
  void SetTracing(bool on);
  bool Tracing() const { return tracing_; }
  /// The row (of the scene) that trace and the tools follow; none: the
  /// curve nearest to the pointer.
  std::optional<std::size_t> ChosenRow;

  /// The points of interest shown, and the one whose label is pinned.
  void SetMarks(std::vector<TGraphMark> marks);
  const std::vector<TGraphMark>& Marks() const { return marks_; }
  /// The label shown now: of the mark under the pointer or the one pinned.
  std::string MarkLabel() const;

  /// The trace's readout ("name: (x, y)"; empty: none).
  const std::string& Readout() const { return readout_; }
  /// Moves the pointer to a place of the widget (pixels of the layout), as
  /// a mouse move does: the trace and the marks' labels follow.
  void PointAt(QPointF at);
  /// The world point at a place of the widget, in the picture's window.
  QPointF WorldAt(QPointF at) const;
  /// The place of the widget of a world point.
  QPointF PlaceOf(QPointF world) const;

  /// The world window the user asked for by zooming or panning (the
  /// picture's window moved or scaled); gesture when it continues the
  /// mouse's or the wheel's motion.
  std::function<void(const TGraphView& window, bool gesture)> OnView;
  /// Home: the view to start with.
  std::function<void()> OnHome;
  /// The tangent tool clicked at x on a row; the area tool dragged from
  /// one x to another over a row (with Shift: between the two curves
  /// nearest to where it began).
  std::function<void(std::size_t row, double x)> OnTangent;
  std::function<void(std::size_t row, std::optional<std::size_t> other, double from, double to)>
      OnArea;
  /// Escape on the plot.
  std::function<void()> OnEscape;
  /// Zooms the picture's window about its middle by factor (2: twice as
  /// much shown).
  void Zoom(double factor);
  void Pan(double columns, double rows);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void Paint();
  // The row trace and the tools take at a place: the chosen one, or the
  // curve y = f(x) nearest to it.
  std::optional<std::size_t> RowAt(QPointF at) const;
  // The curves y = f(x) that drew, nearest to a place first.
  std::vector<std::size_t> RowsNear(QPointF at) const;
  void ZoomAbout(QPointF world, double factor, bool gesture);
  double Ratio() const;

  TGraphScene scene_;
  TGraphCache cache_;
  QImage picture_;
  TGraphDrawn drawn_;
  TTool tool_ = TTool::None;
  bool tracing_ = false;
  std::vector<TGraphMark> marks_;
  std::optional<std::size_t> hovered_, pinned_;
  std::optional<QPointF> pointer_;
  std::string readout_;
  std::optional<QPointF> traced_;  // the traced point, in the world
  // A drag: where it began (pan or the area tool) and the window then.
  std::optional<QPointF> pressed_;
  TGraphView pressedWindow_;
  std::optional<double> areaFrom_, areaTo_;
  bool dragged_ = false;
  bool between_ = false;
};
