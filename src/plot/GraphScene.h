#pragma once
// The graph workspace's picture as plain data: rows of curves and points,
// shaded areas and tangents, one view for all of them, and the options of
// the grid, the axes and the legend. PaintGraph (GraphPicture.h) paints a
// scene; the window, Save Image, Copy Image, Print and graph2d-render all
// make one and hand it over, so that each shows the same picture.
//
// Nothing here knows a window or a file. A scene holds what to draw, not
// how it was typed: a row of the standard notation arrives compiled (or with
// the message that refused it), a row of the control panel's language as its
// texts.

#include <QtGlobal>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AxisScale.h"
#include "Color.h"
#include "DrawData.h"
#include "Expression.h"
#include "Parameters.h"
#include "Relation.h"

/// How a curve's line is drawn.
enum class TLineStyle : std::uint8_t { Solid, Dashed, Dotted };

/// Where the legend stands, if anywhere.
enum class TLegendPlace : std::uint8_t { Hidden, TopLeft, TopRight, BottomLeft, BottomRight };

/// The thinnest and the widest line of a row, and the width a new row gets,
/// in pixels of the screen's layout.
inline constexpr double kMinRowWidth = 1;
inline constexpr double kMaxRowWidth = 5;
inline constexpr double kDefaultRowWidth = 2;

/// The compiled programs of a curve that arrive compiled (the standard
/// notation's): X is f(x) of y = f(x), x(t) of a parametric curve or x(t) =
/// r(t)*cos(t) of a polar one; Y is y(t) of the other two kinds.
struct TRowPrograms {
  TPostfixProgram X{};
  TPostfixProgram Y{};
};

/// A point of a row of points, with its label (empty: none).
struct TGraphPoint {
  double X = 0;
  double Y = 0;
  std::string Label;
  friend bool operator==(const TGraphPoint&, const TGraphPoint&) = default;
};

/// The settings a curve row starts with: drawn where defined, so that √x,
/// ln x and 1/x draw where they have values and break where they have none.
inline TDrawSettings DefinedCurve(TCurveKind kind = TCurveKind::Function) {
  TDrawSettings settings;
  settings.WhereDefined = true;
  settings.Kind = kind;
  return settings;
}

/// One row of the workspace: a curve or a list of points, and how it looks.
struct TGraphRow {
  enum class TKind : std::uint8_t {
    Curve,   ///< y = f(x), parametric or polar: Curve says which
    Points,  ///< the dots of Points
    /// The curve or region of Relation, proved pixel by pixel
    /// (ProvedRelation.h) at the picture's device pixels.
    Relation,
  };
  TKind Kind = TKind::Curve;
  /// What the legend calls the row; empty: the curve's text (CurveText).
  std::string Name;
  /// The curve: its kind, its expressions (unless Programs holds them), the
  /// t range of a parametric or polar curve and whether it is drawn only
  /// where defined. Its world window, segments, axes and colour are not
  /// read: the scene's view, the picture's size and Color say those.
  TDrawSettings Curve = DefinedCurve();
  /// When set, the curve's compiled programs, evaluated in place of
  /// Curve.Expression and Curve.YOfT (which then only name the row).
  std::shared_ptr<const TRowPrograms> Programs;
  /// Non-empty: the row was refused before it could be drawn (its text does
  /// not read); it draws nothing and this is its message.
  std::string Message;
  /// The points of a row of points.
  std::vector<TGraphPoint> Points;
  /// The relation of a row of that kind, its sides compiled.
  std::shared_ptr<const TRelation> Relation;
  bool Visible = true;
  TColor Color = 0;
  /// The line's width in pixels of the screen's layout, kMinRowWidth ..
  /// kMaxRowWidth; a dot of a row of points is a little wider than it.
  double Width = kDefaultRowWidth;
  TLineStyle Style = TLineStyle::Solid;
  /// A curve y = f(x) is drawn only for x within these, where given.
  std::optional<double> DomainFrom, DomainTo;
};

