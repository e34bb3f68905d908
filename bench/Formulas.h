#pragma once
// The formulas of the benchmark, each as the text a user types, as
// muparser reads it, and written by hand twice: once with plain doubles, and
// once under the evaluator's rules (every operation in the extended type,
// every stored result rounded to a double with the overflow check, every
// domain check whose operand depends on x). The second is the cost of the
// rules followed literally, no floor: the evaluator's double arithmetic with
// its rounding checks beats it on plain arithmetic.

#include <array>
#include <cstddef>
#include <string_view>

/// The samples of x of a Draw with the defaults: -4 to 4 in 800 segments.
inline constexpr std::size_t kSampleCount = 801;
using TSamples = std::array<double, kSampleCount>;

/// x as the Draw makes it: start at -4, add the step (8 / 800 rounded to a
/// double) in the extended type and round to a double each time.
const TSamples& DrawSamples();

/// As many samples spread over (0, 8], for formulas defined only there:
/// 8 (i + 1) / 801.
const TSamples& PositiveSamples();

struct TFormula {
  std::string_view name;      ///< short label for the benchmark names
  std::string_view text;      ///< as typed into the control panel or a standard-notation row
  std::string_view muparser;  ///< the same formula in muparser's syntax
  /// The goal for the time per sample as a multiple of muparser's; 0 for a
  /// formula that is timed without a goal.
  double goal;
  /// The samples of x: DrawSamples or PositiveSamples.
  const TSamples& (*samples)();
  double (*native)(double x);    ///< hand-written, doubles
  double (*extended)(double x);  ///< hand-written, the evaluator's rules; NaN when refused
  /// Written in the standard notation (CompileStandard) rather than the
  /// control panel's language (ToPostfix).
  bool standard = false;
};

extern const std::array<TFormula, 15> Formulas;
