#include "Sampler.h"

#include <cmath>
#include <limits>
#include <optional>

#include "Interrupt.h"
#include "Numeric.h"
#include "Standard.h"
#include "StandardText.h"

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

// A skipped sample: counted, and the first one's reason kept.
void Skip(TSampling& result, const char* fault, const std::string& message) {
  if (result.Skipped++ == 0) {
    result.SkipReason = fault != nullptr ? std::string(fault) + "." : message;
  }
}

// One sample of a parametric or polar curve at the record's t: x from
// Postfix, then y from PostfixY. Returns false when the engine's message
// ended it (ErrorText holds it).
bool SampleCurvePoint(TPlotRecord& plot, TPlotPoint& point) {
  point.X = plot.EvaluatePostfix(plot.Postfix, plot.ErrorText);
  if (!plot.ErrorText.empty()) return false;
  point.Y = plot.EvaluatePostfix(plot.PostfixY, plot.ErrorText);
  return plot.ErrorText.empty();
}

// The sampling loop: fills the point table from index 0 and sets index to
// the last sample taken (for Range, PointLimit and SampleLimit). The loop's
// variable is x for y = f(x) and t for the other kinds; it runs from where
// the caller put it by step (times step, with multiply) while it stays at
// most last. Drawing where defined, a refused or faulting sample is skipped
// (y NaN) instead of ending the loop.
TSamplingEnd SampleLoop(TPlotRecord& plot, double& variable, Extended step, bool multiply,
                        double last, std::int32_t segments, std::int32_t sampleLimit,
                        bool whereDefined, TSampling& result, std::int32_t& index,
                        std::int32_t& done, TSamplingWatch& watch) {
  const TWatching watching(watch, done, ExpectedSamples(segments));
  const bool function = plot.Kind == TCurveKind::Function;
  // Evaluates one point; false for a message.
  const auto sample = [&plot, function](TPlotPoint& point, std::size_t at) {
    if (function) {
      point.X = plot.VarX;
      point.Y = SampleAt(plot, plot.VarX);
      return plot.ErrorText.empty();
    }
    plot.ParameterT[at] = plot.VarT;
    return SampleCurvePoint(plot, point);
  };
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
      const auto at = static_cast<std::size_t>(index);
      TPlotPoint& point = plot.Points[at];
      if (!whereDefined) {
        if (!sample(point, at)) return TSamplingEnd::Message;
      } else {
        try {
          if (!sample(point, at)) {
            point.Y = std::numeric_limits<double>::quiet_NaN();
            Skip(result, nullptr, plot.ErrorText);
          }
        } catch (const FloatingPointFault& fault) {
          point.Y = std::numeric_limits<double>::quiet_NaN();
          Skip(result, fault.what(), {});
        }
      }
      done = index + 1;
      variable = StoreReal(multiply ? Extended{variable} * step : Extended{variable} + step);
      if (!(variable <= last)) return TSamplingEnd::Range;
      if (index == MaxPointIndex) return TSamplingEnd::PointLimit;
    }
  } catch (const DrawInterrupted&) {
    return TSamplingEnd::Cancelled;
  }
}

// Whether a compiled program reads x.
bool ReadsX(const TPostfixProgram& program) {
  for (const TPostfixItem& item : program) {
    if (item.Kind == '%') return false;
    if (item.Kind == 'X') return true;
  }
  return false;
}

}  // namespace

bool CompileInNotation(TPlotRecord& plot, const TDrawSettings& settings, const std::string& text,
                       char variable, TPostfixProgram& program, char second,
                       TStandardProgram* kept) {
  if (settings.Notation == TNotation::Classic) {
    plot.ToPostfix(text, plot.ErrorText, program);
    return true;
  }
  TStandardOptions options;
  options.Variable = variable;
  options.SecondVariable = second;
  options.Degrees = settings.Degrees;
  // A letter of the standard notation that nothing names is a parameter of
  // 1; the panel's letters keep their values, which are 0 unless set.
  options.Parameters.fill(1.0);
  const std::pair<char, double> letters[] = {{'k', plot.VarK}, {'n', plot.VarN}, {'r', plot.VarR},
                                             {'s', plot.VarS}, {'t', plot.VarT}, {'y', plot.VarY},
                                             {'z', plot.VarZ}};
  for (const auto& [letter, value] : letters) {
    options.Parameters[static_cast<std::size_t>(letter - 'a')] = value;
  }
  TStandardProgram compiled = CompileStandard(text, settings.Definitions, options);
  if (compiled.Error) {
    plot.ErrorText = StandardMessageText(compiled.Error).toStdString();
    return false;
  }
  // x read where t is the variable is the curve's mistake, told as in the
  // control panel's language.
  if (variable != 'x' && compiled.ParametersRead[static_cast<std::size_t>('x' - 'a')]) {
    plot.ErrorText = kMsgCurveReadsX;
    return false;
  }
  plot.ErrorText.clear();
  program = compiled.Program;
  if (kept != nullptr) *kept = std::move(compiled);
  return true;
}

