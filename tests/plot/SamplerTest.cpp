// The sampler: how a Draw ends and what it leaves on any plane, its watch,
// and the same pixels on a bitmap that no window shows as on the plot window.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DrawData.h"
#include "Expression.h"
#include "Fault.h"
#include "Interrupt.h"
#include "Numeric.h"
#include "PlotFixture.h"
#include "PlotRecord.h"
#include "Sampler.h"

namespace {

constexpr TColor kInk = RGBColor(10, 20, 30);  // the curve: drawn by nothing else
constexpr TColor kOtherInk = RGBColor(200, 40, 90);

TDrawSettings Draw(std::string expression, std::string xFrom, std::string xTo, std::string yFrom,
                   std::string yTo, std::string segments, bool axes = true, TColor color = kInk) {
  return {std::move(expression), std::move(xFrom),    std::move(xTo), std::move(yFrom),
          std::move(yTo),        std::move(segments), axes,           color};
}

// The panel's texts at start-up with another expression, axes or segments.
TDrawSettings Default(std::string expression = "sin(x)", std::string segments = "800",
                      bool axes = true) {
  return Draw(std::move(expression), "-4", "4", "-8", "8", std::move(segments), axes);
}

// A bitmap plane that counts how often it is shown.
class CountingPlane final : public TPlotPlane {
 public:
  CountingPlane() {
    bitmap_.SetWidth(500);
    bitmap_.SetHeight(500);
  }
  TBitmap& PlaneBitmap() override { return bitmap_; }
  TCanvas& PlaneCanvas() override { return canvas_; }
  int PlaneWidth() const override { return bitmap_.Width(); }
  int PlaneHeight() const override { return bitmap_.Height(); }
  void ShowPlane() override { ++shown; }
  int shown = 0;

 private:
  TBitmap bitmap_;
  TCanvas canvas_{bitmap_, nullptr};
};

// The bytes of a 24-bit plane, row by row.
std::vector<std::uint8_t> Bytes(TBitmap& bitmap) {
  const std::size_t rowBytes = 3 * static_cast<std::size_t>(bitmap.Width());
  std::vector<std::uint8_t> bytes(rowBytes * static_cast<std::size_t>(bitmap.Height()));
  for (int r = 0; r < bitmap.Height(); ++r)
    std::memcpy(bytes.data() + rowBytes * static_cast<std::size_t>(r), bitmap.ScanLine(r),
                rowBytes);
  return bytes;
}

// Pixels of the colour on the plane.
int Count(TBitmap& bitmap, TColor color) {
  int count = 0;
  for (int r = 0; r < bitmap.Height(); ++r)
    for (int c = 0; c < bitmap.Width(); ++c)
      count += PixelColor(bitmap.ScanLine(r) + 3 * c) == color;
  return count;
}

// A watch that keeps what the sampler tells it and stops the Draw at its
// cancelAt-th poll (0: never).
class RecordingWatch final : public TSamplingWatch {
 public:
  explicit RecordingWatch(int cancelAt = 0, TBitmap* plane = nullptr)
      : cancelAt_(cancelAt), plane_(plane) {}
  void Begin(const std::int32_t& counter, std::int32_t samples) override {
    ++begins;
    done = &counter;
    expected = samples;
  }
  void Poll() override {
    ++polls;
    // Before every sample, every earlier one is finished and counted.
    if (*done != polls - 1) ++staleCounts;
    if (polls == cancelAt_) throw DrawInterrupted();
  }
  void End() override {
    ++ends;
    if (plane_ != nullptr) inkAtEnd = Count(*plane_, kInk);
  }

  int begins = 0, polls = 0, ends = 0, staleCounts = 0;
  const std::int32_t* done = nullptr;
  std::int32_t expected = -1;
  int inkAtEnd = -1;

