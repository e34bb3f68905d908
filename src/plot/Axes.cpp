// The coordinate axes: a line through the canvas of the plane, tick marks at a
// power-of-ten spacing, integer labels and the "*10" exponent note.
//
// The tick arithmetic is defined by stepping: the spacing shrinks by 0.1 at a
// time and the first tick index walks out from 1 (or -1) towards the range.
// Walking takes |from| / s passes, hopelessly slow for a window far from
// zero, so the indexes are computed directly and then corrected with the
// very comparisons the walk makes; the results are the walk's.
//
// Bounded time for every window:
// - Tick indexes are 32-bit. A range whose first or last tick index would
//   leave that range (a window more than about 2^31 spacings from zero, or
//   with an end beyond about 2.1 * 10^39, where the spacing has stopped
//   growing at 10^30) raises InvalidOperation, as converting such an index
//   to an integer does. It is raised after the axis line, before any tick.
// - Only the ticks whose mark or label can reach the plane are drawn, and of
//   several ticks that map to the same pixel only the first. Both only leave
//   out what the canvas would clip or draw over the same spot, so an
//   ordinary window looks exactly as if every tick were drawn; a window
//   wider than about 5 * 10^32 on a 500-pixel plane (the spacing capped at
//   10^30 puts several ticks on one pixel) gets one tick per pixel instead
//   of up to billions of overlapping labels.
// - The tick marks, the labels' offsets and (through the Draw) their font are
//   lengths given for a plane shown one pixel to one: on a high-density
//   screen they grow with the plane's pixel ratio, the axis line does not.
#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <limits>

#include "PlotRecord.h"

namespace {

/// The axis colour for the labels and then the tick marks, in that order.
void SetAxisColours(TCanvas& canvas, TColor color) {
  canvas.Font.Color = color;
  canvas.Pen.Color = color;
}

using Index = std::int64_t;

/// Far beyond the 32-bit index range, yet exactly convertible to Index.
constexpr Extended kIndexLimit = 0x1p33L;

std::int64_t tickEvaluations = 0;

/// Position of tick k: the product in the extended type, before rounding.
inline Extended TickProduct(Index k, double spacing) {
  ++tickEvaluations;
  return static_cast<Extended>(k) * spacing;
}

/// Position of tick k as it is mapped: rounded to a double. |k| < 2^33 and
/// spacing <= 10^30 keep it far inside the double range.
inline double TickPosition(Index k, double spacing) {
  return static_cast<double>(TickProduct(k, spacing));
}

/// The smallest k in first .. last for which pred holds, or last + 1; pred
/// must be false up to some k and true from there on.
template <typename Pred>
Index FirstWhere(Index first, Index last, Pred pred) {
  Index lo = first, hi = last + 1;
  while (lo < hi) {
    const Index mid = lo + (hi - lo) / 2;
    if (pred(mid)) {
      hi = mid;
    } else {
      lo = mid + 1;
    }
  }
  return lo;
}

std::int32_t CheckedIndex(Index k) {
  if (k < std::numeric_limits<std::int32_t>::min() ||
      k > std::numeric_limits<std::int32_t>::max()) {
    RaiseFault(TFaultKind::InvalidOperation);
  }
  return static_cast<std::int32_t>(k);
}

/// Draws the ticks, labels and exponent note of one axis; the axis line and
/// the colours are already set.
class TAxisPainter {
 public:
  TAxisPainter(TPlotRecord& plot, bool vertical)
      : plot_(plot), canvas_(plot.Plane().PlaneCanvas()), vertical_(vertical) {
    const TBitmap& bitmap = plot.Plane().PlaneBitmap();
    width_ = bitmap.Width();
    height_ = bitmap.Height();
    // How far from the plane a mark or a text can start and still reach it:
    // the widest label, the pen, and the largest offset used below, with
    // room to spare.
    const QFontMetrics metrics(canvas_.QtFont());
    const Index pen = std::clamp(canvas_.Pen.Width, 1, 1 << 16);
    reach_ = 12 * Index{std::max(metrics.maxWidth(), 1)} + metrics.height() + pen + L(64);
  }