namespace {

// The message of the standard notation for the evaluation of a program
// that ended with the engine's message at the record's variables: which
// function refused, where, for what argument. Empty when there is none to
// say.
std::string StandardRefusal(const TPlotRecord& plot, const TStandardProgram& compiled,
                            const TPostfixProgram& program, double at) {
  std::string error;
  TRefusalSite site;
  ::EvaluatePostfix(program, error, plot.Variables(), site);
  if (error.empty()) return {};
  const TStandardMessage message = DescribeRefusal(compiled, error, site, at);
  return message ? StandardMessageText(message).toStdString() : std::string();
}

}  // namespace

namespace {

// Compiles a parametric or polar Draw's expressions into Postfix (x) and
// PostfixY (y). A polar r is compiled alone first, so that its own message
// is the one told and its brackets are known to pair; then x and y are
// compiled as the texts (r)*cos(t) and (r)*sin(t), which makes every
// product, sine and cosine exactly the engine's. Leaves a message in
// ErrorText when a text does not compile or reads x; returns false for x
// (a message of its own, which an evaluation would overwrite).
bool CompileCurve(TPlotRecord& plot, const TDrawSettings& settings, TStandardProgram* standardX,
                  TStandardProgram* standardY) {
  // A message of the standard notation is its own, which an evaluation
  // would overwrite.
  bool evaluable = true;
  const auto compile = [&](const std::string& text, TPostfixProgram& program,
                           TStandardProgram* kept) {
    evaluable = CompileInNotation(plot, settings, text, 't', program, 0, kept);
  };
  if (settings.Kind == TCurveKind::Parametric) {
    compile(settings.Expression, plot.Postfix, standardX);
    if (plot.ErrorText.empty()) compile(settings.YOfT, plot.PostfixY, standardY);
  } else {
    TPostfixProgram radius{};
    compile(settings.Expression, radius, nullptr);
    if (plot.ErrorText.empty()) {
      const std::string r = "(" + settings.Expression + ")";
      compile(r + "*cos(t)", plot.Postfix, standardX);
      if (plot.ErrorText.empty()) compile(r + "*sin(t)", plot.PostfixY, standardY);
    }
  }
  if (!evaluable) return false;
  if (plot.ErrorText.empty() && (ReadsX(plot.Postfix) || ReadsX(plot.PostfixY))) {
    plot.ErrorText = kMsgCurveReadsX;
    return false;
  }
  return true;
}

// The polyline of a Draw where defined: as DrawPolyline joins points 0 ..
// count-1, but a skipped point (y NaN) or one that cannot be mapped breaks
// the curve instead of ending it. On a logarithmic axis (logX, logY) the
// plane maps a coordinate's logarithm, and one not above 0 breaks the curve
// as a point off the plane does.
void DrawDefinedPolyline(TPlotRecord& plot, std::int32_t count, TSampling& result, bool logX,
                         bool logY) {
  const int width = plot.Plane().PlaneWidth();
  const int height = plot.Plane().PlaneHeight();
  const auto inPlane = [width, height](TPixel p) {
    return p.X >= 0 && p.X < width && p.Y >= 0 && p.Y < height;
  };
  TPlaneRecorder* const recorder = plot.Plane().Recorder();
  std::optional<TPixel> previous;
  // The unrounded ends, for the plane's recorder.
  double previousColumn = 0, previousRow = 0, column = 0, row = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    const TPlotPoint& point = plot.Points[static_cast<std::size_t>(i)];
    std::optional<TPixel> next;
    const bool placed = !std::isnan(point.Y) && (!logX || point.X > 0) && (!logY || point.Y > 0);
    if (placed) {
      try {
        const Extended exactColumn = plot.ColumnOf(logX ? std::log10(point.X) : point.X);
        const std::int32_t x = RoundToInt(exactColumn);
        const Extended exactRow = plot.RowOf(logY ? std::log10(point.Y) : point.Y);
        next = TPixel{x, RoundToInt(exactRow)};
        column = static_cast<double>(exactColumn);
        row = static_cast<double>(exactRow);
      } catch (const FloatingPointFault& fault) {
        Skip(result, fault.what(), {});
      }
    }
    if (previous && next && inPlane(*previous) && inPlane(*next)) {
      plot.PutLine(*previous, *next, plot.CurveRed, plot.CurveGreen, plot.CurveBlue);
      if (recorder != nullptr) {
        recorder->CurveSegment(i - 1, previousColumn, previousRow, column, row,
                               RGBColor(plot.CurveRed, plot.CurveGreen, plot.CurveBlue));
      }
    }
    previous = next;
    previousColumn = column;
    previousRow = row;
  }
}

}  // namespace

