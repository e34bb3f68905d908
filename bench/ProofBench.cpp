// Proved Draws beside plain ones: the expression compiled, every pixel of
// the curve proved on, off or unknown, and the states painted, on a bitmap
// plane of the size; and the plain Draw of the same curve (800 segments, no
// axes) on the same plane, through the sampler. A row of the standard
// notation is compiled by CompileStandard; the sampler reads the control
// panel's language, so its plain Draw is of a text there that gives the same
// values. The page rows time a whole Draw as the window makes it, through
// the page's one Draw (its samples, its proof, and for y = f(x) the breaks
// the complete analysis proves), proved beside plain.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "Page.h"
#include "ProvedCurve.h"
#include "Replay.h"
#include "Report.h"
#include "Sampler.h"
#include "Standard.h"

namespace {

struct TProofCase {
  const char* name;
  const char* label;
  const char* text;
  const char* xFrom;
  const char* xTo;
  const char* yFrom;
  const char* yTo;
  std::vector<int> sides;
  double goalMilliseconds500;   // at 500 x 500; at 2000 x 2000 ten times as much
  bool standard = false;        // text is in the standard notation
  const char* plain = nullptr;  // the plain Draw's text, when not text
};

const std::vector<TProofCase>& Cases() {
  static const std::vector<TProofCase> cases = {
      {"sin", "«sin(x)»", "sin(x)", "-4", "4", "-8", "8", {500, 2000}, 20},
      {"prepared2",
       "the second prepared expression",
       "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))",
       "-4",
       "4",
       "-8",
       "8",
       {500, 2000},
       20},
      {"prepared3",
       "the third prepared expression",
       "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))",
       "-4",
       "4",
       "-8",
       "8",
       {500, 2000},
       20},
      {"sin628", "«sin(628*x)»", "sin(628*x)", "-4", "4", "-8", "8", {500}, 50},
      {"spike",
       "the spike «1/(1+10^6*(x-0.1234)^2)», x -1 to 1, y -1 to 2",
       "1/(1+10^6*(x-0.1234)^2)",
       "-1",
       "1",
       "-1",
       "2",
       {500},
       50},
      {"piecewise",
       "the standard notation's «{x < 0: -x, x^2}» (plain: «(abs(x)-x)/2+(abs(x)+x)/2*x»)",
       "{x < 0: -x, x^2}",
       "-4",
       "4",
       "-8",
       "8",
       {500},
       20,
       true,
       "(abs(x)-x)/2+(abs(x)+x)/2*x"},
  };
  return cases;
}

TDrawSettings SettingsOf(const TProofCase& c) {
  TDrawSettings settings;
  settings.Expression = c.plain != nullptr ? c.plain : c.text;
  settings.XFrom = c.xFrom;
  settings.XTo = c.xTo;
  settings.YFrom = c.yFrom;
  settings.YTo = c.yTo;
  settings.Segments = "800";
  settings.ShowAxes = false;
  settings.Color = RGBColor(0, 0, 200);
  return settings;
}

double Number(const char* text) {
  int errorPos = 0;
  return static_cast<double>(ParseReal(text, errorPos));
}

void ProvedDraw(benchmark::State& state, const TProofCase& c, int side) {
  TBitmapPlane plane(side, side);
  TPlotRecord plot(plane);
  TSamplingWatch watch;
  std::int64_t unknown = 0;
  for (auto _ : state) {
    plot.SetWindow(Number(c.xFrom), Number(c.xTo), Number(c.yFrom), Number(c.yTo));
    if (c.standard) {
      plot.Postfix = CompileStandard(c.text).Program;
    } else {
      plot.ToPostfix(c.text, plot.ErrorText, plot.Postfix);
    }
    const TPixelStates states = ProveCurve(plot, 0, 0, {}, watch);
    PaintStates(plane, states, RGBColor(0, 0, 200));
    unknown = states.UnknownCount();
  }
  state.counters["unknown"] = static_cast<double>(unknown);
}

void PlainDraw(benchmark::State& state, const TProofCase& c, int side) {
  TBitmapPlane plane(side, side);
  TPlotRecord plot(plane);
  TSamplingWatch watch;
  const TDrawSettings settings = SettingsOf(c);
  std::int32_t done = 0;
  for (auto _ : state) {
    const TSampling sampling = SampleCurve(plot, settings, -1, done, watch);
    benchmark::DoNotOptimize(sampling.Drawn);
  }
}

// A Draw on a page of its own, proved or plain, its history cleared each
// time so that it stays one step.
void PageDraw(benchmark::State& state, const TProofCase& c, bool proved) {
  TPage page;
  TBitmapPlane plane(500, 500);
  TPlotRecord plot(plane);
  TDrawSettings settings = SettingsOf(c);
  if (c.standard) {
    settings.Expression = c.text;
    settings.Notation = TNotation::Standard;
  }
  if (proved) settings.Method = TDrawMethod::Proved;
  std::int32_t points = 0;
  for (auto _ : state) {
    const TDrawResult result = SampleOnPage(page, plot, settings, -1, points);
    benchmark::DoNotOptimize(result.Outcome.Unknown);
  }
}

std::string RowName(const char* kind, const TProofCase& c, int side) {
  return std::string(kind) + "/" + c.name + "/" + std::to_string(side);
}

}  // namespace

