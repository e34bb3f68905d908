// graph2d_bench: checks that every evaluator computes the same values, then
// times them (Google Benchmark flags apply) and prints a summary.
//   --check_only   the checks alone, no timing (what CI runs)
#ifdef GRAPH2D_BENCH_DRAW
#include <QApplication>
#endif
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>

#include "Bench.h"
#include "Report.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bool checkOnly = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--check_only") == 0) {
      checkOnly = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  // Nothing is timed unless every evaluator gives the same values.
  if (!CheckEvaluators(stdout)) return 1;
#ifdef GRAPH2D_BENCH_DRAW
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::unsetenv("QT_QPA_PLATFORMTHEME");
  QApplication qt(argc, argv);
  const bool drawn = PrepareDraw(stdout);
  if (!drawn || checkOnly) {
    FinishDraw();
    return drawn ? 0 : 1;
  }
#else
  if (checkOnly) return 0;
#endif
  std::fflush(stdout);

  RegisterEvaluatorBenchmarks();
#ifdef GRAPH2D_BENCH_DRAW
  RegisterDrawBenchmarks();
  RegisterProofBenchmarks();
  RegisterRelationBenchmarks();
  RegisterAnalysisBenchmarks();
  RegisterGraphBenchmarks();
#endif
  TSummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary(stdout);
#ifdef GRAPH2D_BENCH_DRAW
  PrintProofSummary(stdout, reporter);
  PrintRelationSummary(stdout, reporter);
  PrintAnalysisSummary(stdout, reporter);
  PrintGraphSummary(stdout, reporter);
#endif
#ifdef GRAPH2D_BENCH_DRAW
  FinishDraw();
#endif
  benchmark::Shutdown();
  return 0;
}
