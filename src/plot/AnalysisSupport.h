#pragma once
// What the files of the complete analysis share (not a public header): the
// doubles as ordered integers, and a curve's program evaluated at points as
// a Draw samples it and over intervals as a proof encloses it.

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Analysis.h"
#include "Interval.h"
#include "Numeric.h"
#include "Parameters.h"
#include "PlotRecord.h"
#include "Sampler.h"

namespace analysis {

// ---- doubles as ordered integers
//
// A double maps to an integer that keeps their order (-0 and +0 both to 0),
// so that "halfway between" can be taken over the doubles themselves: a
// bisection ends after at most 64 steps whatever the range, and near 0 it
// halves the exponent, reaching 1e-300 as fast as 0.5.

using TOrder = std::int64_t;

inline TOrder OrderOf(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const auto magnitude = static_cast<TOrder>(bits & 0x7FFF'FFFF'FFFF'FFFFu);
  return (bits >> 63) != 0 ? -magnitude : magnitude;
}

inline double DoubleOf(TOrder k) {
  return k >= 0 ? std::bit_cast<double>(static_cast<std::uint64_t>(k))
                : std::bit_cast<double>(static_cast<std::uint64_t>(-k) | 0x8000'0000'0000'0000u);
}

/// How many steps from a to b (a <= b); unsigned, since it can exceed 2^63.
inline std::uint64_t Distance(TOrder a, TOrder b) {
  return static_cast<std::uint64_t>(b) - static_cast<std::uint64_t>(a);
}

inline TOrder OrderMidpoint(TOrder a, TOrder b) {
  return static_cast<TOrder>(static_cast<std::uint64_t>(a) + Distance(a, b) / 2);
}

/// How many doubles lie from a to b (a <= b), ends included, less one.
inline std::uint64_t DoublesBetween(double a, double b) { return Distance(OrderOf(a), OrderOf(b)); }

/// The double halfway between a and b over the ordered integers.
inline double OrderMidpoint(double a, double b) {
  return DoubleOf(OrderMidpoint(OrderOf(a), OrderOf(b)));
}

/// What the engine gives at a point.
struct TPointValue {
  double Y = 0;
  enum class TState : std::uint8_t {
    Value,    ///< Y holds the value
    Message,  ///< the engine refused it with a message
    Fault,    ///< a floating-point fault (the engine's value left the double range)
  } State = TState::Value;
  bool Defined() const { return State == TState::Value; }
};

/// One program, compiled once, evaluated at points exactly as a Draw samples
/// it (SampleAt) and over intervals by the interval evaluator. Every
/// evaluation polls the watch first, so that any loop over them can be
/// stopped (DrawInterrupted passes through).
class TProgramCurve {
 public:
  TProgramCurve(TSamplingWatch& watch, const TParameterTexts& parameters);

  /// Compiles the expression; returns the message that refuses it (empty
  /// when it compiled).
  std::string Compile(const std::string& expression);
  /// Takes a compiled program.
  void SetProgram(const TPostfixProgram& program);
  const TPostfixProgram& Program() const { return plot_->Postfix; }
  /// Whether the program can be evaluated on intervals.
  bool OnIntervals() const { return onIntervals_; }

  /// The engine's value at x.
  TPointValue At(double x);
  /// The text of the last point without a value: the engine's message, or
  /// the fault's text with a full stop.
  const std::string& Refusal() const { return refusal_; }

  /// The enclosure of the function over [lo, hi] (lo <= hi, either may be
  /// infinite); every real, decorated Partial, off intervals.
  TEnclosure Over(double lo, double hi);
  /// The enclosure of another program of the same variables over [lo, hi].
  TEnclosure OverWith(const TPostfixProgram& program, double lo, double hi);

  std::int64_t Evaluations() const { return evaluations_; }

 private:
  TSamplingWatch& watch_;
  std::unique_ptr<TBitmapPlane> plane_;
  // The record is large (its point table): on the heap, not the stack.
  std::unique_ptr<TPlotRecord> plot_;
  TIntervalVariables variables_;
  bool onIntervals_ = false;
  std::string refusal_;
  std::int64_t evaluations_ = 0;
};

/// The smallest normal double: an enclosure within it of 0 cannot tell a
/// tiny value from 0.
inline constexpr double kSmallestNormal = 2.2250738585072014e-308;

}  // namespace analysis

namespace analysis {

// ---- what the files of the complete analysis give each other

/// Where the engine has no value around a hole or a jump, with the values
/// its two sides tend to: the area steps over it.
struct TGap {
  double From = 0, To = 0;
  double Left = 0, Right = 0;
};

/// A break's neighbourhood classified (AnalysisBreaks.cpp).
struct TBreakOutcome {
  bool Explained = false;  ///< a feature, an edge of the domain or an isolated point
  bool Pole = false;       ///< a vertical asymptote or an unsettled break: no area across it
  std::vector<TFeature> Features;
  std::vector<TGap> Gaps;
};

/// Classifies the break that the interval proof left in [from, to] by the
/// engine's values towards it, from at most `reach` away on each side, and
/// the interval evaluator at its points.
TBreakOutcome ClassifyBreak(TProgramCurve& f, double from, double to, double reach);

/// The horizontal and oblique asymptotes of f as x -> -inf and +inf that
/// the interval evaluator proves, appended to features.
void FindAsymptotes(TProgramCurve& f, std::vector<TFeature>& features);

/// The area over [lo, hi] (lo < hi): split at the points given (sorted,
/// within the range), stepping over the gaps, each piece by adaptive
/// Gauss-Kronrod with the rounding of f bounded at every node. Value and
/// ErrorEstimate, or Refusal.
void ComputeArea(TProgramCurve& f, double lo, double hi, const std::vector<double>& splits,
                 const std::vector<TGap>& gaps, TArea& area);

}  // namespace analysis
