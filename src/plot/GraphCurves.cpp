#include "GraphCurves.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

// ---- the plane the sampler draws on

// A plane of the picture's size (and a margin) without pixels: the sampler
// maps and joins its points on it as on any plane, and it notes which
// segments the sampler joined. Its bitmap is empty, so the sampler's raster
// lines write nothing.
class TRowSampler::TPlane final : public TPlotPlane, public TPlaneRecorder {
 public:
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  TBitmap& PlaneBitmap() override { return bitmap_; }
  TCanvas& PlaneCanvas() override { return canvas_; }
  int PlaneWidth() const override { return width_; }
  int PlaneHeight() const override { return height_; }
  void ShowPlane() override {}
  TPlaneRecorder* Recorder() override { return this; }

  void CurveSegment(std::int32_t from, double, double, double, double, TColor) override {
    joined.push_back(from);
  }
  void CanvasLine(int, int, int, int, TColor) override {}
  void Text(int, int, const std::string&, const QFont&, TColor) override {}

  /// The first points of the segments the last call joined.
  std::vector<std::int32_t> joined;

 private:
  int width_ = 0;
  int height_ = 0;
  TBitmap bitmap_;
  TCanvas canvas_{bitmap_, nullptr};
};

namespace {

// The sampler's table holds 801 points: a call takes at most 800 segments.
constexpr std::int32_t kMostSegments = MaxPointIndex;
// How far the plane reaches beyond the picture on every side, and the range
// of x beyond it that a curve y = f(x) is sampled over, in device pixels: the
// widest line's end lies out of sight, and the last sample inside the plane.
constexpr int kMargin = 32;
constexpr double kSampledMargin = kMargin / 2.0;
// A segment longer than this many device pixels is sampled again, into
// pieces of about kFinerLength; where a curve breaks beside a sample it drew,
// the segment is cut kEdgeParts times more finely, pass by pass.
constexpr double kLongest = 2.0;
constexpr double kFinerLength = 1.5;
constexpr std::int64_t kMostParts = 32;
constexpr std::int64_t kEdgeParts = 16;
// Passes in all, and the most samples a pass may take.
constexpr int kPasses = 5;
constexpr std::int64_t kMostSamples = 200000;

struct TSample {
  double V;  // the variable: x, or t
  double X;
  double Y;
};

// One pass over a curve: its samples in order, and for each but the last
// whether the sampler joined it to the next.
struct TPass {
  std::vector<TSample> Samples;
  std::vector<std::uint8_t> Joined;
};

// Consecutive pieces of the range, each sampled at its own even spacing.
struct TPiece {
  double From;
  double To;
  std::int64_t Segments;
};

// Whether a call's end ends the row: a message or a fault draws nothing of
// it, and a stop of the watch stops the picture.
bool Ended(TSamplingEnd end) {
  return end == TSamplingEnd::Message || end == TSamplingEnd::Fault ||
         end == TSamplingEnd::Cancelled;
}

// The program's items up to its end, as bytes.
void AppendProgram(std::string& bytes, const TPostfixProgram& program) {
  for (const TPostfixItem& item : program) {
    bytes += static_cast<char>(item.Kind);
    char value[sizeof item.Value];
    std::memcpy(value, &item.Value, sizeof value);
    bytes.append(value, sizeof value);
    if (item.Kind == kindEnd) break;
  }
}

// One row's sampling: the settings, plan and passes of it.
class TRowSampling {
 public:
  TRowSampling(TPlotRecord& plot, std::vector<std::int32_t>& joined, const TGraphRow& row,
               const TSamplingFrame& frame, TSamplingWatch& watch)
      : plot_(plot),
        joined_(joined),
        row_(row),
        frame_(frame),
        watch_(watch),
        x_(frame.Window.XMin, frame.Window.XMax, frame.Width, false, frame.XScale),
        y_(frame.Window.YMin, frame.Window.YMax, frame.Height, true, frame.YScale),
        logSpacing_(row.Curve.Kind == TCurveKind::Function && x_.Logarithmic()) {
    settings_ = row.Curve;
    settings_.ShowAxes = false;
    settings_.Color = row.Color;
    if (row.Programs) {
      plot_.Postfix = row.Programs->X;
      plot_.PostfixY = row.Programs->Y;
      compiled_ = true;
    }
    // The sampler's plane: the picture, or the picture and its margin (of
    // the logarithms, on a logarithmic axis).
    const TGraphView& view = frame.Window;
    const TGraphView mapped = {x_.Mapped(view.XMin), x_.Mapped(view.XMax), y_.Mapped(view.YMin),
                               y_.Mapped(view.YMax)};
    if (frame.PlaneRules) {
      window_ = mapped;
    } else {
      const double unitX = (mapped.XMax - mapped.XMin) / frame.Width;
      const double unitY = (mapped.YMax - mapped.YMin) / frame.Height;
      window_ = {mapped.XMin - kMargin * unitX, mapped.XMax + kMargin * unitX,
                 mapped.YMin - kMargin * unitY, mapped.YMax + kMargin * unitY};
    }
  }

