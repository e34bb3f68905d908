#pragma once
// The graph workspace's curves, sampled through the one sampler
// (Sampler.h's SampleCurve) onto a plane that only notes what the sampler
// joins: no second sampling loop, no second rule for where a curve breaks.
//
// The sampler's point table holds 801 points, and a picture wants a point
// every pixel or two. So a curve is sampled in passes over consecutive
// pieces of its range, each piece in calls of at most 800 segments, each
// call starting at the last sample of the one before it (the same value, so
// the same point, joined or not as the sampler decides). The first pass
// spaces its samples evenly (about one device pixel apart along x for y =
// f(x)); each further pass samples again, finer where a segment of the one
// before was longer than about two device pixels and where the curve broke
// beside a sample it drew (the edge of its domain, or of the picture), so
// that √x starts at its origin and tan x runs to the picture's edge.
//
// On a logarithmic x axis a curve y = f(x) is spaced evenly in log10 x
// (through the sampler's plan, never by a loop of its own), and on either
// logarithmic axis the sampler's plane maps the logarithm, so that a value
// not above 0 breaks the curve as a point off the picture does.
//
// A curve is sampled a little beyond the picture on every side, so that it
// runs out of it rather than stopping at the last sample inside; under the
// plane's rules instead (the picture one pixel wide and not smoothed), the
// sampler's plane is the picture itself, and a curve there is the curve a
// Draw of the control panel would draw on a plane of that size.

#include <QPointF>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GraphAxes.h"
#include "GraphScene.h"
#include "PlotRecord.h"
#include "Sampler.h"

/// Where a row is sampled: the picture's window (the scene's view fitted to
/// the picture) and its size in device pixels, whether by the plane's rules
/// (see above), and the axes' scales.
struct TSamplingFrame {
  TGraphView Window;
  int Width = 0;
  int Height = 0;
  bool PlaneRules = false;
  TAxisScale XScale = TAxisScale::Linear;
  TAxisScale YScale = TAxisScale::Linear;
  friend bool operator==(const TSamplingFrame&, const TSamplingFrame&) = default;
};

/// A row's curve as sampled for a picture.
struct TCurveSampling {
  /// The unbroken pieces of the curve: each holds its samples in order, in
  /// world coordinates, the sampler having joined each to the next.
  std::vector<std::vector<QPointF>> Runs;
  /// Range when the range was sampled (the curve is Runs); Message or Fault
  /// when the row draws nothing and Message says why; Cancelled when the
  /// watch stopped it.
  TSamplingEnd End = TSamplingEnd::Range;
  std::string Message;
  /// The samples of the last pass.
  std::int32_t Samples = 0;
  /// Of them, those the sampler skipped as undefined or unmappable, and the
  /// first one's reason (the engine's message or the fault's text).
  std::int32_t Skipped = 0;
  std::string SkipReason;
};

/// Everything a row's samples depend on: two rows of equal keys, sampled for
/// equal frames, give equal samples. A live edit of one row leaves the keys
/// of the others as they were, so their samples can be kept.
struct TRowSamplingKey {
  TGraphRow::TKind Kind = TGraphRow::TKind::Curve;
  TCurveKind Curve = TCurveKind::Function;
  std::string Expression, YOfT, TFrom, TTo;
  bool WhereDefined = false;
  /// The compiled programs' items, byte for byte, up to their ends.
  std::string Programs;
  std::string Message;
  std::optional<double> DomainFrom, DomainTo;
  /// The texts of the parameters the row reads (the others empty).
  TParameterTexts Parameters{};
  TSamplingFrame Frame;
  friend bool operator==(const TRowSamplingKey&, const TRowSamplingKey&) = default;
};

/// The key of a row sampled for a frame with the scene's parameters.
TRowSamplingKey RowSamplingKey(const TGraphRow& row, const TParameterTexts& parameters,
                               const TSamplingFrame& frame);

/// Samples rows: a record and a plane of its own, used again for every row.
/// The watch is polled as a Draw polls it; its Begin and End are not called
/// (whoever samples many rows tells them once).
class TRowSampler {
 public:
  TRowSampler();
  ~TRowSampler();
  TRowSampler(const TRowSampler&) = delete;
  TRowSampler& operator=(const TRowSampler&) = delete;

  /// The row's curve for the frame (see above). A row of points, or one
  /// whose range lies outside the picture, has no runs; a row with a
  /// Message ends with it, unsampled.
  TCurveSampling Sample(const TGraphRow& row, const TParameterTexts& parameters,
                        const TSamplingFrame& frame, TSamplingWatch& watch);

  /// The samples of a curve y = f(x) at `segments` + 1 evenly spaced x from
  /// `from` to `to` (evenly in log10 x on a logarithmic x axis, from and to
  /// then above 0; the last as near to `to` as the steps come), in calls
  /// of at most 800 segments; y is NaN where the curve has no value. Two
  /// rows sampled over the same range get the same x. Empty, with the
  /// message in `message`, when the row draws nothing; empty when
  /// cancelled.
  std::vector<QPointF> SampleEvenly(const TGraphRow& row, const TParameterTexts& parameters,
                                    const TSamplingFrame& frame, double from, double to,
                                    std::int32_t segments, TSamplingWatch& watch,
                                    std::string& message);

 private:
  class TPlane;
  std::unique_ptr<TPlane> plane_;
  std::unique_ptr<TPlotRecord> plot_;
};
