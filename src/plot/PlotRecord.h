#pragma once
// The record of one plot and the plane it draws on, free of any window:
// world window, mapping to pixels, the expression's variables, sampled
// points, compiled program, curve colour and error text. The plot window
// (Draw2D.h) is one such record over its picture; graph2d-render, the tests
// and anything that draws where nothing is shown use a bitmap plane.

#include <array>
#include <cstdint>
#include <string>

#include "Canvas.h"
#include "Color.h"
#include "DrawData.h"
#include "Expression.h"

/// One sample of a curve (world coordinates). Z travels with the point but
/// nothing sets or reads it.
struct TPlotPoint {
  double X;
  double Y;
  double Z;
};

/// Capacity of the point table: indexes 0 .. 800.
inline constexpr int MaxPointIndex = 800;
using TPointTable = std::array<TPlotPoint, MaxPointIndex + 1>;

/// The plane's size as the program starts, and the sizes a plane may have:
/// each side from kMinPlaneSide to kMaxPlaneSide pixels. Memory and the
/// time of a Draw grow with the pixel count, which these bound.
inline constexpr int kStandardPlaneSide = 500;
inline constexpr int kMinPlaneSide = 50;
inline constexpr int kMaxPlaneSide = 8192;
/// Whether a plane of width x height pixels is allowed.
constexpr bool PlaneSizeAllowed(int width, int height) {
  return width >= kMinPlaneSide && width <= kMaxPlaneSide && height >= kMinPlaneSide &&
         height <= kMaxPlaneSide;
}

/// A pixel position: column (0 at the left) and row (0 at the top).
struct TPixel {
  std::int32_t X;
  std::int32_t Y;
};

/// What a plane may note beside its pixels: every curve segment, canvas line
/// and text a Draw puts on it, as it puts them there. A vector picture of
/// the page is made from these, so that it holds exactly what the Draws
/// drew, through the same sampler and axes code.
class TPlaneRecorder {
 public:
  virtual ~TPlaneRecorder() = default;
  /// A curve segment from point `from` to point from + 1 of a Draw's point
  /// table, drawn in the colour; the ends are the unrounded column and row
  /// (ColumnOf, RowOf) whose rounding gives the pixels joined.
  virtual void CurveSegment(std::int32_t from, double x1, double y1, double x2, double y2,
                            TColor color) = 0;
  /// A canvas line from pixel (x1, y1) to pixel (x2, y2), the end excluded.
  virtual void CanvasLine(int x1, int y1, int x2, int y2, TColor color) = 0;
  /// A text in the font and colour with its cell's top left corner at pixel
  /// (x, y).
  virtual void Text(int x, int y, const std::string& text, const QFont& font, TColor color) = 0;
  /// Pixels x1 .. x2-1 of a row painted in the colour by a proved picture
  /// (ProvedCurve.h's PaintStates). Ignored unless overridden.
  virtual void PixelRun(int x1, int row, int x2, TColor color) {
    static_cast<void>(x1);
    static_cast<void>(row);
    static_cast<void>(x2);
    static_cast<void>(color);
  }
};

