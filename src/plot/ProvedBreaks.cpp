/*
 * Finds where a curve breaks and marks the ends of its branches with round dots, open or filled.
 * BreakDots compiles the expression and first tries an interval proof of continuity over the
 * window's x range; without that proof it runs the full analysis and turns its holes and jumps
 * into dots in world coordinates. PaintDots maps such dots through the record's scale and offsets
 * onto the bitmap of a plane, which need not be the record's own.
 */
#include "ProvedBreaks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "CompleteAnalysis.h"
#include "Expression.h"
#include "Interval.h"
#include "ProvedCurve.h"

namespace {

// Whether two limits are the same value, as the analysis finds them (it
// settles them on neighbouring doubles).
bool SameValue(double a, double b) {
  // The tolerance is absolute up to magnitude 1 and relative beyond: 2000 and 2000.000001 match,
  // as 0.000001 is within 0.000002. NaN matches nothing.
  return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

}  // namespace

std::vector<TBreakDot> BreakDots(const TPlotRecord& plot, const std::string& expression,
                                 const TParameterTexts& parameters, TSamplingWatch& watch,
                                 bool& stopped) {
  stopped = false;
  TPostfixProgram program{};
  std::string error;
  ToPostfix(expression, error, program);
  // A function proved continuous over the whole range breaks nowhere: its
  // analysis, which proves every kind of point, is not needed.
  if (error.empty() && CheckIntervalProgram(program) == TIntervalProgram::Ready) {
    TIntervalVariables variables = ParameterIntervals(plot);
    // A mirrored window has XMin above XMax, so the ends are put in order first.
    variables.X = TInterval{std::min(plot.XMin, plot.XMax), std::max(plot.XMin, plot.XMax)};
    if (EvaluateInterval(program, variables).Decoration() == TDecoration::Continuous) return {};
  }
  TAnalysisRequest request;
  request.Expression = expression;
  request.XFrom = plot.XMin;
  request.XTo = plot.XMax;
  request.Columns = std::max(2, plot.Plane().PlaneWidth());
  request.Parameters = parameters;
  const TAnalysis analysis = AnalyzeCurveCompletely(request, watch);
  // The caller needs this flag to tell a stopped analysis from a curve without breaks, as both
  // return an empty list.
  stopped = analysis.Cancelled;
  if (stopped) return {};
  std::vector<TBreakDot> dots;
  const double low = std::min(plot.YMin, plot.YMax), high = std::max(plot.YMin, plot.YMax);
  // Infinite or NaN limits and those outside the window get no dot; one exactly on the window's
  // edge does.
  const auto put = [&dots, low, high](double x, double y, bool open) {
    if (std::isfinite(y) && y >= low && y <= high) dots.push_back({x, y, open});
  };
  for (const TFeature& feature : analysis.Features) {
    const double x = feature.X + (feature.XTo - feature.X) / 2;
    if (feature.Kind == TFeatureKind::Hole) {
      put(x, feature.Y, true);
    } else if (feature.Kind == TFeatureKind::Jump) {
      // The engine's value at the break, where it has one, closes the side
      // whose limit it is.
      TVariables variables = plot.Variables();
      // Only this copy points at the loop's x; the record's own variables stay untouched.
      variables.X = &x;
      std::string message = error;
      double value = std::numeric_limits<double>::quiet_NaN();
      try {
        value = EvaluatePostfix(program, message, variables);
      } catch (const FloatingPointFault&) {
        message = "fault";
      }
      const bool defined = message.empty() && std::isfinite(value);
      // With limits 0 and 1, a value of 1 gives an open dot at 0 and a filled one at 1; a value of
      // 0.5 or a fault leaves both open.
      put(x, feature.Y, !(defined && SameValue(value, feature.Y)));
      put(x, feature.YTo, !(defined && SameValue(value, feature.YTo)));
    }
  }
  return dots;
}

void PaintDots(TPlotPlane& plane, const TPlotRecord& plot, const std::vector<TBreakDot>& dots,
               TColor color) {
  TBitmap& bitmap = plane.PlaneBitmap();
  const int width = std::min(plane.PlaneWidth(), bitmap.Width());
  const int height = std::min(plane.PlaneHeight(), bitmap.Height());
  TPlaneRecorder* const recorder = plane.Recorder();
  const TColor white = RGBColor(255, 255, 255);
  // As large to the eye on a screen of any density.
  const double ratio = std::max(1.0, plane.PixelRatio());
  const double radius = kDotRadius * ratio, hole = kDotHole * ratio;
  for (const TBreakDot& dot : dots) {
    const auto column = static_cast<double>(plot.ColumnOf(dot.X));
    const auto row = static_cast<double>(plot.RowOf(dot.Y));
    const int reach = static_cast<int>(std::ceil(radius));
    const int middleRow = static_cast<int>(std::lround(row));
    const int middleColumn = static_cast<int>(std::lround(column));
    for (int r = std::max(0, middleRow - reach); r <= std::min(height - 1, middleRow + reach);
         ++r) {
      std::uint8_t* line = bitmap.ScanLine(r);
      // While first exceeds last the row has no painted pixel, and no change is noted for it.
      int first = width, last = -1;
      int runStart = -1;
      TColor runColor = 0;
      // The end column is excluded; resetting runStart makes a repeated call do nothing.
      const auto endRun = [&](int end) {
        if (recorder != nullptr && runStart >= 0) recorder->PixelRun(runStart, r, end, runColor);
        runStart = -1;
      };
      for (int c = std::max(0, middleColumn - reach);
           c <= std::min(width - 1, middleColumn + reach); ++c) {
        // Measured from the unrounded centre, so the dot keeps its position within a pixel.
        const double distance = std::hypot(c - column, r - row);
        if (distance > radius) {
          endRun(c);
          continue;
        }
        const TColor painted = dot.Open && distance <= hole ? white : color;
        PutPixel(line + 3 * c, painted);
        // The old run must close before the new one takes over runStart and runColor: the middle
        // of an open dot gives colour, white, colour.
        if (runStart >= 0 && runColor != painted) endRun(c);
        if (runStart < 0) {
          runStart = c;
          runColor = painted;
        }
        first = std::min(first, c);
        last = c;
      }
      endRun(last + 1);
      if (first <= last) bitmap.Changed(first, r, last + 1, r + 1);
    }
  }
}