  // The range of the variable a first pass covers, or nullopt when a curve
  // y = f(x) has none in sight (a domain beside the picture).
  std::optional<std::pair<double, double>> FunctionRange() const {
    const TGraphView& view = frame_.Window;
    double from = view.XMin, to = view.XMax;
    if (!frame_.PlaneRules) {
      const double low = x_.Mapped(view.XMin), high = x_.Mapped(view.XMax);
      const double unitX = (high - low) / frame_.Width;
      from = x_.Unmapped(low - kSampledMargin * unitX);
      to = x_.Unmapped(high + kSampledMargin * unitX);
      // A logarithmic axis' margin ends where the doubles do.
      if (x_.Logarithmic() && !(from >= DBL_MIN)) from = view.XMin;
      if (x_.Logarithmic() && !std::isfinite(to)) to = view.XMax;
    }
    if (row_.DomainFrom) from = std::max(from, *row_.DomainFrom);
    if (row_.DomainTo) to = std::min(to, *row_.DomainTo);
    if (!(from < to)) return std::nullopt;
    return std::pair{from, to};
  }

  // How many segments a first pass over the range of y = f(x) takes: about
  // one a device pixel along x, never fewer than a Draw of the control
  // panel takes; under the plane's rules that Draw itself, its 800 segments
  // over the window.
  std::int64_t FirstSegments(std::pair<double, double> range) const {
    if (frame_.PlaneRules) return kMostSegments;
    const TGraphView& view = frame_.Window;
    const double pixels = (x_.Mapped(range.second) - x_.Mapped(range.first)) /
                          (x_.Mapped(view.XMax) - x_.Mapped(view.XMin)) * frame_.Width;
    return std::max<std::int64_t>(kMostSegments, std::llround(std::ceil(pixels)));
  }

  // Samples the pieces in turn, each in consecutive calls at its own
  // spacing, every call from the last sample of the one before. False when
  // the row ended (result says how).
  bool Pass(const std::vector<TPiece>& pieces, TPass& pass, TCurveSampling& result) {
    pass = {};
    result.Skipped = 0;
    result.SkipReason.clear();
    for (const TPiece& piece : pieces) {
      const double step =
          (Spaced(piece.To) - Spaced(piece.From)) / static_cast<double>(piece.Segments);
      double at = pass.Samples.empty() ? piece.From : pass.Samples.back().V;
      for (;;) {
        const double left = Spaced(piece.To) - Spaced(at);
        if (!(left > 0)) break;
        const double wanted = std::ceil(left / step - 1e-9);
        const bool last = wanted <= kMostSegments;
        const auto segments =
            last ? std::max<std::int32_t>(1, static_cast<std::int32_t>(wanted)) : kMostSegments;
        const double to = last ? piece.To : Unspaced(Spaced(at) + segments * step);
        if (!Call(at, to, segments, pass, result)) return false;
        const double reached = pass.Samples.back().V;
        // A step too small to move the variable ends the piece where it is.
        if (last || !(reached > at)) break;
        at = reached;
      }
    }
    result.Samples = static_cast<std::int32_t>(pass.Samples.size());
    return true;
  }

  // The first pass of a parametric or polar curve: its t range as the
  // texts give it, in one call.
  bool FirstCurvePass(TPass& pass, TCurveSampling& result) {
    pass = {};
    if (!Call(std::nullopt, std::nullopt, kMostSegments, pass, result)) return false;
    result.Samples = static_cast<std::int32_t>(pass.Samples.size());
    return true;
  }

  // The pieces of the next pass, finer than the last one's where it needs
  // to be; empty when it needs nowhere.
  std::vector<TPiece> Finer(const TPass& pass) const {
    std::vector<TPiece> pieces;
    const std::vector<TSample>& s = pass.Samples;
    bool finer = false;
    std::int64_t total = 0;
    double lastStep = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
      std::int64_t parts = 1;
      if (pass.Joined[i]) {
        const double length = std::hypot(x_.ToDevice(s[i + 1].X) - x_.ToDevice(s[i].X),
                                         y_.ToDevice(s[i + 1].Y) - y_.ToDevice(s[i].Y));
        if (length > kLongest) {
          parts = std::min(kMostParts, static_cast<std::int64_t>(std::ceil(length / kFinerLength)));
        }
      } else if (Edge(pass, i)) {
        parts = kEdgeParts;
      }
      finer = finer || parts > 1;
      total += parts;
      // Neighbours sampled at (about) the same spacing are one piece: fewer
      // calls, and the pieces of a pass before keep their spacings.
      const double step = (Spaced(s[i + 1].V) - Spaced(s[i].V)) / static_cast<double>(parts);
      if (!pieces.empty() && std::fabs(step - lastStep) <= 1e-3 * std::fabs(lastStep)) {
        pieces.back().To = s[i + 1].V;
        pieces.back().Segments += parts;
      } else {
        pieces.push_back({s[i].V, s[i + 1].V, parts});
        lastStep = step;
      }
    }
    if (!finer || total > kMostSamples) return {};
    return pieces;
  }

