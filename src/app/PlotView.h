#pragma once
// Reading values off the plot, zooming and panning it.
//
// An overlay lies over the plot window's image: while the pointer is over
// the plane after a Draw it shows x and y of the pointer and f(x) of the
// last Draw's expression, with a faint cross-hair, and the rectangle of a
// Ctrl+drag, and rings at marked points (the Analysis window's findings).
// It paints on the screen only, never into the plane, so Save Image, Copy
// Image and graph2d-render never contain it.
//
// A view change (wheel, drag, Ctrl+drag, the zoom and pan keys, Home, Back
// and Forward) writes the new ranges into the panel's four edit boxes and
// replays the current page with them: the plane changes only through the
// Draws the panel makes. A view that the Draws could not map is refused
// before anything is drawn, and the overlay says why.
//
// Positions (columns, rows, the pointer's pixel) are the plane's pixels. On
// a high-density screen they are device pixels, several to one pixel of the
// screen's layout; the overlay is painted in that layout, so its text, lines
// and rings keep their apparent size.

#include <QWidget>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ControlPanel.h"

class QPainter;
class TDraw2D;

/// A world window: x from, x to, y from, y to.
struct TWorldWindow {
  double XMin, XMax, YMin, YMax;
  friend bool operator==(const TWorldWindow&, const TWorldWindow&) = default;
};

/// The mapping of the last SetWindow, from which plane positions are turned
/// back into world coordinates.
struct TMapping {
  double ScaleX, OffsetX, ScaleY, OffsetY;
};

/// The world window and the mapping of the record's last Draw.
TWorldWindow DrawnWindow(const TDraw2D& plot);
TMapping DrawnMapping(const TDraw2D& plot);

/// World x of a plane column and world y of a plane row (pixel centres at
/// whole numbers: column c is the one PixelX maps that x to). Carried in the
/// extended type, rounded to a double once.
double WorldX(const TMapping& mapping, double column);
double WorldY(const TMapping& mapping, double row);

/// The window zoomed by factor (above 1 in, below 1 out) about the world
/// point at plane position (column, row), which stays where it is.
TWorldWindow ZoomedWindow(const TWorldWindow& window, const TMapping& mapping, double column,
                          double row, double factor);
/// The window whose picture is the old one moved by the given pixels
/// (right and down positive): what a drag by that much shows.
TWorldWindow PannedWindow(const TWorldWindow& window, const TMapping& mapping, double columns,
                          double rows);
/// The window moved by tenths of its own width and height (right and up
/// positive).
TWorldWindow ShiftedWindow(const TWorldWindow& window, int tenthsX, int tenthsY);
/// The window covering the plane rectangle between two corners, either way
/// round; the orientation of the mapping is kept.
TWorldWindow RectangleWindow(const TMapping& mapping, double column1, double row1, double column2,
                             double row2);

/// The texts a view writes into the edit boxes for the window on a plane of
/// width x height pixels: for each bound the ShortText within a sixteenth of
/// a pixel of it, "." as the decimal point.
TViewRanges ViewTexts(const TWorldWindow& window, int width, int height);

/// Why the window cannot be shown, in a few English words, or an empty
/// string when every Draw of the page can map it: its bounds must be finite
/// doubles that differ, a step of 800 segments (the most a Draw takes) must
/// move x at both ends, SetWindow must not overflow and, when axes are
/// drawn, the axis lines at 0 and the first tick of each axis (AxisTicks)
/// must map inside the 32-bit pixel range. Tried on the record's mapping and
/// put back: the plane and the mapping are unchanged.
std::string ViewRefusal(TDraw2D& plot, const TWorldWindow& window, bool axes);

/// What the overlay says about one plane pixel.
struct TReadout {
  std::string X;      ///< x of the pixel, to the digits one pixel resolves
  std::string Y;      ///< y of the pixel, likewise
  std::string Value;  ///< f(x) at the x shown, or the engine's message, or the fault's text
  /// Whether there is an f(x): not when the last Draw was a parametric or
  /// polar curve, which has no value at an x to show (Value is empty then).
  bool HasValue = true;
};
/// The readout of plane pixel (column, row) in the last Draw's window, or
/// nothing before the first Draw. f(x) is the record's compiled program run
/// by the engine at the value of the x text shown, on a copy of the record's
/// variables; a conversion that failed gives its message, a fault its text
/// as the fault box writes it. Changes nothing in the record.
std::optional<TReadout> ReadoutAt(const TDraw2D& plot, int column, int row);
/// The readout of the world point (x, y) in the last Draw's window, with the
/// digits a pixel of it resolves, as ReadoutAt gives it for the pixel whose
/// world point that is; nothing before the first Draw.
std::optional<TReadout> ReadoutAtPoint(const TDraw2D& plot, double x, double y);

/// A point marked above the plane. Kept in world coordinates, so that it
/// stays on its point of the curve through every zoom and pan.
struct TMark {
  double X = 0, Y = 0;
  std::string Label;  ///< what the overlay says while the pointer is near it
  /// A dot at (X, Y) of the curve itself, drawn with the ring: open where
  /// the curve has no value (a hole, a jump's end), filled where it has.
  struct TDot {
    double Y = 0;
    bool Filled = false;
    friend bool operator==(const TDot&, const TDot&) = default;
  };
  std::vector<TDot> Dots{};
  friend bool operator==(const TMark&, const TMark&) = default;
};