 private:
  int cancelAt_;
  TBitmap* plane_;
};

// ------------------------------------------------------------ how a Draw ends

// What a Draw is to give.
TSampling Want(TSamplingEnd end, std::int32_t samples, std::int32_t drawn,
               std::optional<std::int32_t> segments, std::string text = {}) {
  TSampling want;
  want.End = end;
  want.Samples = samples;
  want.Drawn = drawn;
  want.Segments = segments;
  want.Text = std::move(text);
  return want;
}
// A Draw ended by a fault: no curve, the fault box's text.
TSampling Faulted(TFaultKind kind, std::int32_t samples, std::optional<std::int32_t> segments) {
  TSampling want =
      Want(TSamplingEnd::Fault, samples, 0, segments, std::string(FaultText(kind)) + ".");
  want.FaultKind = kind;
  return want;
}

TEST(SamplerDraws, EndSamplesAndText) {
  struct Row {
    const char* what;
    TDrawSettings draw;
    std::int32_t limit;
    TSampling want;
  };
  using E = TSamplingEnd;
  using F = TFaultKind;
  const std::string badExpression(msgBadExpression), badNumber(msgBadNumber);
  const std::string malformed(msgMalformedProgram), negativeRoot(msgNegativeRoot);
  const std::string byZero(msgDivisionByZero), tooMany(msgTooManyPoints);
  const std::string huge = "x+1" + std::string(400, '0');
  const Row rows[] = {
      {"the default sine", Default(), -1, Want(E::Range, 801, 801, 800)},
      {"no axes", Default("sin(x)", "800", false), -1, Want(E::Range, 801, 801, 800)},
      // Segments are read as a number, then truncated.
      {"fractional segments", Default("sin(x)", "800.9"), -1, Want(E::Range, 801, 801, 800)},
      // x, stepped by 0.08, passes 4 a hair early: 100 samples, not 101.
      {"segments with an exponent", Default("sin(x)", "1e2"), -1, Want(E::Range, 100, 100, 100)},
      {"segments that are no number", Default("sin(x)", "-2.5x"), -1, Want(E::Range, 26, 26, 25)},
      // The conversion's messages end the Draw at its first sample.
      {"unknown name", Default("sinus(x)"), -1, Want(E::Message, 0, 0, 800, badExpression)},
      {"unbalanced bracket", Default("sin(x"), -1, Want(E::Message, 0, 0, 800, badExpression)},
      {"unreadable number", Default("1..2*x"), -1, Want(E::Message, 0, 0, 800, badNumber)},
      {"operand missing", Default("2x"), -1, Want(E::Message, 0, 0, 800, malformed)},
      // Evaluation messages part way along, at x = -4, -3, ...: the samples
      // before the refused one count, and no curve is drawn.
      {"root of a negative at x = 2", Default("sqrt(1-x)", "8"), -1,
       Want(E::Message, 6, 0, 8, negativeRoot)},
      {"division by zero at x = 0", Default("1/x", "8"), -1, Want(E::Message, 4, 0, 8, byZero)},
      // The point table is full while x is still in the window: the first
      // 801 are drawn, and the text says so.
      {"too many segments", Default("sin(x)", "1000"), -1,
       Want(E::PointLimit, 801, 801, 1000, tooMany)},
      {"negative segments", Default("sin(x)", "-800"), -1,
       Want(E::PointLimit, 801, 801, -800, tooMany)},
      {"a step too small to move x",
       Draw("sin(x)", "1e16", "10000000000000002", "-8", "8", "800", false), -1,
       Want(E::PointLimit, 801, 801, 800, tooMany)},
      // A reversed range steps out of its window at once.
      {"reversed range", Draw("sin(x)", "4", "-4", "-8", "8", "800", false), -1,
       Want(E::Range, 1, 1, 800)},
      // The Draw's own limit.
      {"sample limit 0", Default(), 0, Want(E::SampleLimit, 0, 0, 800)},
      {"sample limit 2", Default(), 2, Want(E::SampleLimit, 2, 2, 800)},
      {"sample limit beyond the range", Default(), 801, Want(E::Range, 801, 801, 800)},
      {"sample limit beyond the table", Default("sin(x)", "1000"), 900,
       Want(E::PointLimit, 801, 801, 1000, tooMany)},
      // Faults are returned, not thrown.
      {"equal x bounds", Draw("sin(x)", "1", "1", "-8", "8", "800"), -1,
       Faulted(F::ZeroDivide, 0, 800)},
      {"reversed range with axes", Draw("sin(x)", "4", "-4", "-8", "8", "800"), -1,
       Faulted(F::ZeroDivide, 0, 800)},
      {"zero segments", Default("sin(x)", "0"), -1, Faulted(F::ZeroDivide, 0, 0)},
      {"segments beyond 32 bits", Default("sin(x)", "1e10"), -1,
       Faulted(F::InvalidOperation, 0, std::nullopt)},
      {"number beyond the double range", Default(huge), -1, Faulted(F::Overflow, 0, 800)},
      {"huge power at x = 0", Default("10^(100*x+400)", "8"), -1, Faulted(F::Overflow, 4, 8)},
      // Every sample taken, then a point maps beyond the pixel range.
      {"point beyond 32-bit pixels", Default("exp(5*x)"), -1,
       Faulted(F::InvalidOperation, 801, 800)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    CountingPlane plane;
    TPlotRecord plot(plane);
    RecordingWatch watch;
    std::int32_t done = -1;
    const TSampling got = SampleCurve(plot, row.draw, row.limit, done, watch);
    EXPECT_EQ(got.End, row.want.End);
    EXPECT_EQ(got.Samples, row.want.Samples);
    EXPECT_EQ(done, row.want.Samples);
    EXPECT_EQ(got.Drawn, row.want.Drawn);
    EXPECT_EQ(got.Segments, row.want.Segments);
    EXPECT_EQ(got.Text, row.want.Text);
    EXPECT_EQ(got.FaultKind, row.want.FaultKind);
    // A Draw ended by a message or a fault does not show the plane.
    const bool ended = row.want.End == E::Message || row.want.End == E::Fault;
    EXPECT_EQ(plane.shown, ended ? 0 : 1);
  }
}

TEST(SamplerDraws, SamplesAreTheRecordsPoints) {
  CountingPlane plane;
  TPlotRecord plot(plane);
  RecordingWatch watch;
  std::int32_t done = 0;
  const TSampling got = SampleCurve(plot, Default("x*x-1", "8"), -1, done, watch);
  ASSERT_EQ(got.Samples, 9);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(plot.Points[k].X, k - 4.0) << k;
    EXPECT_EQ(plot.Points[k].Y, (k - 4.0) * (k - 4.0) - 1) << k;
  }
  EXPECT_EQ(plot.StepX, 1.0);
}

// --------------------------------------------------------- what a Draw leaves

TEST(SamplerDraws, MessageOrFaultLeavesNoCurveAndKeepsWhatWasDrawn) {
  struct Row {
    const char* what;
    TDrawSettings draw;
    bool axesDrawn;  // the window was set and the axes drawn before it ended
  };
  const Row rows[] = {
      {"conversion message", Default("sinus(x)"), true},
      {"evaluation message part way", Default("sqrt(1-x)", "8"), true},
      {"overflow part way", Default("10^(100*x+400)", "8"), true},
      {"fault in the step", Default("sin(x)", "0"), true},
      {"fault in the window", Draw("sin(x)", "1", "1", "-8", "8", "800"), false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TDrawSettings draw = row.draw;
    draw.Color = kOtherInk;
    for (const bool overCurve : {false, true}) {
      SCOPED_TRACE(overCurve ? "over a curve" : "on a white plane");
      // The plane as it was, and as a Draw of no sample would leave it: the
      // axes drawn again (over the curve where they cross it), no curve.
      TBitmapPlane plane(500, 500), expected(500, 500);
      TPlotRecord plot(plane), reference(expected);
      TSamplingWatch watch;
      std::int32_t done = 0;
      if (overCurve) {
        ASSERT_EQ(SampleCurve(plot, Default(), -1, done, watch).End, TSamplingEnd::Range);
        ASSERT_EQ(SampleCurve(reference, Default(), -1, done, watch).End, TSamplingEnd::Range);
      }
      if (row.axesDrawn) {
        ASSERT_EQ(SampleCurve(reference, Default(), 0, done, watch).End, TSamplingEnd::SampleLimit);
      }
      SampleCurve(plot, draw, -1, done, watch);
      EXPECT_EQ(Count(plane.PlaneBitmap(), kOtherInk), 0);
      EXPECT_TRUE(Bytes(plane.PlaneBitmap()) == Bytes(expected.PlaneBitmap()));
    }
  }
}

// ------------------------------------------------------------------ the watch

TEST(SamplerWatch, ExpectedSamples) {
  struct Row {
    std::int32_t segments, expected;
  };
  const Row rows[] = {{1, 2}, {8, 9}, {800, 801}, {801, 801}, {1000, 801}, {0, 801}, {-800, 801}};
  for (const Row& row : rows)
    EXPECT_EQ(ExpectedSamples(row.segments), row.expected) << row.segments;
}

TEST(SamplerWatch, CancelDrawsTheSamplesFinished) {
  struct Row {
    int cancelAt;  // the poll that throws
    std::int32_t samples;
  };
  const Row rows[] = {{1, 0}, {2, 1}, {3, 2}, {400, 399}, {801, 800}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cancelAt);
    TBitmapPlane plane(500, 500);
    TPlotRecord plot(plane);
    RecordingWatch watch(row.cancelAt);
    std::int32_t done = -1;
    const TSampling got = SampleCurve(plot, Default(), -1, done, watch);
    EXPECT_EQ(got.End, TSamplingEnd::Cancelled);
    EXPECT_EQ(got.Samples, row.samples);
    EXPECT_EQ(got.Drawn, row.samples);
    EXPECT_EQ(got.Text, "");
    EXPECT_EQ(watch.polls, row.cancelAt);
    EXPECT_EQ(watch.ends, 1);
    EXPECT_EQ(watch.staleCounts, 0);

    // The same pixels as a Draw limited to the samples finished.
    TBitmapPlane limited(500, 500);
    TPlotRecord limitedPlot(limited);
    RecordingWatch quiet;
    SampleCurve(limitedPlot, Default(), row.samples, done, quiet);
    EXPECT_TRUE(Bytes(plane.PlaneBitmap()) == Bytes(limited.PlaneBitmap()));
  }
}

// A handler for the program's interrupt poll that stops the Draw.
void StopTheDraw() { throw DrawInterrupted(); }

// Raises attention at its k-th poll without stopping there: the interrupt
// poll inside that sample's evaluation stops it.
class AttentionWatch final : public TSamplingWatch {
 public:
  explicit AttentionWatch(int at) : at_(at) {}
  void Poll() override {
    if (++polls_ == at_) RaiseAttention();
  }