  // The curve of a pass: its joined runs.
  static std::vector<std::vector<QPointF>> Runs(const TPass& pass) {
    std::vector<std::vector<QPointF>> runs;
    const std::vector<TSample>& s = pass.Samples;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
      if (!pass.Joined[i]) continue;
      if (i == 0 || !pass.Joined[i - 1]) runs.push_back({QPointF(s[i].X, s[i].Y)});
      runs.back().push_back(QPointF(s[i + 1].X, s[i + 1].Y));
    }
    return runs;
  }

 private:
  // The coordinate in which a pass spaces its samples evenly: the variable,
  // or log10 x for y = f(x) on a logarithmic x axis.
  double Spaced(double v) const { return logSpacing_ ? std::log10(v) : v; }
  double Unspaced(double s) const { return logSpacing_ ? std::pow(10.0, s) : s; }

  // Whether a segment the sampler did not join lies beside one it did: the
  // curve breaks there, at the edge of its domain or of the plane. Under the
  // plane's rules only an edge of the domain is looked at more closely: a
  // curve leaving the plane leaves it as on the plane.
  bool Edge(const TPass& pass, std::size_t i) const {
    const bool beside =
        (i > 0 && pass.Joined[i - 1]) || (i + 1 < pass.Joined.size() && pass.Joined[i + 1]);
    if (!beside) return false;
    if (!frame_.PlaneRules) return true;
    return std::isnan(pass.Samples[i].Y) || std::isnan(pass.Samples[i + 1].Y);
  }

  // One call of the sampler, its samples and joins added to the pass (its
  // first sample is the pass's last one again, when the pass has one).
  bool Call(std::optional<double> from, std::optional<double> to, std::int32_t segments,
            TPass& pass, TCurveSampling& result) {
    joined_.clear();
    TSamplingPlan plan;
    plan.XMin = window_.XMin;
    plan.XMax = window_.XMax;
    plan.YMin = window_.YMin;
    plan.YMax = window_.YMax;
    plan.From = from;
    plan.To = to;
    plan.Segments = segments;
    plan.Compiled = compiled_;
    plan.XScale = frame_.XScale;
    plan.YScale = frame_.YScale;
    plan.Spacing = logSpacing_ ? TSampleSpacing::Logarithmic : TSampleSpacing::Even;
    std::int32_t done = 0;
    const TSampling sampled = SampleCurve(plot_, settings_, -1, done, watch_, &plan);
    if (Ended(sampled.End)) {
      result.End = sampled.End;
      result.Message = sampled.End == TSamplingEnd::Cancelled ? std::string() : sampled.Text;
      return false;
    }
    // Compiled once: every later call evaluates the record's programs.
    compiled_ = true;
    if (result.Skipped == 0 && sampled.Skipped > 0) result.SkipReason = sampled.SkipReason;
    result.Skipped += sampled.Skipped;
    const bool continues = !pass.Samples.empty();
    const std::size_t base = pass.Samples.size() - (continues ? 1 : 0);
    const bool function = settings_.Kind == TCurveKind::Function;
    for (std::int32_t i = continues ? 1 : 0; i < sampled.Samples; ++i) {
      const auto at = static_cast<std::size_t>(i);
      const TPlotPoint& point = plot_.Points[at];
      pass.Samples.push_back({function ? point.X : plot_.ParameterT[at], point.X, point.Y});
    }
    pass.Joined.resize(pass.Samples.empty() ? 0 : pass.Samples.size() - 1, 0);
    for (const std::int32_t first : joined_) {
      pass.Joined[base + static_cast<std::size_t>(first)] = 1;
    }
    return true;
  }

  TPlotRecord& plot_;
  std::vector<std::int32_t>& joined_;
  const TGraphRow& row_;
  const TSamplingFrame& frame_;
  TSamplingWatch& watch_;
  TAxisMapping x_, y_;
  bool logSpacing_;
  TDrawSettings settings_;
  TGraphView window_;
  bool compiled_ = false;
};

}  // namespace

