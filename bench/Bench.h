#pragma once
// The parts of the benchmark program: each checks its subjects once before
// anything is timed, and registers its benchmarks with Google Benchmark.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

/// Adds the least time over the repetitions to a benchmark's statistics. On
/// a machine shared with other work, other work only ever adds time, so the
/// least of many short runs comes closest to the time of the code itself;
/// the summary reports it.
inline benchmark::internal::Benchmark* WithLeast(benchmark::internal::Benchmark* timed) {
  return timed->ComputeStatistics("least", [](const std::vector<double>& times) {
    return *std::min_element(times.begin(), times.end());
  });
}

/// Evaluates every formula at every sample with the evaluator, muparser and
/// both hand-written versions. The evaluator and the extended hand-written
/// code must agree to the bit; the double code and muparser within a small
/// tolerance. Reports to out; false on the first disagreement.
bool CheckEvaluators(std::FILE* out);
/// EvaluatePostfix, muparser, the hand-written code (per sample) and
/// ToPostfix (CompileStandard for the standard notation's), for every
/// formula.
void RegisterEvaluatorBenchmarks();

#ifdef GRAPH2D_BENCH_DRAW
/// A page of 20 curves of the control panel's language: the three prepared
/// expressions and formulas with sin, exp and ln, each also moved down by
/// one.
std::vector<std::string> PageOfTwenty();

/// Builds both forms (offscreen), shows the plane and draws once with the
/// defaults: no message, 801 points, the same x as the benchmark's samples.
/// Reports to out; false when the Draw went wrong.
bool PrepareDraw(std::FILE* out);
/// A whole Draw with the defaults; the replay of a page of 20 curves; both
/// again on square planes of 500, 1000 and 2000 pixels a side;
/// FillPlane with the plane shown and hidden,
/// its repaint alone, and memset of the same bytes.
void RegisterDrawBenchmarks();
/// Frees the forms.
void FinishDraw();

class TSummaryReporter;
/// Proved Draws of the prepared expressions and of sin(x) at 500 and 2000
/// pixels a side, of sin(628x) and of a spike at 500, each beside the plain
/// Draw of the same curve.
void RegisterProofBenchmarks();
/// Their table, with the ratios to the plain Draws and the goals.
void PrintProofSummary(std::FILE* out, const TSummaryReporter& reporter);
/// Proved pictures of relations: the circle x^2+y^2=4 and the disc
/// x^2+y^2<9 on the default window at 500 and 2000 pixels a side, and the
/// rings sin(x^2+y^2)=0.5 on [-10, 10]^2 at 500.
void RegisterRelationBenchmarks();
/// Their table, with the goals.
void PrintRelationSummary(std::FILE* out, const TSummaryReporter& reporter);
/// The complete analysis of sin(x), the prepared expressions and sin(628x)
/// over the default window, each beside the scan alone.
void RegisterAnalysisBenchmarks();
/// Their table, with the goals.
void PrintAnalysisSummary(std::FILE* out, const TSummaryReporter& reporter);
/// The graph workspace's picture of the page of 20 at 1000 and 2000 pixels a
/// side: redrawn after a live edit of one row, painted again unchanged, and
/// drawn afresh.
void RegisterGraphBenchmarks();
/// Their table, with the goals.
void PrintGraphSummary(std::FILE* out, const TSummaryReporter& reporter);
#endif
