// The complete analysis of a curve over the default window (x from -4 to 4,
// 500 columns: the window's own request), beside the scan alone that it
// starts with (the rows "analysis/..." of DrawBench.cpp, and one here for
// sin(628x), which they do not have), and with the derivatives that the
// window and graph2d-render --analyze form and hand it ("derived/...",
// their forming included; "derived/sin" is graph2d-render's default curve).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Bench.h"
#include "CompleteAnalysis.h"
#include "Report.h"

namespace {

// One curve with the strings that tie its rows together. A row is registered under a name here or
// in DrawBench.cpp, and the summary asks the reporter for its time by the same name, so a row
// renamed in only one place is not found.
struct TAnalysisCase {
  const char* name;     // of the row "complete/..."
  const char* scan;     // the row of the scan alone
  const char* derived;  // the row with the derivatives
  const char* label;
  const char* text;
  // Held against the time of the row with the derivatives, not against the plain complete
  // analysis.
  double goalMilliseconds;
};

// The list is built on the first call and lives to the end of the program, so references into it
// stay valid. Its order matters: the summary asks the first case whether there is anything to
// print, and registration takes the last one as the curve whose scan has no row elsewhere.
const std::vector<TAnalysisCase>& Cases() {
  static const std::vector<TAnalysisCase> cases = {
      {"complete/sin", "analysis/sin", "derived/sin", "«sin(x)»", "sin(x)", 50},
      {"complete/prepared1", "analysis/prepared1", "derived/prepared1",
       "the second prepared expression", "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))", 50},
      {"complete/prepared2", "analysis/prepared2", "derived/prepared2",
       "the third prepared expression", "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))", 50},
      {"complete/sin628", "analysis/sin628", "derived/sin628", "«sin(628*x)»", "sin(628*x)", 1000},
  };
  return cases;
}

// The same window and columns as AnalyzeDefaultWindow in DrawBench.cpp, so that the ratio of
// complete to scan compares equal requests.
TAnalysisRequest RequestOf(const TAnalysisCase& c) { return {c.text, -4, 4, 500, {}}; }

void Complete(benchmark::State& state, const TAnalysisCase& c) {
  const TAnalysisRequest request = RequestOf(c);
  TSamplingWatch watch;
  std::int64_t subdivisions = 0;
  for (auto _ : state) {
    const TAnalysis analysis = AnalyzeCurveCompletely(request, watch);
    subdivisions = analysis.Proof.Subdivisions;
    benchmark::DoNotOptimize(analysis.Findings.data());
  }
  // The count of the last pass, not a sum over the passes; it is set after the loop, outside the
  // timed part.
  state.counters["subdivisions"] = static_cast<double>(subdivisions);
}

void Derived(benchmark::State& state, const TAnalysisCase& c) {
  TSamplingWatch watch;
  std::int64_t subdivisions = 0;
  for (auto _ : state) {
    // Formed anew in each pass, so that every pass pays for the derivatives and none starts with
    // those of the pass before.
    TAnalysisRequest request = RequestOf(c);
    DeriveForAnalysis(request);
    const TAnalysis analysis = AnalyzeCurveCompletely(request, watch);
    subdivisions = analysis.Proof.Subdivisions;
    benchmark::DoNotOptimize(analysis.Findings.data());
  }
  state.counters["subdivisions"] = static_cast<double>(subdivisions);
}

void ScanAlone(benchmark::State& state, const TAnalysisCase& c) {
  const TAnalysisRequest request = RequestOf(c);
  TSamplingWatch watch;
  for (auto _ : state) {
    const TAnalysis analysis = AnalyzeCurve(request, watch);
    benchmark::DoNotOptimize(analysis.Findings.data());
  }
}

}  // namespace

void RegisterAnalysisBenchmarks() {
  for (const TAnalysisCase& c : Cases()) {
    WithLeast(benchmark::RegisterBenchmark(c.name, Complete, c))->Unit(benchmark::kMillisecond);
    WithLeast(benchmark::RegisterBenchmark(c.derived, Derived, c))->Unit(benchmark::kMillisecond);
  }
  // The scans of the other cases are registered by RegisterDrawBenchmarks; registering them here
  // too would give two rows one name.
  const TAnalysisCase& fast = Cases().back();
  WithLeast(benchmark::RegisterBenchmark(fast.scan, ScanAlone, fast))
      ->Unit(benchmark::kMillisecond);
}

void PrintAnalysisSummary(std::FILE* out, const TSummaryReporter& reporter) {
  // Without a time for the first case, as when a filter left it out, no table is printed.
  if (reporter.Nanoseconds(Cases().front().name) < 0) return;
  std::fprintf(out,
               "\nComplete analyses: ms of CPU time for the window's request over x from -4 to "
               "4 (500 columns, no other curve),\nthe scan alone beside it, and with the "
               "derivatives formed and handed in as the window and\ngraph2d-render --analyze "
               "do (the goal is of that one).\n\n"
               "| curve | complete, ms | scan alone, ms | ratio | with f' and f'', ms | goal |\n"
               "|---|--:|--:|--:|--:|---|\n");
  for (const TAnalysisCase& c : Cases()) {
    const double complete = reporter.Nanoseconds(c.name);
    const double scan = reporter.Nanoseconds(c.scan);
    const double derived = reporter.Nanoseconds(c.derived);
    char cells[160];
    // A scan of 0 is turned away as well, since the ratio divides by it.
    if (complete < 0 || scan <= 0 || derived < 0) {
      std::snprintf(cells, sizeof cells, "– | – | – | – | ≤ %.0f ms: –", c.goalMilliseconds);
    } else {
      // Times arrive in nanoseconds: 30e6 complete and 2e6 for the scan print as 30.00, 2.00 and a
      // ratio of 15.0. The verdict uses the unrounded time, so 50.004 ms prints as 50.00 and still
      // misses a goal of 50.
      std::snprintf(cells, sizeof cells, "%.2f | %.2f | %.1f | %.2f | ≤ %.0f ms: %s",
                    complete / 1e6, scan / 1e6, complete / scan, derived / 1e6, c.goalMilliseconds,
                    derived / 1e6 <= c.goalMilliseconds ? "met" : "**not met**");
    }
    std::fprintf(out, "| %s | %s |\n", c.label, cells);
  }
}