  void Draw(double from, double to, double at) {
    const TAxisTicks ticks = AxisTicks(from, to);
    const double s = ticks.Spacing;
    // The axis line has already mapped `at` without a fault.
    const Index across = vertical_ ? plot_.PixelX(at) : plot_.PixelY(at);
    const Index alongSize = vertical_ ? height_ : width_;
    const Index acrossSize = vertical_ ? width_ : height_;

    // The tick pass always runs at least once, so the note below is always
    // written in transparent mode.
    canvas_.SetBkMode(TBkMode::Transparent);
    // The first tick is mapped even when it cannot show, so that one beyond
    // the integer pixel range faults before anything is drawn.
    Along(TickPosition(ticks.First, s));

    if (across >= -reach_ && across <= acrossSize + reach_) {
      // The pixel of tick k, as PixelX or PixelY computes it but without the
      // range check, times the direction of the mapping: non-decreasing in
      // k, which lets the ticks on the plane and the next pixel be found by
      // bisection.
      const Extended sign = MappingSign();
      const auto key = [&](Index k) { return sign * PixelValue(TickPosition(k, s)); };
      const Extended low =
          sign > 0 ? static_cast<Extended>(-reach_) : static_cast<Extended>(-(alongSize + reach_));
      const Extended high =
          sign > 0 ? static_cast<Extended>(alongSize + reach_) : static_cast<Extended>(reach_);
      Index k = FirstWhere(ticks.First, ticks.Last, [&](Index j) { return key(j) >= low; });
      const Index end = FirstWhere(k, ticks.Last, [&](Index j) { return key(j) > high; }) - 1;
      while (k <= end) {
        canvas_.SetBkMode(TBkMode::Transparent);
        const Index along = Along(TickPosition(k, s));
        Tick(along, across, static_cast<std::int32_t>(k));
        if (k == end) break;
        const Extended drawn = sign * static_cast<Extended>(along);
        if (key(k + 1) > drawn) {
          ++k;
        } else {
          k = FirstWhere(k + 1, end, [&](Index j) { return key(j) > drawn; });
        }
      }
    }
    // Likewise the last tick: a tick beyond the integer pixel range faults
    // here, after the ticks that show.
    Along(TickPosition(ticks.Last, s));

    const Index toPixel = Along(to);
    const std::string exponent = IntToText(ticks.Exponent);
    if (vertical_) {
      Text(across + L(5), toPixel + L(10), "*10");
      Text(across + L(25), toPixel + L(3), exponent);
    } else {
      Text(toPixel - L(40), across + L(5), "*10");
      Text(toPixel - L(20), across + L(1), exponent);
    }
  }

 private:
  // A length of the layout, drawn for a ratio of 1, on this plane: marks
  // and labels keep their apparent size on a high-density screen.
  Index L(int length) const { return plot_.Plane().ScaledLength(length); }

  Index Along(double position) const {
    return vertical_ ? plot_.PixelY(position) : plot_.PixelX(position);
  }

  // The pixel of PixelX or PixelY, rounded (ties to even, as RoundToInt)
  // but not converted, so that it has no range to leave.
  Extended PixelValue(double position) const {
    return std::rint(vertical_ ? plot_.RowOf(position) : plot_.ColumnOf(position));
  }

  // +1 where the pixel grows with the world coordinate, -1 where it shrinks.
  Extended MappingSign() const {
    if (vertical_) return plot_.ScaleY > 0 ? -1.0L : 1.0L;
    return plot_.ScaleX < 0 ? -1.0L : 1.0L;
  }

  void Tick(Index along, Index across, std::int32_t k) {
    // Both positions lie within reach_ of the plane, so the offsets below
    // stay far inside the int range.
    const auto at = [](Index v) { return static_cast<int>(v); };
    if (vertical_) {
      Mark(at(across - L(3)), at(along), at(across + L(3)), at(along));
      Text(across - L(25), along - L(15), IntToText(k));
    } else {
      Mark(at(along), at(across - L(3)), at(along), at(across + L(3)));
      Text(along + L(3), across + L(5), IntToText(k));
    }
  }

  // A tick mark, on the canvas and to the plane's recorder.
  void Mark(int x1, int y1, int x2, int y2) {
    canvas_.MoveTo(x1, y1);
    canvas_.LineTo(x2, y2);
    if (TPlaneRecorder* recorder = plot_.Plane().Recorder()) {
      recorder->CanvasLine(x1, y1, x2, y2, canvas_.Pen.Color);
    }
  }

  // A text whose corner lies so far off the plane that it cannot reach it is
  // left out, as the canvas would clip it; this also keeps coordinates near
  // the ends of the int range away from the text layout.
  void Text(Index x, Index y, const std::string& text) {
    if (x < -reach_ || x > width_ + reach_ || y < -reach_ || y > height_ + reach_) return;
    canvas_.TextOut(static_cast<int>(x), static_cast<int>(y), text);
    if (TPlaneRecorder* recorder = plot_.Plane().Recorder()) {
      recorder->Text(static_cast<int>(x), static_cast<int>(y), text, canvas_.QtFont(),
                     canvas_.Font.Color);
    }
  }

