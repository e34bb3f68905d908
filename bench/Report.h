#pragma once
// The console output of Google Benchmark, followed by one summary: time per
// sample of each evaluator, the ratios the goals are about, the plane fill
// and the whole Draw.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class TSummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& reports) override;
  /// Prints the summary (Markdown) of the runs seen so far.
  void PrintSummary(std::FILE* out) const;
  /// Nanoseconds of the named benchmark, or a negative value when it did not run.
  double Nanoseconds(const std::string& name) const;

 private:
  // CPU time per iteration in nanoseconds, by benchmark name: the least
  // over the repetitions when they were asked for, otherwise the single run.
  std::map<std::string, double> least_;
  std::map<std::string, double> singles_;
  int repetitions_ = 1;
};