/// Where a plot draws: a 24-bit bitmap, the canvas on it and the size the
/// plane has (the bitmap's own size only guards memory).
class TPlotPlane {
 public:
  virtual ~TPlotPlane() = default;
  /// The plane's pixels.
  virtual TBitmap& PlaneBitmap() = 0;
  /// The canvas on PlaneBitmap (axes and text).
  virtual TCanvas& PlaneCanvas() = 0;
  /// Width and height of the plane in pixels.
  virtual int PlaneWidth() const = 0;
  virtual int PlaneHeight() const = 0;
  /// Shows the plane as it is now, where it is shown at all. Every write of
  /// the record and of the canvas notes its pixels on the bitmap
  /// (TBitmap::Changed), so a plane may show only those.
  virtual void ShowPlane() = 0;
  /// The colour of what holds the plane (a Draw starts the canvas's font in
  /// it); white unless overridden.
  virtual TColor HolderColor() const { return 0xFFFFFF; }
  /// Plane pixels to one pixel of the screen's layout (the device pixel
  /// ratio of a window on a high-density screen); 1 unless overridden.
  /// Curves stay one plane pixel wide; the axes' tick marks, label offsets
  /// and font grow by it, so that they keep their apparent size.
  virtual double PixelRatio() const { return 1.0; }
  /// A length of the axes' layout, given for a ratio of 1, in plane pixels:
  /// length times PixelRatio, rounded; exactly length at a ratio of 1.
  int ScaledLength(int length) const;
  /// Whoever notes what is drawn on this plane, or nullptr (the default):
  /// the pixels are drawn the same either way.
  virtual TPlaneRecorder* Recorder() { return nullptr; }
};

/// A plane that is only a bitmap: nothing shows it.
class TBitmapPlane final : public TPlotPlane {
 public:
  /// A white plane of width x height pixels.
  TBitmapPlane(int width, int height);
  TBitmap& PlaneBitmap() override { return bitmap_; }
  TCanvas& PlaneCanvas() override { return canvas_; }
  int PlaneWidth() const override { return bitmap_.Width(); }
  int PlaneHeight() const override { return bitmap_.Height(); }
  void ShowPlane() override {}

 private:
  TBitmap bitmap_;
  TCanvas canvas_{bitmap_, nullptr};
};

/// The record of one plot, drawing on a plane that outlives it.
class TPlotRecord {
 public:
  /// Every field starts at zero.
  explicit TPlotRecord(TPlotPlane& plane);
  // The engine reads the variables through pointers into this record.
  TPlotRecord(const TPlotRecord&) = delete;
  TPlotRecord& operator=(const TPlotRecord&) = delete;

  /// The plane this record draws on.
  TPlotPlane& Plane() { return plane_; }
  const TPlotPlane& Plane() const { return plane_; }

  std::uint8_t* RowPtr = nullptr;                 ///< row being written; no meaning between calls
  double ScaleX = 0;                              ///< pixels per world unit along x
  double ScaleY = 0;                              ///< pixels per world unit along y
  double OffsetX = 0;                             ///< pixel column of world x = 0
  double OffsetY = 0;                             ///< pixel row of world y = 0
  double XMin = 0, XMax = 0, YMin = 0, YMax = 0;  ///< the world window
  double VarX = 0;                                ///< the expression's X
  double VarY = 0;                                ///< the expression's Y
  double StepX = 0;                               ///< sampling step in x
  double VarT = 0, VarR = 0, VarS = 0, VarZ = 0, VarK = 0, VarN = 0;
  std::uint8_t CurveRed = 0, CurveGreen = 0, CurveBlue = 0;
  TPointTable Points{};
  TPostfixProgram Postfix{};
  std::string ErrorText;
  /// The kind of the last Draw's curve. A parametric or polar Draw leaves
  /// its x(t) program in Postfix and its y(t) program in PostfixY, and the t
  /// of each point in ParameterT (index for index with Points).
  TCurveKind Kind = TCurveKind::Function;
  TPostfixProgram PostfixY{};
  std::array<double, MaxPointIndex + 1> ParameterT{};

