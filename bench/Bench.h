#pragma once
// The parts of the benchmark program: each checks its subjects once before
// anything is timed, and registers its benchmarks with Google Benchmark.

#include <cstdio>

/// Evaluates every formula at every sample with the evaluator, muparser and
/// both hand-written versions. The evaluator and the extended hand-written
/// code must agree to the bit; the double code and muparser within a small
/// tolerance. Reports to out; false on the first disagreement.
bool CheckEvaluators(std::FILE* out);
/// EvaluatePostfix, muparser, the hand-written code (per sample) and
/// ToPostfix, for every formula.
void RegisterEvaluatorBenchmarks();

#ifdef GRAPH2D_BENCH_DRAW
/// Builds both forms (offscreen), shows the plane and draws once with the
/// defaults: no message, 801 points, the same x as the benchmark's samples.
/// Reports to out; false when the Draw went wrong.
bool PrepareDraw(std::FILE* out);
/// A whole Draw with the defaults, FillPlane, and memset of the same bytes.
void RegisterDrawBenchmarks();
/// Frees the forms.
void FinishDraw();
#endif