void RegisterProofBenchmarks() {
  for (const TProofCase& c : Cases()) {
    for (int side : c.sides) {
      WithLeast(
          benchmark::RegisterBenchmark(RowName("proof", c, side).c_str(), ProvedDraw, c, side))
          ->Unit(benchmark::kMicrosecond);
      WithLeast(benchmark::RegisterBenchmark(RowName("plain", c, side).c_str(), PlainDraw, c, side))
          ->Unit(benchmark::kMicrosecond);
    }
    WithLeast(
        benchmark::RegisterBenchmark(RowName("page-proved", c, 500).c_str(), PageDraw, c, true))
        ->Unit(benchmark::kMicrosecond);
    WithLeast(
        benchmark::RegisterBenchmark(RowName("page-plain", c, 500).c_str(), PageDraw, c, false))
        ->Unit(benchmark::kMicrosecond);
  }
}

void PrintProofSummary(std::FILE* out, const TSummaryReporter& reporter) {
  const double anyRow = reporter.Nanoseconds(RowName("proof", Cases().front(), 500));
  if (anyRow < 0) return;
  std::fprintf(out,
               "\nProved Draws: ms of CPU time for the expression compiled, every pixel proved "
               "and the states painted,\non a bitmap plane; the plain Draw of the same curve (800 "
               "segments, no axes) beside it.\n\n"
               "| proved Draw | plane | ms | plain Draw, ms | ratio | goal |\n"
               "|---|---|--:|--:|--:|---|\n");
  for (const TProofCase& c : Cases()) {
    for (int side : c.sides) {
      const double proof = reporter.Nanoseconds(RowName("proof", c, side));
      const double plain = reporter.Nanoseconds(RowName("plain", c, side));
      const double goal = c.goalMilliseconds500 * (side == 500 ? 1 : 10);
      char cells[160];
      if (proof < 0 || plain <= 0) {
        std::snprintf(cells, sizeof cells, "– | – | – | ≤ %.0f ms: –", goal);
      } else {
        std::snprintf(cells, sizeof cells, "%.2f | %.3f | %.0f | ≤ %.0f ms: %s", proof / 1e6,
                      plain / 1e6, proof / plain, goal,
                      proof / 1e6 <= goal ? "met" : "**not met**");
      }
      std::fprintf(out, "| %s | %d × %d | %s |\n", c.label, side, side, cells);
    }
  }
  std::fprintf(out,
               "\nA whole Draw on the page at 500 × 500, as Draw Proved makes it (its samples, "
               "its proof painted, and\nfor y = f(x) the breaks the complete analysis proves) "
               "beside the plain Draw through the same page.\n\n"
               "| Draw | proved, ms | plain, ms | ratio |\n|---|--:|--:|--:|\n");
  for (const TProofCase& c : Cases()) {
    const double proved = reporter.Nanoseconds(RowName("page-proved", c, 500));
    const double plain = reporter.Nanoseconds(RowName("page-plain", c, 500));
    if (proved < 0 || plain <= 0) {
      std::fprintf(out, "| %s | – | – | – |\n", c.label);
    } else {
      std::fprintf(out, "| %s | %.2f | %.3f | %.0f |\n", c.label, proved / 1e6, plain / 1e6,
                   proved / plain);
    }
  }
}
