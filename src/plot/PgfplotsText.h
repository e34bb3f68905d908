#pragma once
// A picture for LaTeX documents: a tikzpicture with one pgfplots axis whose
// curves are lists of coordinates that our engine computed. TeX computes
// nothing: no \addplot holds an expression, so TeX's own arithmetic never
// samples a curve again (its few samples, its lines across poles, its
// "Dimension too large" near them).
//
// The description is plain data: whoever draws a picture (the classic page,
// PgfplotsPage.h; the graph workspace) fills it from what it drew, and the
// writer only writes. A branch is a run of points to be joined, so a curve
// breaks exactly where its branches end; its points are written as given,
// in the shortest text that reads back to the same double, with "." as the
// decimal point whatever the locale. Where a branch leaves the view by more
// than a margin it is cut there, with an end point interpolated on the
// margin's edge (on a log axis, in its logarithm), so that no coordinate
// TeX maps lies far outside the axis: a value near a pole never reaches
// TeX's dimensions.
//
// The file is meant to be \input into a document whose preamble has
//   \usepackage{pgfplots}
//   \pgfplotsset{compat=1.18}
//   \usepgfplotslibrary{fillbetween}
// (the last one only for documents that shade between named paths of their
// own: the areas here are closed paths of computed coordinates).

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Color.h"

/// How an axis maps its values: evenly, or evenly in their base-10
/// logarithm (pgfplots' mode=log).
enum class TPgfScale : std::uint8_t { Linear, Log };

/// Where the axis lines lie: through the origin (an axis line whose origin
/// lies outside the other range is left out with its ticks, as a plane
/// that draws it off its edge shows nothing of it), as a frame at the
/// border, or nowhere (no lines, ticks or tick labels).
enum class TPgfAxisLines : std::uint8_t { Origin, Border, None };

/// How a curve's line is drawn.
enum class TPgfLineStyle : std::uint8_t { Solid, Dashed, Dotted };

/// The unit of the picture's size: TeX's point (1/72.27 inch) or the
/// centimetre.
enum class TPgfUnit : std::uint8_t { Pt, Cm };

/// Where the legend stands: in a corner inside the axis, or outside it at
/// the right.
enum class TPgfLegendPlace : std::uint8_t { NorthEast, NorthWest, SouthEast, SouthWest, OuterEast };

/// A point in world coordinates.
struct TPgfPoint {
  double X = 0;
  double Y = 0;
  friend bool operator==(const TPgfPoint&, const TPgfPoint&) = default;
};

/// One axis of the picture.
struct TPgfAxis {
  /// The view's range: Min at the left (or bottom) edge, Max at the right
  /// (or top); Min above Max mirrors the axis.
  double Min = -1;
  double Max = 1;
  TPgfScale Scale = TPgfScale::Linear;
  /// Where ticks stand, in world values; nullopt lets pgfplots choose.
  std::optional<std::vector<double>> Ticks;
  /// The ticks' labels, one for each of Ticks, as plain text (a label that
  /// reads as a number is set as one, with a true minus sign); empty: the
  /// tick values as pgfplots writes them.
  std::vector<std::string> TickLabels;
  /// The labels count multiples of 10^LabelExponent, noted once as
  /// "·10^e" at the far end of the axis.
  std::optional<int> LabelExponent;
  /// The axis' name (plain text), or empty for none.
  std::string Name;
};

/// One shown curve: its branches, each a run of joined points, in its
/// colour, width and style.
struct TPgfCurve {
  /// The legend's entry for it (plain text); empty: not in the legend.
  std::string Name;
  TColor Color = 0;
  /// The line's width in TeX points.
  double LineWidth = 0.4;
  TPgfLineStyle Style = TPgfLineStyle::Solid;
  std::vector<std::vector<TPgfPoint>> Branches;
};

/// A point drawn as a dot, with an optional label (plain text) beside it.
struct TPgfMark {
  TPgfPoint At;
  std::string Label;
  TColor Color = 0;
};

/// A shaded area: the closed path along Upper and back along Lower, or,
/// with Lower empty, down to the x axis (y = 0; on a log y axis, the view's
/// bottom) below Upper's first and last points.
struct TPgfArea {
  std::vector<TPgfPoint> Upper;
  std::vector<TPgfPoint> Lower;
  TColor Color = 0;
  /// How much of the colour covers what lies below: 0 .. 1.
  double Opacity = 0.25;
};

/// A whole picture: one axis environment of Width x Height (in Unit; the
/// axis' box itself, tick labels and names around it), its areas below
/// its curves and its marks above them.
struct TPgfPicture {
  TPgfAxis X;
  TPgfAxis Y;
  double Width = 12;
  double Height = 12;
  TPgfUnit Unit = TPgfUnit::Cm;
  TPgfAxisLines AxisLines = TPgfAxisLines::Border;
  /// The colour of the axis lines, ticks and tick labels; nullopt:
  /// pgfplots' own.
  std::optional<TColor> AxisColor;
  /// The length of the tick marks in TeX points, across the axis line;
  /// nullopt: pgfplots' own.
  std::optional<double> TickLength;
  /// Grid lines at the major ticks.
  bool Grid = false;
  /// A legend of the curves with a name.
  bool Legend = false;
  TPgfLegendPlace LegendPlace = TPgfLegendPlace::NorthEast;
  std::vector<TPgfArea> Areas;
  std::vector<TPgfCurve> Curves;
  std::vector<TPgfMark> Marks;
};

/// Why a picture cannot be written (English; shown through the
/// "PgfplotsText" context), or an empty string when it can: each range two
/// different finite numbers, positive on a log axis, and a positive finite
/// size.
std::string PgfplotsRefusal(const TPgfPicture& picture);

/// The picture as the text of a .tex file (UTF-8): a tikzpicture with the
/// colours defined in it by \definecolor and one axis environment; one
/// \addplot of coordinates for each part of a branch that lies within the
/// view's margin (a branch of fewer than two such points draws nothing);
/// the same bytes in every locale. Empty when PgfplotsRefusal refuses the
/// picture.
QByteArray PgfplotsText(const TPgfPicture& picture);

/// What lies of a branch within the rectangle from `low` to `high` (in the
/// axes' mapped coordinates: the value, or its base-10 logarithm on a log
/// axis): its parts, each cut where it leaves the rectangle with an end
/// interpolated on the edge; a point that is not finite, or not positive on
/// a log axis, breaks the branch. Points inside keep their values exactly.
std::vector<std::vector<TPgfPoint>> ClipBranch(const std::vector<TPgfPoint>& branch, TPgfPoint low,
                                               TPgfPoint high, TPgfScale x, TPgfScale y);