/// The area between a curve y = f(x) and the x axis, or another such curve,
/// over From .. To, shaded in the colour of the first. The value is the
/// analysis', given as the text to show in its middle (empty: none).
struct TGraphArea {
  std::size_t Row = 0;
  std::optional<std::size_t> Other;
  double From = 0;
  double To = 0;
  std::string Label;
};

/// A tangent of a row: the line through (X, Y) of that slope, from X -
/// HalfWidth to X + HalfWidth, in the row's colour.
struct TGraphTangent {
  std::size_t Row = 0;
  double X = 0;
  double Y = 0;
  double Slope = 0;
  double HalfWidth = 1;
};

/// The world window asked for: x from XMin to XMax, y from YMin to YMax.
struct TGraphView {
  double XMin = -10;
  double XMax = 10;
  double YMin = -10;
  double YMax = 10;
  friend bool operator==(const TGraphView&, const TGraphView&) = default;
};

/// How the picture around the curves looks.
struct TGraphOptions {
  /// Grid lines at the labelled ticks, and finer ones between them.
  bool Grid = true;
  bool MinorGrid = true;
  /// The axes' lines, ticks and numbers.
  bool Axes = true;
  /// A unit is as long on the y axis as on the x axis: the view is widened
  /// about its middle, along y or along x, until it is, so that a circle is
  /// round.
  bool EqualScale = true;
  /// Ticks at multiples of pi (π/2, π, 3π/2 ...) instead of decimals (on a
  /// linear axis only).
  bool PiTicksX = false;
  bool PiTicksY = false;
  /// Each axis linear or logarithmic (base 10). A logarithmic axis takes
  /// only a range wholly above 0 (AxesRefusal, GraphAxes.h); its numbered
  /// ticks stand at powers of ten and its finer ones at 2 … 9 times them.
  /// An equal scale holds between two axes of one scale only: two
  /// logarithmic axes then give a decade as many pixels on both.
  TAxisScale XScale = TAxisScale::Linear;
  TAxisScale YScale = TAxisScale::Linear;
  /// The axes' names, at their positive ends (empty: none).
  std::string XName = "x";
  std::string YName = "y";
  TLegendPlace Legend = TLegendPlace::TopRight;
  /// Smooth edges for the curves, dots and shaded areas. Without, a solid
  /// curve one pixel wide in a picture at a ratio of 1 is drawn pixel for
  /// pixel as the control panel's plane draws it.
  bool Antialiasing = true;
};

/// Everything a picture of the workspace shows.
struct TGraphScene {
  std::vector<TGraphRow> Rows;
  std::vector<TGraphArea> Areas;
  std::vector<TGraphTangent> Tangents;
  TGraphView View;
  TGraphOptions Options;
  /// The values of the control panel's language's parameters k n r s t y z
  /// that its rows read.
  TParameterTexts Parameters{};
};

// ---- colours

/// The colours new rows get, in this order: Okabe and Ito's palette, which
/// readers with any common colour blindness tell apart, without its black
/// (the axes') and its yellow (too pale on white).
inline constexpr std::array<TColor, 6> kRowPalette = {
    RGBColor(0, 114, 178),    // blue
    RGBColor(213, 94, 0),     // vermilion
    RGBColor(0, 158, 115),    // bluish green
    RGBColor(204, 121, 167),  // reddish purple
    RGBColor(230, 159, 0),    // orange
    RGBColor(86, 180, 233),   // sky blue
};

/// The colours of what is not a row: the paper, the grid and the axes with
/// their numbers. No row's colour of the palette is any of them.
inline constexpr TColor kPaperColor = RGBColor(255, 255, 255);
inline constexpr TColor kMinorGridColor = RGBColor(236, 236, 236);
inline constexpr TColor kMajorGridColor = RGBColor(208, 208, 208);
inline constexpr TColor kAxisColor = RGBColor(51, 51, 51);

/// The colour for a new row beside rows of these colours: the first of the
/// palette that the fewest of them have, so that a new row takes a colour
/// no row has while there is one, and the colour of a deleted row comes
/// back first.
TColor NextRowColor(const std::vector<TColor>& used);