  // ---- mapping and plane
  /// Computes ScaleX, ScaleY, OffsetX, OffsetY (in that order, each in the
  /// extended type and stored as a double) from the world window and the
  /// size of the plane. Raises ZeroDivide for equal bounds (later coefficients
  /// keep their old values) and Overflow for a coefficient beyond the double
  /// range. A reversed window mirrors the plane.
  void SetWindow(double xMin, double xMax, double yMin, double yMax);
  /// Pixel column of world x: round(ScaleX * x + OffsetX) in the extended
  /// type, ties to even. Raises InvalidOperation outside the 32-bit range.
  std::int32_t PixelX(double x) const { return RoundToInt(ColumnOf(x)); }
  /// Pixel row of world y: round(OffsetY - ScaleY * y), likewise.
  std::int32_t PixelY(double y) const { return RoundToInt(RowOf(y)); }
  /// The unrounded column that PixelX rounds: ScaleX * x + OffsetX, carried
  /// in the extended type without an intermediate double (62.5 * 0.2 lies
  /// just above 12.5 there, and the pixel is 263, not 262).
  Extended ColumnOf(double x) const { return Extended{ScaleX} * x + OffsetX; }
  /// The unrounded row that PixelY rounds: OffsetY - ScaleY * y.
  Extended RowOf(double y) const { return Extended{OffsetY} - Extended{ScaleY} * y; }
  /// Sets every pixel of the plane to the colour and shows the plane again.
  void FillPlane(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

  // ---- raster lines, straight into the plane
  /// Sets the pixels of the line from `from` to `to`, both ends included,
  /// when both ends lie in the plane, and notes them on the bitmap; otherwise
  /// draws nothing. Integer arithmetic only; one row address per row.
  void PutLine(TPixel from, TPixel to, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  /// Maps points 0 .. count-1 with PixelX and PixelY and joins each to the
  /// next with PutLine where both ends lie in the plane. count is at most
  /// 801. Raises InvalidOperation where a point maps outside the 32-bit
  /// range (the segments before it stay drawn).
  void DrawPolyline(const TPointTable& points, std::uint16_t count, std::uint8_t red,
                    std::uint8_t green, std::uint8_t blue);

  // ---- axes, through the canvas of the plane
  /// Canvas line in the colour from the pixel of p1 to that of p2 (end
  /// excluded).
  void CanvasLine(const TPlotPoint& p1, const TPlotPoint& p2, std::uint8_t red, std::uint8_t green,
                  std::uint8_t blue);
  /// Horizontal canvas line from (from, at) to (to, at), world coordinates.
  void AxisLineX(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue);
  /// Vertical canvas line from (at, from) to (at, to), world coordinates.
  void AxisLineY(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue);
  /// The x axis over from .. to at y = at, with ticks at a power-of-ten
  /// spacing, integer labels and the "*10" exponent note.
  void DrawAxisX(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue);
  /// The y axis over from .. to at x = at, likewise.
  void DrawAxisY(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                 std::uint8_t blue);

  // ---- the expression engine, on this record's variables
  /// Compiles text into program (see the engine's ToPostfix).
  void ToPostfix(std::string text, std::string& errorText, TPostfixProgram& program) const;
  /// Evaluates program with this record's eight variables (see the engine's
  /// EvaluatePostfix).
  double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText) const;
  /// The engine's view of this record's eight variables.
  const TVariables& Variables() const { return variables_; }

 private:
  TPlotPlane& plane_;
  TVariables variables_;
};

/// The ticks of an axis over from .. to: tick k stands at k * Spacing and is
/// labelled k, for k from First to Last; Spacing is 10^Exponent as repeated
/// multiplication by 0.1 leaves it (1.0000000000000004 for exponent 0).
struct TAxisTicks {
  double Spacing;
  std::int32_t Exponent;
  std::int32_t First;
  std::int32_t Last;
};
/// The ticks that DrawAxisX and DrawAxisY draw for the range from .. to.
/// Raises ZeroDivide for a reversed range, InvalidOperation for an equal
/// one, and InvalidOperation when a tick index would leave the 32-bit range
/// (a window very far from zero, or an end beyond about 2.1 * 10^39).
TAxisTicks AxisTicks(double from, double to);

/// How many tick positions the axes have computed since the program started
/// (finding the first and last tick and drawing the ticks both count). The
/// work of an axis grows with the plane, not with the number of ticks in its
/// range; tests check that through this count.
std::int64_t AxisTickEvaluations();
