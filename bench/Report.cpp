/*
 * Keeps the time of each finished benchmark run while the console output goes on as usual, then
 * prints Markdown tables that set those times against each other and against goals. ReportRuns
 * files every time in nanoseconds under a name, in one map for least-of-repetitions results and
 * one for single runs; Nanoseconds reads them back, and PrintSummary builds its rows from that. A
 * missing time travels as a negative number through the ratios to the cells, where it becomes a
 * dash. The tables therefore hold only what was reported before PrintSummary is called.
 */
#include "Report.h"

#include <string>
#include <utility>

#include "Formulas.h"

namespace {

// The factor that turns a time in the unit into nanoseconds: 2.5 in kMicrosecond times 1e3 is
// 2500.
double ToNanoseconds(benchmark::TimeUnit unit) {
  switch (unit) {
    case benchmark::kNanosecond:
      return 1.0;
    case benchmark::kMicrosecond:
      return 1e3;
    case benchmark::kMillisecond:
      return 1e6;
    case benchmark::kSecond:
      return 1e9;
  }
  return 1.0;
}

// A time or ratio with the given decimals, or "–" when it is missing.
std::string Cell(double value, int decimals) {
  // Only negative values count as missing; a zero is printed as a number.
  if (value < 0) return "–";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// "met", "not met", or "–" when a time is missing.
const char* Verdict(double ratio, double limit) {
  // This test has to come first: a missing ratio of -1 is below any positive limit and would read
  // as met. A ratio equal to the limit is met.
  if (ratio < 0) return "–";
  return ratio <= limit ? "met" : "**not met**";
}

}  // namespace

// A later run filed under the same name replaces the earlier one in its map.
void TSummaryReporter::ReportRuns(const std::vector<Run>& reports) {
  // The base class prints the usual console lines; without this call they would be lost.
  ConsoleReporter::ReportRuns(reports);
  for (const Run& run : reports) {
    // A run that failed files no time, so its cell shows a dash instead of a misleading number.
    if (run.error_occurred) continue;
    // The autosave waits on the disk: its rows are timed on the wall clock,
    // one row for each history size.
    const bool waits = run.run_name.function_name.rfind("history/", 0) == 0;
    // The adjusted times are per iteration and in the run's own unit, hence the factor.
    const double ns = (waits ? run.GetAdjustedRealTime() : run.GetAdjustedCPUTime()) *
                      ToNanoseconds(run.time_unit);
    // So are the Draw and the replay at each plane size, and the graph
    // workspace's picture at each size, on the CPU clock.
    const bool sized = run.run_name.function_name.rfind("size/", 0) == 0 ||
                       run.run_name.function_name.rfind("workspace/", 0) == 0;
    // With the argument 1000, "size/DrawCurve" is filed as "size/DrawCurve/1000"; without it the
    // sizes would overwrite each other. Other names are filed as registered, so a size they need
    // must already be part of them, as in "relation/circle/500".
    const std::string name = waits || sized ? run.run_name.function_name + "/" + run.run_name.args
                                            : run.run_name.function_name;
    if (run.run_type == Run::RT_Aggregate) {
      // Other aggregates, such as a mean, are dropped.
      if (run.aggregate_name == "least") {
        least_[name] = ns;
        repetitions_ = static_cast<int>(run.repetitions);
      }
    } else {
      // With repetitions reported one by one, this keeps the last of them.
      singles_[name] = ns;
    }
  }
}

// The least of the repetitions wins over a single run of the same name. -1 can't be mistaken for a
// measured time, and callers test for a value below 0.
double TSummaryReporter::Nanoseconds(const std::string& name) const {
  if (const auto least = least_.find(name); least != least_.end()) return least->second;
  if (const auto single = singles_.find(name); single != singles_.end()) return single->second;
  return -1.0;
}

void TSummaryReporter::PrintSummary(std::FILE* out) const {
  const double samples = static_cast<double>(kSampleCount);
  // An evaluator benchmark's time covers all the samples: 8010 ns over 801 samples gives 10 ns
  // each. A missing time is passed on unchanged.
  auto perSample = [&](const std::string& name) {
    const double ns = Nanoseconds(name);
    return ns < 0 ? ns : ns / samples;
  };
  // Gives -1 when either time is missing; the test for b <= 0 also keeps a zero from being a
  // divisor.
  auto ratio = [](double a, double b) { return a < 0 || b <= 0 ? -1.0 : a / b; };

  // One count stands for every row: the one stored with the last least aggregate.
  const std::string runs =
      repetitions_ > 1 ? "the least of " + std::to_string(repetitions_) + " runs" : "one run";
  // The heading's "last five" and its list of formulas over (0, 8] are fixed text, so they hold
  // only while the order and content of Formulas agree with them.
  std::fprintf(out,
               "\nCPU time, %s. Evaluators: ns per sample, over the %zu samples of a default "
               "Draw (x from -4 to 4; «x^2.5», «ln(x)» and «log10(x)» over (0, 8] instead);\n"
               "compiling: ns per call of ToPostfix, of CompileStandard for the standard "
               "notation's rows (the last five).\n\n",
               runs.c_str(), kSampleCount);
  std::fprintf(
      out,
      "| formula | EvaluatePostfix | muparser | hand-written double | hand-written extended "
      "| compiling | ÷ muparser | ÷ extended | goal |\n"
      "|---|--:|--:|--:|--:|--:|--:|--:|---|\n");
  for (const TFormula& formula : Formulas) {
    // Must match the registered names, for example "eval/sin/engine" for the formula named sin.
    const std::string prefix = "eval/" + std::string(formula.name) + "/";
    const double engine = perSample(prefix + "engine");
    const double muparser = perSample(prefix + "muparser");
    const double extended = perSample(prefix + "extended");
    const double byMuparser = ratio(engine, muparser);
    const double byExtended = ratio(engine, extended);
    std::string goal;
    // A goal of 0 leaves the cell empty rather than giving a verdict.
    if (formula.goal > 0) {
      char limit[16];
      std::snprintf(limit, sizeof limit, "%.1f", formula.goal);
      goal = std::string("÷ muparser ≤ ") + limit + ": " + Verdict(byMuparser, formula.goal);
    }
    // The text is a string_view, which need not end in a null character, so its length is passed
    // as the precision, which printf takes as an int. The compiling time is per call and isn't
    // divided by the samples.
    std::fprintf(out, "| «%.*s» | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                 static_cast<int>(formula.text.size()), formula.text.data(),
                 Cell(engine, 1).c_str(), Cell(muparser, 1).c_str(),
                 Cell(perSample(prefix + "double"), 1).c_str(), Cell(extended, 1).c_str(),
                 Cell(Nanoseconds("compile/" + std::string(formula.name)), 0).c_str(),
                 Cell(byMuparser, 2).c_str(), Cell(byExtended, 2).c_str(), goal.c_str());
  }

  const double fill = Nanoseconds("plane/FillPlane");
  const double fillHidden = Nanoseconds("plane/FillPlaneHidden");
  const double repaint = Nanoseconds("plane/Repaint");
  const double memset = Nanoseconds("plane/memset");
  const double draw = Nanoseconds("draw/DrawCurve");
  const double replay = Nanoseconds("draw/Replay20");
  const double sine = Nanoseconds("eval/sin/engine");  // all 801 samples
  // Without a time for either FillPlane or DrawCurve the summary ends here, which also leaves out
  // the replay, autosave, size and analysis rows below.
  if (fill < 0 && draw < 0) return;
  // Nanoseconds to a cell in µs with one decimal: 1500 becomes "1.5".
  auto micro = [](double ns) { return Cell(ns < 0 ? ns : ns / 1e3, 1); };
  std::fprintf(out,
               "\nThe plane and the Draw: µs of CPU time of the whole process (a Draw's "
               "attention ticker,\nand Qt where it draws an image through its thread pool, "
               "work on other threads).\n\n"
               "| plane and Draw | µs | reference | µs | ratio | goal |\n"
               "|---|--:|---|--:|--:|---|\n");
  // The verdict uses the unrounded ratio: 1.504 is shown as 1.50 and still misses the limit of
  // 1.5.
  const double fillRatio = ratio(fill, memset);
  // The strings from micro and Cell are temporaries that live until the end of the whole call, so
  // their c_str pointers stay valid while fprintf reads them.
  std::fprintf(out,
               "| FillPlane(255, 255, 255), the plane shown | %s | memset, 750,000 bytes | %s | %s "
               "| ≤ 1.5: %s |\n",
               micro(fill).c_str(), micro(memset).c_str(), Cell(fillRatio, 2).c_str(),
               Verdict(fillRatio, 1.5));
  std::fprintf(
      out, "| … its fill alone (the plane hidden) | %s | memset, 750,000 bytes | %s | %s | |\n",
      micro(fillHidden).c_str(), micro(memset).c_str(), Cell(ratio(fillHidden, memset), 2).c_str());
  std::fprintf(out, "| … its repaint alone | %s | | | | |\n", micro(repaint).c_str());
  // The comparison is in nanoseconds: 100e3 is 100 µs. The missing case is tested first, as -1
  // would pass.
  std::fprintf(out, "| DrawCurve, the defaults with axes | %s | | | | ≤ 100 µs: %s |\n",
               micro(draw).c_str(), draw < 0 ? "–" : (draw <= 100e3 ? "met" : "**not met**"));
  std::fprintf(out, "| … its 801 evaluations of «sin(x)» | %s | | | | |\n", micro(sine).c_str());
  std::fprintf(out,
               "| … a repaint of the whole plane (a Draw repaints what it changed) | %s | | | | "
               "|\n",
               micro(repaint).c_str());
  // Here the goal is strict: exactly 16 ms, 16e6 ns, is not met.
  std::fprintf(out,
               "| replay of 20 curves (a view change: 800 segments, axes) | %s | | | | "
               "< 16 ms: %s |\n",
               micro(replay).c_str(), replay < 0 ? "–" : (replay < 16e6 ? "met" : "**not met**"));
  const double live = Nanoseconds("parameters/LiveReplay20");
  std::fprintf(out,
               "| live replay of 20 curves reading k (a parameter's slider moved) | %s | | | | "
               "< 16 ms: %s |\n",
               micro(live).c_str(), live < 0 ? "–" : (live < 16e6 ? "met" : "**not met**"));
  // The autosave's share of a Draw: a line of the journal, whatever the
  // history's length (wall-clock time: it waits on the disk).
  const double few = Nanoseconds("history/AutosaveOneDraw/10");
  const double many = Nanoseconds("history/AutosaveOneDraw/10000");
  // The long history's time over the short one's: 30 µs against 25 µs gives 1.2, which is met.
  const double growth = ratio(many, few);
  std::fprintf(out, "| one Draw's autosave, a history of 10 steps (wall clock) | %s | | | | |\n",
               micro(few).c_str());
  std::fprintf(out, "| … of 10,000 steps | %s | 10 steps | %s | %s | ≤ 1.5 × the 10 steps': %s |\n",
               micro(many).c_str(), micro(few).c_str(), Cell(growth, 2).c_str(),
               Verdict(growth, 1.5));
  // The Draw and the replay on larger planes: their time should grow with
  // the pixels and no faster (four times the pixels at 1000², sixteen at
  // 2000²).
  for (const auto& [name, label] :
       {std::pair<const char*, const char*>{"size/DrawCurve", "DrawCurve, the defaults with axes"},
        {"size/Replay20", "replay of 20 curves"}}) {
    // The 500 plane is the base for the ratios of both larger planes; if its time is missing, they
    // show a dash.
    const double standard = Nanoseconds(std::string(name) + "/500");
    std::fprintf(out, "| %s, a 500 × 500 plane | %s | | | | |\n", label, micro(standard).c_str());
    for (const char* side : {"1000", "2000"}) {
      const double larger = Nanoseconds(std::string(name) + "/" + side);
      // A resize to 2000 × 2000 waits for the replay of its page.
      std::string goal;
      // The names are compared as strings because == on the char pointers would compare addresses.
      // The other rows keep an empty goal.
      if (std::string(name) == "size/Replay20" && std::string(side) == "2000") {
        goal = std::string("≤ 33 ms: ") +
               (larger < 0 ? "–" : (larger <= 33e6 ? "met" : "**not met**"));
      }
      std::fprintf(out, "| … a %s × %s plane | %s | 500 × 500 | %s | %s | %s |\n", side, side,
                   micro(larger).c_str(), micro(standard).c_str(),
                   Cell(ratio(larger, standard), 2).c_str(), goal.c_str());
    }
  }
  // Analysis of a curve over the default window: what the Analysis window
  // and graph2d-render --analyze wait for after a Draw.
  for (const auto& [name, label] : {std::pair<const char*, const char*>{"analysis/sin", "«sin(x)»"},
                                    {"analysis/prepared1", "the second prepared expression"},
                                    {"analysis/prepared2", "the third prepared expression"}}) {
    // Analysis rows are filed without an argument, so the name is looked up as it stands.
    const double analysis = Nanoseconds(name);
    std::fprintf(out, "| analysis of %s over the default window | %s | | | | ≤ 5 ms: %s |\n", label,
                 micro(analysis).c_str(),
                 analysis < 0 ? "–" : (analysis <= 5e6 ? "met" : "**not met**"));
  }
}