/// The overlay over the plot window's image and the view's history. One is
/// made for the plot window by AttachPlotView.
class TPlotView : public QWidget {
 public:
  TPlotView(TControl_Panel& panel, TDraw2D& plot);

  /// Shows a window: refused (with the reason kept as the note) when
  /// ViewRefusal names one for it or for the values of its texts; otherwise
  /// the texts of ViewTexts are written into the edit boxes (each showing
  /// its beginning), the page is replayed with them and, when record is set,
  /// the view joins the history after the current one. Returns whether it
  /// was shown.
  bool ShowWindow(const TWorldWindow& window, bool record = true);
  /// Zooms by 2^notches about the plane position (column, row).
  bool ZoomAt(double column, double row, int notches);
  /// Zooms by 2^notches about the centre of the plane (+ and -).
  bool ZoomCentre(int notches);
  /// Pans by tenths of the range (the arrow keys: one), as ShiftedWindow.
  bool Pan(int tenthsX, int tenthsY);
  /// The ranges before the first zoom (Home), as a new view.
  bool Home();
  /// The previous and the next view of the history (Alt+Left, Alt+Right).
  bool Back();
  bool Forward();

  /// The overlay's lines for the pointer's last position over the plane
  /// ("x = …", "y = …", "f(x) = …"), then the note, if any. Empty before the
  /// first Draw and while the pointer is not over the plane, but for the
  /// note.
  std::vector<std::string> OverlayLines() const;
  /// The note: why the last view was refused, or how many curves ended early
  /// in it; empty otherwise.
  const std::string& Note() const { return note_; }
  /// Takes the note away: it speaks of the last view, and the next step of
  /// the history (a Draw, Clear, Undo, Redo, a curve's change) is news of
  /// its own.
  void ForgetNote();
  /// Puts a note of its own above the plane (what waits to be restored),
  /// in place of any before; it goes as ForgetNote takes it.
  void SetNote(std::string note);
  /// Puts rings at the points (in place of any before), none of them
  /// selected; an empty list takes them all away.
  void SetMarks(std::vector<TMark> marks);
  const std::vector<TMark>& Marks() const { return marks_; }
  /// Highlights one mark (nullopt: none).
  void SelectMark(std::optional<std::size_t> index);
  std::optional<std::size_t> SelectedMark() const { return selected_; }
  /// Where a mark lies in the last Draw's mapping: its unrounded column and
  /// row, whose pixel is the one PixelX and PixelY give. Nothing when it
  /// lies off the plane, or before the first Draw.
  std::optional<QPointF> MarkPosition(std::size_t index) const;
  /// Puts the readout at the world point as if the pointer stood on its
  /// pixel (ReadoutAtPoint; the cross-hair there). Returns false, and
  /// changes nothing, when the point lies off the plane.
  bool ShowReadoutAt(double x, double y);

  /// Called after every view shown (the table of values follows it).
  std::function<void()> OnViewChanged;
  /// Whether any Draw of the page draws axes, which decides whether a view
  /// must keep the axes' ticks mappable. The panel's Show Axes unless set.
  std::function<bool()> PageHasAxes;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class TDrag { None, Pan, Rectangle };

  void PointerAt(QPointF position);
  void PointerLeft();
  void Press(QPointF position, bool rectangle);
  void DragTo(QPointF position);
  void Release(QPointF position);
  void Wheel(QPointF position, int angleDelta);
  bool Drawn() const;
  // The plane position of a world point, when it lies within `margin`
  // pixels of the plane.
  std::optional<QPointF> PositionOf(double x, double y, double margin) const;
  // The mark nearest the pointer, when it is near enough to name.
  std::optional<std::size_t> MarkNearPointer() const;
  void PaintMarks(QPainter& painter) const;
  // Starts the history afresh when the plane no longer shows its current
  // view (a Draw with other ranges since).
  void SyncHistory();
  void Record(const TViewRanges& view);
  void ShowRanges(const TViewRanges& view, bool record);

  TControl_Panel& panel_;
  TDraw2D& plot_;
  QObject* image_;  // the plot window's image, whose events are watched
  std::optional<QPoint> pointer_;
  std::optional<TReadout> readout_;
  std::string note_;
  std::vector<TViewRanges> views_;
  std::size_t current_ = 0;
  int wheelRest_ = 0;  // eighths of a degree not yet a whole notch
  TDrag drag_ = TDrag::None;
  QPointF pressAt_;
  QPointF dragAt_;
  TWorldWindow pressWindow_{};
  TMapping pressMapping_{};
  std::optional<TViewRanges> dragShown_;
  std::vector<TMark> marks_;
  std::optional<std::size_t> selected_;
};

/// Gives the plot window its overlay, the view actions (Zoom In +, Zoom Out
/// -, Reset View Home, Back Alt+Left, Forward Alt+Right, in its context
/// menu and its View menu; Pan Left, Right, Up and Down, the arrow keys, in
/// the View menu only) and the mouse's wheel and drags. Returns the overlay,
/// owned by the plot window.
TPlotView* AttachPlotView(TControl_Panel& panel, TDraw2D& plot);
/// The overlay that AttachPlotView gave the plot window, or nullptr.
TPlotView* PlotViewOf(const TDraw2D& plot);
