#pragma once
// The functions and operators that only the standard notation's programs
// hold (their rules are stated with their item kinds in Expression.h), for
// the evaluator. Each takes doubles, computes in the extended type and
// stores its result through StoreReal; a refusal is returned as its message
// (empty on success) and leaves the result alone.

#include <cmath>
#include <cstdint>
#include <string_view>

#include "EvaluationConstants.h"
#include "Expression.h"
#include "Numeric.h"

namespace standard {

/// Whether x is a whole number (every double from 2^52 on is one).
inline bool IsWhole(double x) { return std::trunc(x) == x; }

/// The whole-number functions, exact in doubles.
inline double Floor(double x) { return std::floor(x); }
inline double Ceil(double x) { return std::ceil(x); }
inline double Round(double x) { return std::round(x); }  // halves away from zero
inline double Frac(double x) {
  // Exact: x and trunc(x) share their leading bits. A whole x gives a zero
  // with x's sign; +0 keeps the result plain where x is whole and positive.
  const double rest = x - std::trunc(x);
  return rest == 0 ? std::copysign(0.0, x) : rest;
}
inline double Sign(double x) { return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; }

/// The functions of one value without a fast path (log10 and sinh have one,
/// in the evaluator, which falls back on these).
[[gnu::noinline]] inline std::string_view Apply(std::uint8_t kind, double x, double& result) {
  const auto ex = static_cast<Extended>(x);
  switch (kind) {
    case fnLog10:
      if (x < kZeroThresholdDouble) return msgOutsideDomain;
      result = StoreReal(log10l(ex));
      return {};
    case fnLog2:
      if (x < kZeroThresholdDouble) return msgOutsideDomain;
      result = StoreReal(log2l(ex));
      return {};
    case fnCbrt:
      result = StoreReal(cbrtl(ex));
      return {};
    case fnSinh:
      result = StoreReal(sinhl(ex));
      return {};
    case fnCosh:
      result = StoreReal(coshl(ex));
      return {};
    case fnTanh:
      result = StoreReal(tanhl(ex));
      return {};
    case fnArSinh:
      result = StoreReal(asinhl(ex));
      return {};
    case fnArCosh:
      if (!(x >= 1)) return msgOutsideDomain;
      result = StoreReal(acoshl(ex));
      return {};
    case fnArTanh:
      if (!(std::fabs(x) < 1)) return msgOutsideDomain;
      result = StoreReal(atanhl(ex));
      return {};
    case fnGamma:
      // The poles; every double from 2^52 on is whole, so a huge negative
      // argument is refused too, rather than given a meaningless 0.
      if (x <= 0 && IsWhole(x)) return msgOutsideDomain;
      result = StoreReal(tgammal(ex));
      return {};
    case fnFloor:
      result = Floor(x);
      return {};
    case fnCeil:
      result = Ceil(x);
      return {};
    case fnRound:
      result = Round(x);
      return {};
    case fnFrac:
      result = Frac(x);
      return {};
    default:  // fnSign
      result = Sign(x);
      return {};
  }
}

/// The a-th root of b (opRoot).
inline std::string_view Root(double a, double b, double& result) {
  if (!(a >= 1) || !IsWhole(a)) return msgOutsideDomain;
  const auto eb = static_cast<Extended>(b);
  if (a == 1) {
    result = b;
  } else if (a == 2) {
    if (b < 0) return msgNegativeRoot;  // -0 passes, as in sqrt
    result = StoreReal(SqrtReal(eb));
  } else if (a == 3) {
    result = StoreReal(cbrtl(eb));
  } else {
    const bool odd = std::fmod(a, 2.0) != 0;  // exact
    if (b < 0 && !odd) return msgOutsideDomain;
    const Extended magnitude = powl(std::fabs(eb), 1.0L / static_cast<Extended>(a));
    result = StoreReal(b < 0 ? -magnitude : magnitude);
  }
  return {};
}

/// The operators of two values that go out of line: atan2, root and mod.
[[gnu::noinline]] inline std::string_view Operate(std::uint8_t kind, double a, double b,
                                                  double& result) {
  switch (kind) {
    case opAtan2:
      if (a == 0 && b == 0) return msgOutsideDomain;
      result = StoreReal(atan2l(static_cast<Extended>(a), static_cast<Extended>(b)));
      return {};
    case opRoot:
      return Root(a, b, result);
    default: {  // opMod
      if (std::fabs(b) < kZeroThresholdDouble) return msgDivisionByZero;
      const auto ea = static_cast<Extended>(a);
      const auto eb = static_cast<Extended>(b);
      Extended r = fmodl(ea, eb);
      if (r != 0 && (r < 0) != (eb < 0)) r += eb;
      result = r == 0 ? 0.0 : StoreReal(r);
      return {};
    }
  }
}

}  // namespace standard