  TPlotRecord& plot_;
  TCanvas& canvas_;
  bool vertical_;
  Index width_ = 0;
  Index height_ = 0;
  Index reach_ = 0;
};

}  // namespace

std::int64_t AxisTickEvaluations() { return tickEvaluations; }

TAxisTicks AxisTicks(double from, double to) {
  // The largest power of ten up to 10^30 that fits three times into the
  // range, by repeated multiplication with the extended 0.1, each product
  // stored as a double; hence the drift above the exact power. A reversed
  // range never fits: s shrinks to zero and the division then faults
  // (ZeroDivide, or InvalidOperation for 0 / 0 when the range is empty).
  const Extended range = Extended{to} - from;
  double s = 1e30;
  std::int32_t e = 30;
  while (DivideReal(range, s) < 3) {
    s = StoreReal(s * 0.1L);
    --e;
  }

  // First tick: the largest k >= 1 with k*s <= from, or for a negative from
  // the smallest k <= -1 with k*s >= from; products in the extended type.
  // The quotient is within one of the answer; the comparisons settle it.
  const Extended firstQuotient = from / Extended{s};
  if (!(std::fabs(firstQuotient) < kIndexLimit)) RaiseFault(TFaultKind::InvalidOperation);
  Index first = 0;
  if (from >= 0) {
    Index n = static_cast<Index>(std::floor(firstQuotient));
    while (TickProduct(n + 1, s) <= from) ++n;
    while (TickProduct(n, s) > from) --n;
    first = std::max<Index>(n, 1);
  } else {
    Index n = static_cast<Index>(std::ceil(firstQuotient));
    while (TickProduct(n - 1, s) >= from) --n;
    while (TickProduct(n, s) < from) ++n;
    first = std::min<Index>(n, -1);
  }

  // Last tick: the first one always, then every k with (k+1)*s <= to; that
  // is, up to m - 1 for the largest m with m*s <= to.
  const Extended lastQuotient = to / Extended{s};
  if (!(lastQuotient < kIndexLimit)) RaiseFault(TFaultKind::InvalidOperation);
  Index last = first;
  if (lastQuotient > -kIndexLimit) {
    Index m = static_cast<Index>(std::floor(lastQuotient));
    while (TickProduct(m + 1, s) <= to) ++m;
    while (TickProduct(m, s) > to) --m;
    last = std::max(first, m - 1);
  }
  return TAxisTicks{s, e, CheckedIndex(first), CheckedIndex(last)};
}

void TPlotRecord::CanvasLine(const TPlotPoint& p1, const TPlotPoint& p2, std::uint8_t red,
                             std::uint8_t green, std::uint8_t blue) {
  TCanvas& canvas = plane_.PlaneCanvas();
  canvas.Pen.Color = RGBColor(red, green, blue);
  const std::int32_t x1 = PixelX(p1.X);
  const std::int32_t y1 = PixelY(p1.Y);
  canvas.MoveTo(x1, y1);
  const std::int32_t x2 = PixelX(p2.X);
  const std::int32_t y2 = PixelY(p2.Y);
  canvas.LineTo(x2, y2);
  if (TPlaneRecorder* recorder = plane_.Recorder()) {
    recorder->CanvasLine(x1, y1, x2, y2, canvas.Pen.Color);
  }
}

void TPlotRecord::AxisLineX(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
  CanvasLine(TPlotPoint{from, at, 0}, TPlotPoint{to, at, 0}, red, green, blue);
}

void TPlotRecord::AxisLineY(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
  CanvasLine(TPlotPoint{at, from, 0}, TPlotPoint{at, to, 0}, red, green, blue);
}

void TPlotRecord::DrawAxisX(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
  AxisLineX(from, to, at, red, green, blue);
  SetAxisColours(plane_.PlaneCanvas(), RGBColor(red, green, blue));
  TAxisPainter(*this, false).Draw(from, to, at);
}

void TPlotRecord::DrawAxisY(double from, double to, double at, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue) {
  AxisLineY(from, to, at, red, green, blue);
  SetAxisColours(plane_.PlaneCanvas(), RGBColor(red, green, blue));
  TAxisPainter(*this, true).Draw(from, to, at);
}
