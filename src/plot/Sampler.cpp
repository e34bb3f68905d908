#include "Sampler.h"

#include "Interrupt.h"
#include "Numeric.h"

void TSamplingWatch::Begin(const std::int32_t& /*done*/, std::int32_t /*expected*/) {}
void TSamplingWatch::Poll() { PollInterrupt(); }
void TSamplingWatch::End() {}

double SampleAt(TPlotRecord& plot, double x) {
  plot.VarX = x;
  return plot.EvaluatePostfix(plot.Postfix, plot.ErrorText);
}

std::int32_t ExpectedSamples(std::int32_t segments) {
  return segments >= 1 && segments <= MaxPointIndex ? segments + 1 : MaxPointIndex + 1;
}

namespace {

// The loop ends the watch however it ends (a fault included), and before
// the curve is drawn or a box is shown.
class TWatching {
 public:
  TWatching(TSamplingWatch& watch, const std::int32_t& done, std::int32_t expected)
      : watch_(watch) {
    watch_.Begin(done, expected);
  }
  ~TWatching() { watch_.End(); }
  TWatching(const TWatching&) = delete;
  TWatching& operator=(const TWatching&) = delete;

 private:
  TSamplingWatch& watch_;
};

// The sampling loop: fills the point table from index 0 and sets index to
// the last sample taken (for Range, PointLimit and SampleLimit).
TSamplingEnd SampleLoop(TPlotRecord& plot, std::int32_t segments, std::int32_t sampleLimit,
                        std::int32_t& index, std::int32_t& done, TSamplingWatch& watch) {
  const TWatching watching(watch, done, ExpectedSamples(segments));
  try {
    // The table holds points 0 .. MaxPointIndex. A loop that would go on
    // past it (too many segments, a step of the wrong sign, or one too small
    // to move x) stops there, draws what it has and says so.
    for (;;) {
      // A step recorded with a sample limit ends there, drawn like the
      // point limit but without a word.
      if (index + 1 == sampleLimit) return TSamplingEnd::SampleLimit;
      watch.Poll();
      ++index;
      TPlotPoint& point = plot.Points[static_cast<std::size_t>(index)];
      point.X = plot.VarX;
      point.Y = SampleAt(plot, plot.VarX);
      if (!plot.ErrorText.empty()) return TSamplingEnd::Message;
      done = index + 1;
      plot.VarX = StoreReal(Extended{plot.VarX} + plot.StepX);
      if (!(plot.VarX <= plot.XMax)) return TSamplingEnd::Range;
      if (index == MaxPointIndex) return TSamplingEnd::PointLimit;
    }
  } catch (const DrawInterrupted&) {
    return TSamplingEnd::Cancelled;
  }
}

}  // namespace

TSampling SampleCurve(TPlotRecord& plot, const TDrawSettings& settings, std::int32_t sampleLimit,
                      std::int32_t& done, TSamplingWatch& watch) {
  TSampling result;
  done = 0;
  plot.CurveRed = RedOf(settings.Color);
  plot.CurveGreen = GreenOf(settings.Color);
  plot.CurveBlue = BlueOf(settings.Color);
  try {
    // A text that is no number is no error: whatever the conversion
    // delivers is used, so the error position is not looked at.
    int errorPos = 0;
    plot.XMin = StoreReal(ParseReal(settings.XFrom, errorPos));
    plot.XMax = StoreReal(ParseReal(settings.XTo, errorPos));
    plot.YMin = StoreReal(ParseReal(settings.YFrom, errorPos));
    plot.YMax = StoreReal(ParseReal(settings.YTo, errorPos));
    const double segmentText = StoreReal(ParseReal(settings.Segments, errorPos));
    const std::int32_t segments = TruncToInt(segmentText);
    result.Segments = segments;

    plot.SetWindow(plot.XMin, plot.XMax, plot.YMin, plot.YMax);
    TCanvas& canvas = plot.Plane().PlaneCanvas();
    canvas.Pen.Width = 1;
    canvas.Font.Color = plot.Plane().HolderColor();
    canvas.Font.Height = 10;
    if (settings.ShowAxes) {
      plot.DrawAxisX(plot.XMin, plot.XMax, 0, 255, 0, 0);
      plot.DrawAxisY(plot.YMin, plot.YMax, 0, 255, 0, 0);
    }

    plot.StepX = StoreReal(DivideReal(Extended{plot.XMax} - plot.XMin, segments));
    plot.VarX = plot.XMin;
    plot.ToPostfix(settings.Expression, plot.ErrorText, plot.Postfix);

    std::int32_t index = -1;
    result.End = SampleLoop(plot, segments, sampleLimit, index, done, watch);
    result.Samples = done;
    if (result.End == TSamplingEnd::Message) {
      result.Text = plot.ErrorText;
      return result;
    }
    // Stopped: the samples finished are drawn like those of the point limit.
    // Without any (a sample limit of 0, or a Draw stopped in its first
    // sample), there is no curve, and point 0 may hold an unfinished one.
    const std::int32_t count = result.End == TSamplingEnd::Cancelled ? done : index + 1;
    if (count > 0) {
      plot.DrawPolyline(plot.Points, static_cast<std::uint16_t>(count), plot.CurveRed,
                        plot.CurveGreen, plot.CurveBlue);
      result.Drawn = count;
    }
    plot.Plane().ShowPlane();
    if (result.End == TSamplingEnd::PointLimit) result.Text = msgTooManyPoints;
  } catch (const FloatingPointFault& fault) {
    result.End = TSamplingEnd::Fault;
    result.Samples = done;
    result.Text = std::string(fault.what()) + ".";
    result.FaultKind = fault.Kind();
  }
  return result;
}