TSampling SampleCurve(TPlotRecord& plot, const TDrawSettings& settings, std::int32_t sampleLimit,
                      std::int32_t& done, TSamplingWatch& watch, const TSamplingPlan* plan) {
  TSampling result;
  done = 0;
  plot.CurveRed = RedOf(settings.Color);
  plot.CurveGreen = GreenOf(settings.Color);
  plot.CurveBlue = BlueOf(settings.Color);
  try {
    // A text that is no number is no error: whatever the conversion
    // delivers is used, so the error position is not looked at.
    int errorPos = 0;
    std::int32_t segments = 0;
    if (plan == nullptr) {
      plot.XMin = StoreReal(ParseReal(settings.XFrom, errorPos));
      plot.XMax = StoreReal(ParseReal(settings.XTo, errorPos));
      plot.YMin = StoreReal(ParseReal(settings.YFrom, errorPos));
      plot.YMax = StoreReal(ParseReal(settings.YTo, errorPos));
      const double segmentText = StoreReal(ParseReal(settings.Segments, errorPos));
      segments = TruncToInt(segmentText);
    } else {
      plot.XMin = plan->XMin;
      plot.XMax = plan->XMax;
      plot.YMin = plan->YMin;
      plot.YMax = plan->YMax;
      segments = plan->Segments;
    }
    result.Segments = segments;
    const bool compiled = plan != nullptr && plan->Compiled;
    // The standard notation's rows, for what their refusals say: which of
    // its functions refused, and why, found at the sample that ended the
    // Draw while its variable still holds it.
    TStandardProgram standardX, standardY;
    std::string said;
    const auto explain = [&](TSamplingEnd end, double at) {
      if (end != TSamplingEnd::Message || settings.Notation != TNotation::Standard || compiled) {
        return;
      }
      said = StandardRefusal(plot, standardX, plot.Postfix, at);
      if (said.empty() && settings.Kind != TCurveKind::Function) {
        said = StandardRefusal(plot, standardY, plot.PostfixY, at);
      }
    };
    // Programs compiled before: no message of an earlier Draw on this record
    // may pass for theirs.
    if (compiled) plot.ErrorText.clear();

    plot.SetWindow(plot.XMin, plot.XMax, plot.YMin, plot.YMax);
    TCanvas& canvas = plot.Plane().PlaneCanvas();
    canvas.Pen.Width = 1;
    canvas.Font.Color = plot.Plane().HolderColor();
    canvas.Font.Height = plot.Plane().ScaledLength(10);
    if (settings.ShowAxes) {
      plot.DrawAxisX(plot.XMin, plot.XMax, 0, 255, 0, 0);
      plot.DrawAxisY(plot.YMin, plot.YMax, 0, 255, 0, 0);
    }

    // An implicit curve has no samples: its relation is proved on the
    // window and axes set here (Replay.h), not sampled.
    if (settings.Kind == TCurveKind::Implicit) {
      plot.Kind = settings.Kind;
      plot.ErrorText.clear();
      return result;
    }
    // A proved Draw still takes its samples, for the table of values, but
    // its curve is the proof's pixels: no sample's message ends it and no
    // polyline is drawn.
    const bool proved = settings.Method == TDrawMethod::Proved;

    const bool planned = plan != nullptr && plan->From && plan->To;
    const bool logX = plan != nullptr && plan->XScale == TAxisScale::Logarithmic;
    const bool logY = plan != nullptr && plan->YScale == TAxisScale::Logarithmic;
    // The window's x range, of values (its ends are logarithms on a
    // logarithmic axis).
    const double windowFrom = logX ? std::pow(10.0, plot.XMin) : plot.XMin;
    const double windowTo = logX ? std::pow(10.0, plot.XMax) : plot.XMax;
    const double xFirst =
        planned && settings.Kind == TCurveKind::Function ? *plan->From : windowFrom;
    const double xLast = planned && settings.Kind == TCurveKind::Function ? *plan->To : windowTo;
    plot.StepX = StoreReal(DivideReal(Extended{xLast} - xFirst, segments));
    const bool geometric = planned && plan->Spacing == TSampleSpacing::Logarithmic &&
                           settings.Kind == TCurveKind::Function && xFirst > 0 && xFirst < xLast &&
                           segments >= 1;
    const Extended stepX =
        geometric ? std::pow(Extended{xLast} / xFirst, 1 / static_cast<Extended>(segments))
                  : Extended{plot.StepX};
    plot.VarX = xFirst;
    plot.Kind = settings.Kind;
    std::int32_t index = -1;
    // A text that does not compile ends the Draw even where defined: no
    // sample of it has a value.
    bool whereDefined = false;
    if (settings.Kind == TCurveKind::Function) {
      if (!compiled && !CompileInNotation(plot, settings, settings.Expression, 'x', plot.Postfix, 0,
                                          &standardX)) {
        result.End = TSamplingEnd::Message;
        result.Text = plot.ErrorText;
        return result;
      }
      whereDefined = (settings.WhereDefined || proved) && plot.ErrorText.empty();
      result.End = SampleLoop(plot, plot.VarX, stepX, geometric, xLast, segments, sampleLimit,
                              whereDefined, result, index, done, watch);
      explain(result.End, plot.VarX);
    } else {
      // t is the curve's own variable only while it is sampled: every other
      // Draw, and the readout, find it as it was (0, or its parameter's
      // value), whatever ends this one.
      struct TRestoreT {
        double& t;
        double before;
        ~TRestoreT() { t = before; }
      } restoreT{plot.VarT, plot.VarT};
      const double tMin = planned ? *plan->From : StoreReal(ParseReal(settings.TFrom, errorPos));
      const double tMax = planned ? *plan->To : StoreReal(ParseReal(settings.TTo, errorPos));
      const double stepT = StoreReal(DivideReal(Extended{tMax} - tMin, segments));
      plot.VarT = tMin;
      result.TFrom = tMin;
      result.TTo = tMax;
      // The row of a Draw that ends before its first sample names its t.
      plot.ParameterT[0] = tMin;
      if (!compiled && !CompileCurve(plot, settings, &standardX, &standardY)) {
        result.End = TSamplingEnd::Message;
        result.Text = plot.ErrorText;
        return result;
      }
      whereDefined = (settings.WhereDefined || proved) && plot.ErrorText.empty();
      result.End = SampleLoop(plot, plot.VarT, stepT, false, tMax, segments, sampleLimit,
                              whereDefined, result, index, done, watch);
      explain(result.End, plot.VarT);
    }
    result.Samples = done;
    if (result.End == TSamplingEnd::Message) {
      result.Text = plot.ErrorText;
      if (!said.empty()) result.Text = said;
      return result;
    }
    // Stopped: the samples finished are drawn like those of the point limit.
    // Without any (a sample limit of 0, or a Draw stopped in its first
    // sample), there is no curve, and point 0 may hold an unfinished one.
    const std::int32_t count = result.End == TSamplingEnd::Cancelled ? done : index + 1;
    if (proved) {
      if (result.End == TSamplingEnd::PointLimit) result.Text = msgTooManyPoints;
      return result;
    }
    if (count > 0) {
      if (whereDefined || logX || logY) {
        DrawDefinedPolyline(plot, count, result, logX, logY);
      } else {
        plot.DrawPolyline(plot.Points, static_cast<std::uint16_t>(count), plot.CurveRed,
                          plot.CurveGreen, plot.CurveBlue);
      }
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