TRowSamplingKey RowSamplingKey(const TGraphRow& row, const TParameterTexts& parameters,
                               const TSamplingFrame& frame) {
  TRowSamplingKey key;
  key.Kind = row.Kind;
  key.Curve = row.Curve.Kind;
  if (row.Programs) {
    AppendProgram(key.Programs, row.Programs->X);
    AppendProgram(key.Programs, row.Programs->Y);
  } else {
    key.Expression = row.Curve.Expression;
    key.YOfT = row.Curve.YOfT;
  }
  if (row.Curve.Kind != TCurveKind::Function) {
    key.TFrom = row.Curve.TFrom;
    key.TTo = row.Curve.TTo;
  }
  key.WhereDefined = row.Curve.WhereDefined;
  key.Message = row.Message;
  key.DomainFrom = row.DomainFrom;
  key.DomainTo = row.DomainTo;
  // Only the parameters the row reads: a slider of one moves the rows that
  // read it.
  std::array<bool, kParameterLetters.size()> used{};
  if (row.Programs) {
    const bool curve = row.Curve.Kind != TCurveKind::Function;
    for (const TPostfixProgram* program : {&row.Programs->X, &row.Programs->Y}) {
      for (const TPostfixItem& item : *program) {
        if (item.Kind == kindEnd) break;
        if (item.Kind == 'T' && curve) continue;
        if (const auto at = ParameterIndex(static_cast<char>(item.Kind));
            at && item.Kind >= 'A' && item.Kind <= 'Z') {
          used[*at] = true;
        }
      }
    }
  } else {
    used = ParametersUsed(row.Curve);
  }
  for (std::size_t i = 0; i < used.size(); ++i) {
    if (used[i]) key.Parameters[i] = parameters[i];
  }
  key.Frame = frame;
  return key;
}

TRowSampler::TRowSampler()
    : plane_(std::make_unique<TPlane>()), plot_(std::make_unique<TPlotRecord>(*plane_)) {}

TRowSampler::~TRowSampler() = default;

TCurveSampling TRowSampler::Sample(const TGraphRow& row, const TParameterTexts& parameters,
                                   const TSamplingFrame& frame, TSamplingWatch& watch) {
  TCurveSampling result;
  if (!row.Message.empty()) {
    result.End = TSamplingEnd::Message;
    result.Message = row.Message;
    return result;
  }
  if (row.Kind != TGraphRow::TKind::Curve || frame.Width <= 0 || frame.Height <= 0) return result;
  SetParameters(*plot_, parameters);
  TRowSampling sampling(*plot_, plane_->joined, row, frame, watch);
  plane_->SetSize(frame.PlaneRules ? frame.Width : frame.Width + 2 * kMargin,
                  frame.PlaneRules ? frame.Height : frame.Height + 2 * kMargin);
  TPass pass;
  if (row.Curve.Kind == TCurveKind::Function) {
    const auto range = sampling.FunctionRange();
    if (!range) return result;
    if (!sampling.Pass({{range->first, range->second, sampling.FirstSegments(*range)}}, pass,
                       result)) {
      return result;
    }
  } else if (!sampling.FirstCurvePass(pass, result)) {
    return result;
  }
  for (int p = 1; p < kPasses; ++p) {
    const std::vector<TPiece> pieces = sampling.Finer(pass);
    if (pieces.empty()) break;
    TPass finer;
    if (!sampling.Pass(pieces, finer, result)) return result;
    pass = std::move(finer);
  }
  result.Runs = TRowSampling::Runs(pass);
  return result;
}

std::vector<QPointF> TRowSampler::SampleEvenly(const TGraphRow& row,
                                               const TParameterTexts& parameters,
                                               const TSamplingFrame& frame, double from, double to,
                                               std::int32_t segments, TSamplingWatch& watch,
                                               std::string& message) {
  message.clear();
  if (!row.Message.empty()) {
    message = row.Message;
    return {};
  }
  if (row.Kind != TGraphRow::TKind::Curve || row.Curve.Kind != TCurveKind::Function ||
      !(from < to) || segments < 1 || frame.Width <= 0 || frame.Height <= 0) {
    return {};
  }
  SetParameters(*plot_, parameters);
  TRowSampling sampling(*plot_, plane_->joined, row, frame, watch);
  plane_->SetSize(frame.PlaneRules ? frame.Width : frame.Width + 2 * kMargin,
                  frame.PlaneRules ? frame.Height : frame.Height + 2 * kMargin);
  TPass pass;
  TCurveSampling result;
  if (!sampling.Pass({{from, to, segments}}, pass, result)) {
    message = result.Message;
    return {};
  }
  std::vector<QPointF> points;
  points.reserve(pass.Samples.size());
  for (const TSample& sample : pass.Samples) points.emplace_back(sample.X, sample.Y);
  return points;
}
