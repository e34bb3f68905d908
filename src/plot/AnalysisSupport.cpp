/*
 * Evaluates one program at points, through a plot record on a one-pixel plane, and over intervals.
 * Both ways read the same Postfix, so a program must be compiled or set first.
 */
#include "AnalysisSupport.h"

#include "ProvedCurve.h"

namespace analysis {

TProgramCurve::TProgramCurve(TSamplingWatch& watch, const TParameterTexts& parameters)
    : watch_(watch),
      plane_(std::make_unique<TBitmapPlane>(1, 1)),
      plot_(std::make_unique<TPlotRecord>(*plane_)) {
  SetParameters(*plot_, parameters);
  // Read back from the record after SetParameters, so intervals and points use the same
  // parameters.
  variables_ = ParameterIntervals(*plot_);
}

std::string TProgramCurve::Compile(const std::string& expression) {
  // Emptied first, so a compile that throws cannot leave the former program in place.
  plot_->Postfix = {};
  try {
    plot_->ToPostfix(expression, plot_->ErrorText, plot_->Postfix);
  } catch (const FloatingPointFault& fault) {
    onIntervals_ = false;
    return std::string(fault.what()) + ".";  // a number beyond the double range
  }
  onIntervals_ =
      plot_->ErrorText.empty() && CheckIntervalProgram(plot_->Postfix) == TIntervalProgram::Ready;
  return plot_->ErrorText;
}

void TProgramCurve::SetProgram(const TPostfixProgram& program) {
  plot_->Postfix = program;
  plot_->ErrorText.clear();
  onIntervals_ = CheckIntervalProgram(program) == TIntervalProgram::Ready;
}

TPointValue TProgramCurve::At(double x) {
  watch_.Poll();
  // A message left from an earlier point would make this one count as refused below.
  plot_->ErrorText.clear();
  double y = 0;
  try {
    y = SampleAt(*plot_, x);
  } catch (const FloatingPointFault& fault) {
    // Stays until the next refusal; a later point with a value does not clear it.
    refusal_ = std::string(fault.what()) + ".";
    return {0, TPointValue::TState::Fault};
  }
  if (!plot_->ErrorText.empty()) {
    refusal_ = plot_->ErrorText;
    return {0, TPointValue::TState::Message};
  }
  return {y, TPointValue::TState::Value};
}

TEnclosure TProgramCurve::Over(double lo, double hi) { return OverWith(plot_->Postfix, lo, hi); }

TEnclosure TProgramCurve::OverWith(const TPostfixProgram& program, double lo, double hi) {
  watch_.Poll();
  ++evaluations_;
  // A copy, so setting X leaves the stored parameter intervals unchanged.
  TIntervalVariables variables = variables_;
  variables.X = {lo, hi};
  return EvaluateInterval(program, variables);
}

}  // namespace analysis
