#pragma once
// Helpers of the interval evaluation's tests: the functions at 256 bits
// (MPFR) to check enclosures against, whether an enclosure holds such a
// value, how many doubles wide it is, and an enclosure as text.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <string>

#include "BigReal.h"
#include "EngineTestSupport.h"
#include "Interval.h"
#include "IntervalOperations.h"

namespace intervaltest {

using bigtest::TBig;

/// The program of a text of the control panel's language.
inline TPostfixProgram Compile(const std::string& text) {
  std::string error;
  TPostfixProgram program{};
  ToPostfix(text, error, program);
  EXPECT_EQ(error, "") << text;
  return program;
}

/// The enclosure of a text's program with X over x.
inline TEnclosure Evaluate(const std::string& text, TInterval x) {
  TIntervalVariables variables;
  variables.X = x;
  return EvaluateInterval(Compile(text), variables);
}

/// Whether lo <= v <= hi, v exact.
inline bool Encloses(TInterval bounds, const TBig& v) {
  return mpfr_cmp_d(v.get(), bounds.Lo) >= 0 && mpfr_cmp_d(v.get(), bounds.Hi) <= 0;
}

inline bool Encloses(const TEnclosure& e, const TBig& v) {
  for (int i = 0; i < e.Pieces(); ++i) {
    if (Encloses(e.Piece(i), v)) return true;
  }
  return false;
}

/// Doubles from lo up to hi (both finite): how many steps of one double.
inline double Ulps(double lo, double hi) {
  double steps = 0;
  for (double v = lo; v < hi && steps < 100; v = NextUp(v)) ++steps;
  return steps;
}

inline std::string Show(const TEnclosure& e) {
  std::string text;
  for (int i = 0; i < e.Pieces(); ++i) {
    text += "[" + enginetest::Exact(e.Piece(i).Lo) + ", " + enginetest::Exact(e.Piece(i).Hi) + "]";
  }
  return text + " decoration " + std::to_string(static_cast<int>(e.Decoration()));
}

/// f(x) at 256 bits.
inline TBig ExactValue(interval::TFunction f, double x) {
  using interval::TFunction;
  const TBig v(x);
  switch (f) {
    case TFunction::Sin:
      return bigtest::sin(v);
    case TFunction::Cos:
      return bigtest::cos(v);
    case TFunction::Exp:
      return bigtest::exp(v);
    case TFunction::Ln:
      return bigtest::log(v);
    case TFunction::ArcTan:
      return bigtest::atan(v);
    case TFunction::ArcSin:
      return bigtest::asin(v);
    case TFunction::ArcCos:
      return bigtest::acos(v);
    case TFunction::Log10:
      return TBig::Unary<mpfr_log10>(v);
    case TFunction::Log2:
      return TBig::Unary<mpfr_log2>(v);
    case TFunction::Cbrt:
      return TBig::Unary<mpfr_cbrt>(v);
    case TFunction::Sinh:
      return TBig::Unary<mpfr_sinh>(v);
    case TFunction::Cosh:
      return TBig::Unary<mpfr_cosh>(v);
    case TFunction::Tanh:
      return TBig::Unary<mpfr_tanh>(v);
    case TFunction::ArSinh:
      return TBig::Unary<mpfr_asinh>(v);
    case TFunction::ArCosh:
      return TBig::Unary<mpfr_acosh>(v);
    case TFunction::ArTanh:
      return TBig::Unary<mpfr_atanh>(v);
    case TFunction::Gamma:
      return TBig::Unary<mpfr_gamma>(v);
  }
  return v;
}

}  // namespace intervaltest
