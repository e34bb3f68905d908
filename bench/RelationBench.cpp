// Proved pictures of relations: the relation read and its sides compiled,
// every pixel of its curves (and of an inequality's region) proved, and the
// picture painted, on a bitmap plane of the size.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "Bench.h"
#include "ProvedRelation.h"
#include "Report.h"

namespace {

// One row of the table. The name and side together form the benchmark's key, so a name may recur,
// as circle and disc do, but only with another side.
struct TRelationCase {
  const char* name;
  const char* label;
  const char* text;
  double xFrom, xTo, yFrom, yTo;
  int side;
  double goalMilliseconds;
};

// Built on the first call and kept until the program ends, so registration and summary walk the
// same rows in the same order.
const std::vector<TRelationCase>& Cases() {
  static const std::vector<TRelationCase> cases = {
      {"circle", "«x^2+y^2=4»", "x^2+y^2=4", -4, 4, -8, 8, 500, 20},
      {"circle", "«x^2+y^2=4»", "x^2+y^2=4", -4, 4, -8, 8, 2000, 150},
      {"disc", "«x^2+y^2<9»", "x^2+y^2<9", -4, 4, -8, 8, 500, 20},
      {"disc", "«x^2+y^2<9»", "x^2+y^2<9", -4, 4, -8, 8, 2000, 150},
      {"rings", "«sin(x^2+y^2)=0.5», x and y −10 to 10", "sin(x^2+y^2)=0.5", -10, 10, -10, 10, 500,
       2000},
  };
  return cases;
}

// The plane, plot and watch are made once, outside the timed loop; each pass sets the window,
// reads, proves and paints again.
void ProvedRelation(benchmark::State& state, const TRelationCase& c) {
  TBitmapPlane plane(c.side, c.side);
  TPlotRecord plot(plane);
  TSamplingWatch watch;
  std::int64_t unknown = 0;
  std::int64_t subdivisions = 0;
  for (auto _ : state) {
    plot.SetWindow(c.xFrom, c.xTo, c.yFrom, c.yTo);
    const auto read = ReadRelation(c.text);
    // std::get throws std::bad_variant_access unless the text was read as a TRelation, so each
    // text in Cases must be a valid relation.
    const TRelationStates states = ProveRelation(plot, std::get<TRelation>(read), {}, watch);
    PaintRelation(plane, states, RGBColor(0, 0, 200));
    unknown = states.UnknownCount();
    subdivisions = states.Statistics.Subdivisions;
  }
  // The counters show the last pass's values, not a sum over the passes.
  state.counters["unknown"] = static_cast<double>(unknown);
  state.counters["subdivisions"] = static_cast<double>(subdivisions);
}

// The disc at 2000 becomes "relation/disc/2000". Registration and summary both build the key here,
// so they can't drift apart.
std::string RowName(const TRelationCase& c) {
  return std::string("relation/") + c.name + "/" + std::to_string(c.side);
}

}  // namespace

void RegisterRelationBenchmarks() {
  for (const TRelationCase& c : Cases()) {
    WithLeast(benchmark::RegisterBenchmark(RowName(c).c_str(), ProvedRelation, c))
        ->Unit(benchmark::kMillisecond);
  }
}

void PrintRelationSummary(std::FILE* out, const TSummaryReporter& reporter) {
  // The first case stands for the table: without a time for "relation/circle/500" nothing is
  // printed.
  if (reporter.Nanoseconds(RowName(Cases().front())) < 0) return;
  std::fprintf(out,
               "\nProved relations: ms of CPU time for the relation read, every pixel proved and "
               "the picture painted,\non a bitmap plane.\n\n"
               "| relation | plane | ms | goal |\n"
               "|---|---|--:|---|\n");
  for (const TRelationCase& c : Cases()) {
    const double ns = reporter.Nanoseconds(RowName(c));
    char cells[96];
    // Tested before the comparison, since a missing time is -1 and would otherwise pass as under
    // the goal.
    if (ns < 0) {
      std::snprintf(cells, sizeof cells, "– | ≤ %.0f ms: –", c.goalMilliseconds);
    } else {
      std::snprintf(cells, sizeof cells, "%.2f | ≤ %.0f ms: %s", ns / 1e6, c.goalMilliseconds,
                    ns / 1e6 <= c.goalMilliseconds ? "met" : "**not met**");
    }
    std::fprintf(out, "| %s | %d × %d | %s |\n", c.label, c.side, c.side, cells);
  }
}
