#pragma once
// Proved pictures: each pixel of a curve proved on (a point of the curve
// lies in it), off (none does) or left unknown, by the interval evaluation
// of the curve's compiled programs (Interval.h) instead of samples.
//
// A pixel is the closed world rectangle that the plot's mapping rounds to
// it: column c holds every x with c - 1/2 <= ScaleX x + OffsetX <= c + 1/2,
// exactly, so a point on the edge between two pixels lies in both (on a
// logarithmic axis, log10 x in place of x). What is
// proved is the real function the expression denotes (see Interval.h), not
// the evaluator's samples.
//
// y = f(x) is proved column by column (Tupper's column testing): the
// column's x-interval is split in two, again and again, until every pixel
// of the column is decided or its share of the budget is spent. A row that
// no enclosure of f over the pieces meets is off. A row is on when f at a
// point of the column lies in it, or when f is continuous on a piece and
// the row lies between its values at the piece's ends (the intermediate
// value theorem): a steep branch, a spike and an oscillation are drawn whole
// that way, and a branch that ends at an edge of its domain (sqrt(1-x^2) at
// 1) ends there with its value. Parametric and polar curves split their t
// range the same way, until each piece of the curve lies in one pixel.
//
// The budget counts subdivisions, so a proof gives the same picture on any
// machine; it is shared out evenly over the columns (or over equal pieces of
// the t range), so that one column that cannot be decided does not take the
// others' share.

#include <cstdint>
#include <vector>

#include "AxisScale.h"
#include "Color.h"
#include "DrawData.h"
#include "Interval.h"
#include "PlotRecord.h"
#include "Sampler.h"

/// What is proved of one pixel: of a curve, whether a point of it lies in
/// the pixel; of a region (the points where an inequality holds), also
/// whether the region covers the whole pixel.
enum class TPixelState : std::uint8_t {
  Off,      ///< no point of the curve (or region) lies in it
  On,       ///< some point of the curve (or region) lies in it
  Unknown,  ///< neither could be proved within the budget
  Inside,   ///< a region only: every point of the pixel lies in it
};

/// How a proof went.
struct TProofStatistics {
  std::int64_t Subdivisions = 0;  ///< pieces of x or t split in two
  std::int64_t Evaluations = 0;   ///< interval evaluations of a program
  bool Stopped = false;           ///< the watch stopped it: what was not proved is unknown
};

/// The state of every pixel of one curve on a plane of any size; all off
/// unless set.
class TPixelStates {
 public:
  TPixelStates() = default;
  TPixelStates(int width, int height, TPixelState fill = TPixelState::Off)
      : width_(width),
        height_(height),
        states_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// The state of the pixel at column, row (0, 0 at the top left).
  TPixelState At(int column, int row) const { return states_[Index(column, row)]; }
  void Set(int column, int row, TPixelState state) { states_[Index(column, row)] = state; }
  /// The states of one row, from column 0 on.
  const TPixelState* Row(int row) const { return states_.data() + Index(0, row); }
  /// How many pixels have the state.
  std::int64_t Count(TPixelState state) const;
  std::int64_t UnknownCount() const { return Count(TPixelState::Unknown); }

  TProofStatistics Statistics;

 private:
  std::size_t Index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(column);
  }
  int width_ = 0;
  int height_ = 0;
  std::vector<TPixelState> states_;
};

/// The default budget: about 8,000 subdivisions a column at 500 x 500, where
/// each of the prepared expressions needs fewer than 400 for all its columns
/// together and a column that cannot be decided (a removable hole) spends
/// its share in some 10 ms.
inline constexpr std::int64_t kDefaultProofSubdivisions = std::int64_t{1} << 22;

/// How much a proof may do.
struct TProofBudget {
  std::int64_t Subdivisions = kDefaultProofSubdivisions;
};

/// The mapping from world to pixel positions of a plane (as SetWindow
/// computes it) and the plane's size. On an axis of scale Logarithmic (a
/// picture of the graph workspace; the control panel's plane is linear),
/// the scale and offset map the decimal logarithm of the coordinate: column
/// c holds every x with c - 1/2 <= ScaleX log10 x + OffsetX <= c + 1/2,
/// the interval [10^a, 10^b] between the logarithms a and b of its edges,
/// and a value not above 0 lies in no pixel.
struct TPlaneMapping {
  double ScaleX = 0, OffsetX = 0, ScaleY = 0, OffsetY = 0;
  int Width = 0, Height = 0;
  TAxisScale XScale = TAxisScale::Linear;
  TAxisScale YScale = TAxisScale::Linear;
};

/// The record's mapping and its plane's size.
TPlaneMapping MappingOf(const TPlotRecord& plot);

/// The record's eight variables as point intervals: the parameters' values.
TIntervalVariables ParameterIntervals(const TPlotRecord& plot);

/// A curve to prove: its kind and compiled programs, as the sampler compiles
/// them (a polar r as the programs (r)*cos(t) and (r)*sin(t)), and its t
/// range.
struct TProvedCurve {
  TCurveKind Kind = TCurveKind::Function;
  TPostfixProgram X{};  ///< y = f(x): f; parametric and polar: x(t)
  TPostfixProgram Y{};  ///< parametric and polar: y(t)
  double TFrom = 0, TTo = 0;
};

/// Proves the pixels of a curve on a plane of mapping.Width x
/// mapping.Height: x (or t) takes its intervals, every other letter its
/// value from parameters. The watch is told Begin with the columns (or
/// pieces of t) done out of those expected, Poll often (it may throw
/// DrawInterrupted: the proof then stops, keeps what it proved, leaves every
/// other pixel unknown and says Stopped), and End. A program that
/// CheckIntervalProgram does not find Ready proves nothing: every pixel is
/// unknown; so is every pixel of a mapping too fine for doubles to tell its
/// pixels apart.
TPixelStates ProveCurve(const TProvedCurve& curve, const TPlaneMapping& mapping,
                        const TIntervalVariables& parameters, const TProofBudget& budget,
                        TSamplingWatch& watch);

/// ProveCurve for the curve a Draw has set up on the record: its mapping,
/// its parameters, its Kind and its compiled Postfix (and PostfixY), with t
/// from tFrom to tTo for the parametric and polar kinds.
TPixelStates ProveCurve(const TPlotRecord& plot, double tFrom, double tTo,
                        const TProofBudget& budget, TSamplingWatch& watch);

/// The light tint in which unknown pixels of a curve of that colour are
/// painted: three quarters of the way to white.
TColor UnknownTint(TColor color);

/// Paints the states onto the plane: on pixels in the colour, unknown ones
/// in its tint, off ones untouched (inside ones, which a curve has not, as
/// on ones). Pixels beyond either size are left. The pixels painted are
/// noted on the bitmap as changed; the plane is not shown again (the caller
/// does that, as after a polyline).
void PaintStates(TPlotPlane& plane, const TPixelStates& states, TColor color);