 private:
  int at_;
  int polls_ = 0;
};

TEST(SamplerWatch, StoppedInsideASampleDrawsOnlyTheFinishedOnes) {
  const TInterruptHandler previous = SetInterruptHandler(&StopTheDraw);
  // One power of a base that never repeats polls the interrupt after 65536
  // multiplications, within the sample.
  const TDrawSettings draw = Default("x+1.0000001^100000", "8");
  struct Row {
    int at;
    std::int32_t samples;
  };
  for (const Row row : {Row{1, 0}, Row{4, 3}}) {
    SCOPED_TRACE(row.at);
    TBitmapPlane plane(500, 500);
    TPlotRecord plot(plane);
    AttentionWatch watch(row.at);
    std::int32_t done = -1;
    const TSampling got = SampleCurve(plot, draw, -1, done, watch);
    EXPECT_EQ(got.End, TSamplingEnd::Cancelled);
    EXPECT_EQ(got.Samples, row.samples);
    EXPECT_EQ(got.Drawn, row.samples);

    TBitmapPlane limited(500, 500);
    TPlotRecord limitedPlot(limited);
    TSamplingWatch plain;
    SampleCurve(limitedPlot, draw, row.samples, done, plain);
    EXPECT_TRUE(Bytes(plane.PlaneBitmap()) == Bytes(limited.PlaneBitmap()));
  }
  SetInterruptHandler(previous);
}

TEST(SamplerWatch, PlainWatchPollsTheProgramsInterrupt) {
  const TInterruptHandler previous = SetInterruptHandler(&StopTheDraw);
  RaiseAttention();
  TBitmapPlane plane(500, 500);
  TPlotRecord plot(plane);
  TSamplingWatch watch;
  std::int32_t done = -1;
  const TSampling got = SampleCurve(plot, Default(), -1, done, watch);
  SetInterruptHandler(previous);
  EXPECT_EQ(got.End, TSamplingEnd::Cancelled);
  EXPECT_EQ(got.Samples, 0);
  EXPECT_EQ(Count(plane.PlaneBitmap(), kInk), 0);
}

TEST(SamplerWatch, BracketsTheLoopHoweverItEnds) {
  struct Row {
    const char* what;
    TDrawSettings draw;
    std::int32_t limit;
    int cancelAt;
    TSamplingEnd end;
    std::int32_t expected;  // given to Begin; -1: the loop never began
  };
  using E = TSamplingEnd;
  const Row rows[] = {
      {"range", Default(), -1, 0, E::Range, 801},
      {"fewer segments", Default("sin(x)", "8"), -1, 0, E::Range, 9},
      {"conversion message", Default("sinus(x)"), -1, 0, E::Message, 801},
      {"evaluation message", Default("sqrt(1-x)", "8"), -1, 0, E::Message, 9},
      {"point limit", Default("sin(x)", "1000"), -1, 0, E::PointLimit, 801},
      {"negative segments", Default("sin(x)", "-800"), -1, 0, E::PointLimit, 801},
      {"sample limit 0", Default(), 0, 0, E::SampleLimit, 801},
      {"cancelled", Default(), -1, 5, E::Cancelled, 801},
      {"fault in the loop", Default("10^(100*x+400)", "8"), -1, 0, E::Fault, 9},
      {"fault in the polyline", Default("exp(5*x)"), -1, 0, E::Fault, 801},
      {"fault before the loop", Draw("sin(x)", "1", "1", "-8", "8", "800"), -1, 0, E::Fault, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TBitmapPlane plane(500, 500);
    TPlotRecord plot(plane);
    RecordingWatch watch(row.cancelAt, &plane.PlaneBitmap());
    std::int32_t done = -1;
    const TSampling got = SampleCurve(plot, row.draw, row.limit, done, watch);
    EXPECT_EQ(got.End, row.end);
    const int loops = row.expected < 0 ? 0 : 1;
    EXPECT_EQ(watch.begins, loops);
    EXPECT_EQ(watch.ends, loops);
    if (loops == 0) continue;
    EXPECT_EQ(watch.expected, row.expected);
    // The counter Begin is given is the one the caller passed, and it is
    // live: each poll saw every earlier sample counted.
    EXPECT_EQ(watch.done, &done);
    EXPECT_EQ(watch.staleCounts, 0);
    // The loop has ended before the curve is drawn.
    EXPECT_EQ(watch.inkAtEnd, 0);
  }
}

// ------------------------------------------------------ any plane, same pixels

using SamplerPlanes = PlotFixture;

TEST_F(SamplerPlanes, BitmapAndPlotWindowGetTheSameBytes) {
  struct Row {
    const char* what;
    TDrawSettings draw;
    std::int32_t limit;
  };
  const Row rows[] = {
      {"the default sine", Default(), -1},
      {"without axes", Default("sin(x)", "800", false), -1},
      {"clipped at the top and bottom", Default("x*x*x", "800"), -1},
      {"labels with an exponent note", Draw("x*x", "-2000", "3000", "-1e6", "9e6", "500"), -1},
      {"the point limit", Default("1/(x-5)", "1000"), -1},
      {"a sample limit", Default("cos(3*x)"), 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    plot->FillPlane(255, 255, 255);
    TSamplingWatch watch;
    std::int32_t done = 0;
    const TSampling onWindow = SampleCurve(*plot, row.draw, row.limit, done, watch);

    TBitmapPlane plane(500, 500);
    TPlotRecord record(plane);
    const TSampling onBitmap = SampleCurve(record, row.draw, row.limit, done, watch);

    EXPECT_EQ(onWindow.End, onBitmap.End);
    EXPECT_EQ(onWindow.Samples, onBitmap.Samples);
    EXPECT_GT(Count(plane.PlaneBitmap(), kInk), 0);
    EXPECT_TRUE(Bytes(plot->Picture->Bitmap()) == Bytes(plane.PlaneBitmap()));
  }
}

TEST(SamplerPlan, OnLogarithmicAxesStepsByAFactorAndBreaksWhereAValueHasNoPlace) {
  // 0.1 .. 10 on both axes of a plane 500 pixels a side: 250 a decade.
  TSamplingPlan plan;
  plan.XMin = -1;
  plan.XMax = 1;
  plan.YMin = -1;
  plan.YMax = 1;
  plan.XScale = TAxisScale::Logarithmic;
  plan.YScale = TAxisScale::Logarithmic;
  plan.From = 0.1;
  plan.To = 10;
  plan.Segments = 100;
  plan.Spacing = TSampleSpacing::Logarithmic;
  for (const bool whereDefined : {true, false}) {
    SCOPED_TRACE(whereDefined ? "where defined" : "not where defined");
    TBitmapPlane plane(500, 500);
    TPlotRecord plot(plane);
    TSamplingWatch watch;
    std::int32_t done = 0;
    // x - 1 is not above 0 left of x = 1, the plane's middle column.
    TDrawSettings settings = Draw("x-1", "0", "1", "0", "1", "10", false);
    settings.WhereDefined = whereDefined;
    const TSampling got = SampleCurve(plot, settings, -1, done, watch, &plan);
    EXPECT_EQ(got.End, TSamplingEnd::Range);
    EXPECT_EQ(got.Skipped, 0);
    ASSERT_GE(got.Samples, 100);
    EXPECT_EQ(plot.Points[0].X, 0.1);
    // Each x the one before times 10^(2/100).
    const double factor = std::pow(10.0, 0.02);
    for (std::int32_t i = 1; i < got.Samples; ++i) {
      const auto at = static_cast<std::size_t>(i);
      ASSERT_NEAR(plot.Points[at].X / plot.Points[at - 1].X, factor, 1e-13) << i;
    }
    EXPECT_NEAR(plot.Points[static_cast<std::size_t>(got.Samples - 1)].X, 10, 0.05);
    // Ink right of the middle only, and at each sample there where the
    // logarithms put it.
    int left = 0, right = 0;
    for (int r = 0; r < 500; ++r) {
      for (int c = 0; c < 500; ++c) {
        if (PixelColor(plane.PlaneBitmap().ScanLine(r) + 3 * c) != kInk) continue;
        ++(c <= 250 ? left : right);
      }
    }
    EXPECT_EQ(left, 0);
    EXPECT_GT(right, 200);
    for (std::int32_t i = 0; i + 1 < got.Samples; ++i) {
      const TPlotPoint& point = plot.Points[static_cast<std::size_t>(i)];
      if (point.X < 1.2) continue;  // y from 0.2 on, inside the plane
      const std::int32_t column = plot.PixelX(std::log10(point.X));
      const std::int32_t row = plot.PixelY(std::log10(point.Y));
      ASSERT_EQ(PixelColor(plane.PlaneBitmap().ScanLine(row) + 3 * column), kInk) << point.X;
    }
  }
}

}  // namespace

// ------------------------------------------------------ drawing where defined

// A Draw where defined of the panel's default window, without axes.
TDrawSettings WhereDefined(std::string expression) {
  TDrawSettings draw = Default(std::move(expression), "800", false);
  draw.WhereDefined = true;
  return draw;
}

TEST(SamplerWhereDefined, SkipsWhatIsUndefinedAndJoinsOnlyNeighboursWithValues) {
  // The curve expected: the samples stepped from x from as a Draw steps
  // them, each evaluated on a record of its own; a segment joins two
  // neighbouring samples that both have a value and both map into the
  // plane, nothing else.
  const auto expected = [](const std::string& expression, std::int32_t& skipped,
                           std::string& firstReason) {
    auto plane = std::make_unique<TBitmapPlane>(500, 500);
    TPlotRecord plot(*plane);
    plot.SetWindow(-4, 4, -8, 8);
    plot.ToPostfix(expression, plot.ErrorText, plot.Postfix);
    const double step = StoreReal(DivideReal(Extended{4.0} - -4.0, 800));
    skipped = 0;
    firstReason.clear();
    const auto skip = [&](const std::string& reason) {
      if (skipped++ == 0) firstReason = reason;
    };
    std::optional<TPixel> previous;
    for (double x = -4; x <= 4; x = StoreReal(Extended{x} + step)) {
      std::optional<TPixel> next;
      try {
        const double y = SampleAt(plot, x);
        if (!plot.ErrorText.empty()) {
          skip(plot.ErrorText);
        } else {
          try {
            const std::int32_t column = plot.PixelX(x);
            next = TPixel{column, plot.PixelY(y)};
          } catch (const FloatingPointFault& fault) {
            skip(std::string(fault.what()) + ".");
          }
        }
      } catch (const FloatingPointFault& fault) {
        skip(std::string(fault.what()) + ".");
      }
      const auto in = [](TPixel p) { return p.X >= 0 && p.X < 500 && p.Y >= 0 && p.Y < 500; };
      if (previous && next && in(*previous) && in(*next)) {
        plot.PutLine(*previous, *next, RedOf(kInk), GreenOf(kInk), BlueOf(kInk));
      }
      previous = next;
    }
    return plane;
  };
  const struct {
    const char* expression;
    bool someSkipped;
  } cases[] = {
      {"ln(x)", true},        // undefined up to 0
      {"sqrt(x)", true},      // likewise
      {"1/x", true},          // next to 0 a sample maps beyond the pixel range
      {"tan(x)", false},      // every sample has a value: the Draw is as usual
      {"sqrt(4-x*x)", true},  // defined in the middle only
      {"arcsin(x/2)", true},  // likewise
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    std::int32_t skipped = 0;
    std::string reason;
    const std::unique_ptr<TBitmapPlane> want = expected(c.expression, skipped, reason);
    TBitmapPlane plane(500, 500);
    TPlotRecord plot(plane);
    TSamplingWatch watch;
    std::int32_t done = 0;
    const TSampling got = SampleCurve(plot, WhereDefined(c.expression), -1, done, watch);
    EXPECT_EQ(got.End, TSamplingEnd::Range);
    EXPECT_EQ(got.Samples, 801);
    EXPECT_EQ(got.Skipped, skipped);
    EXPECT_EQ(got.SkipReason, reason);
    EXPECT_EQ(got.Skipped > 0, c.someSkipped) << got.Skipped;
    EXPECT_GT(Count(plane.PlaneBitmap(), kInk), 0);
    EXPECT_EQ(Bytes(plane.PlaneBitmap()), Bytes(want->PlaneBitmap()));
  }
}

TEST(SamplerWhereDefined, ChangesNothingWhereEverySampleHasAValue) {
  for (const bool axes : {true, false}) {
    SCOPED_TRACE(axes ? "axes" : "no axes");
    TDrawSettings usual = Default("sin(x)", "800", axes);
    TDrawSettings defined = usual;
    defined.WhereDefined = true;
    TBitmapPlane a(500, 500), b(500, 500);
    TPlotRecord plotA(a), plotB(b);
    TSamplingWatch watch;
    std::int32_t done = 0;
    const TSampling gotA = SampleCurve(plotA, usual, -1, done, watch);
    const TSampling gotB = SampleCurve(plotB, defined, -1, done, watch);
    EXPECT_EQ(gotB.End, gotA.End);
    EXPECT_EQ(gotB.Skipped, 0);
    EXPECT_EQ(Bytes(b.PlaneBitmap()), Bytes(a.PlaneBitmap()));
  }
}

TEST(SamplerWhereDefined, ATextThatDoesNotCompileStillEndsTheDraw) {
  TBitmapPlane plane(500, 500);
  TPlotRecord plot(plane);
  TSamplingWatch watch;
  std::int32_t done = 0;
  const TSampling got = SampleCurve(plot, WhereDefined("sin(x"), -1, done, watch);
  EXPECT_EQ(got.End, TSamplingEnd::Message);
  EXPECT_EQ(got.Text, msgBadExpression);
  EXPECT_EQ(got.Samples, 0);
  EXPECT_EQ(got.Skipped, 0);
}

TEST(SamplerPlan, TakesTheWindowRangeAndProgramsFromThePlan) {
  TBitmapPlane plane(500, 500);
  TPlotRecord plot(plane);
  TSamplingWatch watch;
  std::int32_t done = 0;
  TSamplingPlan plan;
  plan.XMin = -4;
  plan.XMax = 4;
  plan.YMin = -8;
  plan.YMax = 8;
  plan.From = 0.5;
  plan.To = 2.5;
  plan.Segments = 200;
  // The texts' window and segments would be others.
  const TDrawSettings settings = Draw("sin(x)", "0", "1", "0", "1", "10", false);
  TSampling got = SampleCurve(plot, settings, -1, done, watch, &plan);
  EXPECT_EQ(got.End, TSamplingEnd::Range);
  EXPECT_EQ(plot.ScaleX, 62.5);
  EXPECT_EQ(plot.OffsetY, 250);
  EXPECT_EQ(plot.Points[0].X, 0.5);
  EXPECT_NEAR(plot.Points[static_cast<std::size_t>(got.Samples - 1)].X, 2.5, 0.01 + 1e-12);
  EXPECT_EQ(plot.StepX, 0.01);

  // Compiled before: the record's program is evaluated, not the text, and
  // no message of an earlier Draw passes for its own.
  std::string error;
  plot.ToPostfix("cos(x)", error, plot.Postfix);
  plot.ErrorText = std::string(msgBadExpression);
  plan.Compiled = true;
  got = SampleCurve(plot, settings, -1, done, watch, &plan);
  ASSERT_EQ(got.End, TSamplingEnd::Range);
  TBitmapPlane otherPlane(500, 500);
  TPlotRecord other(otherPlane);
  other.ToPostfix("cos(x)", error, other.Postfix);
  for (std::int32_t i = 0; i < got.Samples; ++i) {
    const TPlotPoint& point = plot.Points[static_cast<std::size_t>(i)];
    ASSERT_EQ(point.Y, SampleAt(other, point.X)) << point.X;
  }

  // A parametric curve's t range from the plan, in place of its texts'.
  TDrawSettings circle = settings;
  circle.Kind = TCurveKind::Parametric;
  circle.Expression = "cos(t)";
  circle.YOfT = "sin(t)";
  circle.TFrom = "0";
  circle.TTo = "6";
  plan.Compiled = false;
  plan.From = 1;
  plan.To = 2;
  plan.Segments = 10;
  got = SampleCurve(plot, circle, -1, done, watch, &plan);
  ASSERT_EQ(got.End, TSamplingEnd::Range);
  EXPECT_EQ(plot.ParameterT[0], 1);
  EXPECT_NEAR(plot.ParameterT[static_cast<std::size_t>(got.Samples - 1)], 2, 0.1 + 1e-12);
}
