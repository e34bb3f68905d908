// Bounds rounded in one direction, and the functions at a point, for the
// interval evaluation. The rounding mode stays round-to-nearest: each bound
// is the nearest result moved one double outward exactly when the exact
// error of that result (from 2Sum, or from the fused multiply-add for
// products, quotients and roots) points that way, so exact results stay
// exact. Where the error is not a double (results in the subnormal range)
// the bound moves outward without looking.
//
// The interval library (MPFI) is used here and nowhere else.

#include <mpfi.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "EvaluationPaths.h"
#include "FastFunctions.h"
#include "IntervalOperations.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kLargest = std::numeric_limits<double>::max();

// The sign of the exact error e of a rounded result: +1 when the exact value
// lies above it, -1 below, 0 when it is exact.
int SignOf(double e) { return e > 0 ? 1 : (e < 0 ? -1 : 0); }

double Directed(double rounded, int errorSign, bool up) {
  if (up) return errorSign > 0 ? NextUp(rounded) : rounded;
  return errorSign < 0 ? NextDown(rounded) : rounded;
}

// A finite result whose error could not be found: one double outward. A
// result that underflowed to 0 keeps the side of 0 the exact value is on
// (positive: the exact product or quotient of operands of one sign).
double Outward(double rounded, bool up, bool positive) {
  if (rounded == 0) {
    if (positive) return up ? std::numeric_limits<double>::denorm_min() : 0;
    return up ? 0 : -std::numeric_limits<double>::denorm_min();
  }
  return up ? NextUp(rounded) : NextDown(rounded);
}

// A finite exact value that rounded to an infinity: beyond the double range.
double Overflowed(double rounded, bool up) {
  if (rounded > 0) return up ? kInfinity : kLargest;
  return up ? -kLargest : -kInfinity;
}

double RoundedSum(double a, double b, bool up) {
  const double s = a + b;
  if (std::isinf(a) || std::isinf(b)) return s;
  if (std::isinf(s)) return Overflowed(s, up);
  // 2Sum is exact while no step overflows, which it cannot below 2^1023.
  if (std::fabs(s) >= 0x1p1023) return Outward(s, up, s > 0);
  const double bPart = s - a;
  const double aPart = s - bPart;
  const double e = (a - aPart) + (b - bPart);
  return Directed(s, SignOf(e), up);
}

double RoundedProduct(double a, double b, bool up) {
  if (a == 0 || b == 0) return 0;
  const double p = a * b;
  if (std::isinf(a) || std::isinf(b)) return p;
  if (std::isinf(p)) return Overflowed(p, up);
  // From 2^-969 on the error of the product is a double, found exactly.
  if (std::fabs(p) < 0x1p-969) return Outward(p, up, (a > 0) == (b > 0));
  return Directed(p, SignOf(std::fma(a, b, -p)), up);
}

double RoundedQuotient(double a, double b, bool up) {
  if (a == 0) return 0;
  const double q = a / b;
  if (std::isinf(a) || std::isinf(b)) return q;
  if (std::isinf(q)) return Overflowed(q, up);
  // The remainder a - q b is a double for a from 2^-918 and q from 2^-967;
  // the exact quotient is q + remainder / b. A smaller dividend of a normal
  // quotient is scaled up first, which changes no bit of the quotient but
  // its exponent; so is the dividend of a normal quotient below 2^-967.
  if (std::fabs(q) >= 0x1p-1022 && std::fabs(a) < 0x1p800 &&
      (std::fabs(q) < 0x1p-967 || std::fabs(a) < 0x1p-918)) {
    return std::ldexp(RoundedQuotient(std::ldexp(a, 200), b, up), -200);
  }
  if (std::fabs(q) < 0x1p-967) return Outward(q, up, (a > 0) == (b > 0));
  const double remainder = std::fma(-q, b, a);
  return Directed(q, SignOf(remainder) * (b > 0 ? 1 : -1), up);
}

double RoundedRoot(double a, bool up) {
  if (a == 0 || std::isinf(a)) return std::sqrt(a);
  // a - s^2 is a double for a from 2^-900 on; it has the sign of the error.
  // Below, a is scaled by an even power of two, which the root halves.
  if (a < 0x1p-900) return std::ldexp(RoundedRoot(std::ldexp(a, 400), up), -200);
  const double s = std::sqrt(a);
  return Directed(s, SignOf(std::fma(-s, s, a)), up);
}

}  // namespace

double NextUp(double x) {
  if (std::isnan(x) || x == kInfinity) return x;
  if (x == 0) return std::numeric_limits<double>::denorm_min();
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return std::bit_cast<double>(x > 0 ? bits + 1 : bits - 1);
}

double NextDown(double x) { return -NextUp(-x); }

namespace interval {

double AddDown(double a, double b) { return RoundedSum(a, b, false); }
double AddUp(double a, double b) { return RoundedSum(a, b, true); }
double MulDown(double a, double b) { return RoundedProduct(a, b, false); }
double MulUp(double a, double b) { return RoundedProduct(a, b, true); }
double DivDown(double a, double b) { return RoundedQuotient(a, b, false); }
double DivUp(double a, double b) { return RoundedQuotient(a, b, true); }
double SqrtDown(double a) { return RoundedRoot(a, false); }
double SqrtUp(double a) { return RoundedRoot(a, true); }

namespace {

using fast::TDoubleDouble;

// The kernels' values, each within 2^-61 of the function's value by the
// analysis in FastFunctions.h.
bool ExponentialKernel(double x, TDoubleDouble& v) {
  const double ax = std::fabs(x);
  // Up to 600 the result and its low part stay normal, so scaling is exact.
  if (!(ax <= 600 && ax >= 0x1p-500)) return false;
  // x log2 e in double-double (the evaluator's own rule rounds it to the
  // extended type instead, which moves e^x by up to |x| 2^-64).
  const TDoubleDouble p = fast::TwoProduct(x, fast::kLog2EDD.hi);
  const TDoubleDouble t = fast::FastTwoSum(p.hi, p.lo + x * fast::kLog2EDD.lo);
  std::int64_t n = 0;
  const TDoubleDouble w = fast::TwoToThe(t.hi, t.lo, n);
  const double scale = fast::PowerOfTwo(n);
  v = {w.hi * scale, w.lo * scale};
  return true;
}

bool ArcTangentKernel(double x, TDoubleDouble& v) {
  const double ax = std::fabs(x);
  if (!(ax < 0x1p50 && ax >= 0x1p-500)) return false;
  const bool beyondOne = ax > 1;
  double yh = ax;
  double yl = 0;
  if (beyondOne) {
    yh = 1 / ax;
    yl = stored::FusedMultiplyAdd(-yh, ax, 1) / ax;
  }
  v = fast::ArcTanOfReduced(yh, yl);
  if (beyondOne) v = fast::PlusConstant(fast::kPiHalfDD, {-v.hi, -v.lo});
  if (x < 0) v = {-v.hi, -v.lo};
  return true;
}

// sin(x + quarter pi/2) next to a multiple of pi/2, where the kernel stops:
// the reduced argument r from 2^-40 to 2^-24 is exact to 2^-100 (the same
// reduction), so within 2^-60 of itself, and sin r = r - r^3/6, cos r =
// 1 - r^2/2 to 2^-96. Nearer still, the library.
bool NearQuarterKernel(double x, int quarter, TDoubleDouble& v) {
  if (!(std::fabs(x) < 0x1p19)) return false;
  const double k = fast::RoundToWhole(x * fast::kTwoOverPi);
  const TDoubleDouble s = fast::TwoSum(x - k * fast::kPiHalf1, -(k * fast::kPiHalf2));
  const TDoubleDouble r = fast::FastTwoSum(s.hi, s.lo - k * fast::kPiHalf3);
  if (!(std::fabs(r.hi) >= 0x1p-40 && std::fabs(r.hi) < 0x1p-23)) return false;
  const auto quadrant = (static_cast<std::int64_t>(k) + quarter) & 3;
  if ((quadrant & 1) == 0) {
    v = fast::FastTwoSum(r.hi, r.lo - r.hi * r.hi * r.hi / 6);
  } else {
    v = fast::FastTwoSum(1, -(r.hi * r.hi / 2));
  }
  if ((quadrant & 2) != 0) v = {-v.hi, -v.lo};
  return true;
}

bool Kernel(TFunction f, double x, TDoubleDouble& v) {
  double reach = 0;
  switch (f) {
    case TFunction::Sin:
      return fast::SineOfQuarters(x, 0, v) || NearQuarterKernel(x, 0, v);
    case TFunction::Cos:
      return fast::SineOfQuarters(x, 1, v) || NearQuarterKernel(x, 1, v);
    case TFunction::Exp:
      return ExponentialKernel(x, v);
    case TFunction::Ln:
      return fast::LogarithmOf(x, v);
    case TFunction::ArcTan:
      return ArcTangentKernel(x, v);
    case TFunction::ArcSin:
      return fast::ArcSineOf(x, false, v, reach);
    case TFunction::ArcCos:
      return fast::ArcSineOf(x, true, v, reach);
  }
  return false;
}

// The library's variables, made once per thread: 53 bits hold any double.
struct TLibrary {
  TLibrary() {
    mpfi_init2(argument, 53);
    mpfi_init2(value, 53);
    mpfr_init2(bound, 53);
  }
  ~TLibrary() {
    mpfi_clear(argument);
    mpfi_clear(value);
    mpfr_clear(bound);
  }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;
  mpfi_t argument;
  mpfi_t value;
  mpfr_t bound;
};

// An enclosure of pi/2 or pi: hi + lo with lo > 0, so between hi and the
// double above it.
constexpr TInterval kPiHalf = {fast::kPiHalfDD.hi, 0x1.921fb54442d19p+0};
constexpr TInterval kPi = {fast::kPiDD.hi, 0x1.921fb54442d19p+1};
static_assert(fast::kPiHalfDD.lo > 0 && fast::kPiDD.lo > 0);

// Exact values at the points where the value is a double.
bool ExactValue(TFunction f, double x, TInterval& value) {
  switch (f) {
    case TFunction::Sin:
    case TFunction::ArcTan:
    case TFunction::ArcSin:
      if (x != 0) return false;
      value = TInterval::Point(x);
      return true;
    case TFunction::Cos:
    case TFunction::Exp:
      if (x != 0) return false;
      value = TInterval::Point(1);
      return true;
    case TFunction::Ln:
      if (x != 1) return false;
      value = TInterval::Point(0);
      return true;
    case TFunction::ArcCos:
      if (x != 1) return false;
      value = TInterval::Point(0);
      return true;
  }
  return false;
}

}  // namespace

bool KernelValue(TFunction f, double x, TInterval& value) {
  TDoubleDouble v;
  if (!HasFusedMultiplyAdd() || !Kernel(f, x, v)) return false;
  const double allowance = 0x1p-56 * std::fabs(v.hi);
  value = {AddDown(v.hi, AddDown(v.lo, -allowance)), AddUp(v.hi, AddUp(v.lo, allowance))};
  return true;
}

TInterval LibraryValue(TFunction f, double x) {
  thread_local TLibrary library;
  mpfi_set_d(library.argument, x);
  switch (f) {
    case TFunction::Sin:
      mpfi_sin(library.value, library.argument);
      break;
    case TFunction::Cos:
      mpfi_cos(library.value, library.argument);
      break;
    case TFunction::Exp:
      mpfi_exp(library.value, library.argument);
      break;
    case TFunction::Ln:
      mpfi_log(library.value, library.argument);
      break;
    case TFunction::ArcTan:
      mpfi_atan(library.value, library.argument);
      break;
    case TFunction::ArcSin:
      mpfi_asin(library.value, library.argument);
      break;
    case TFunction::ArcCos:
      mpfi_acos(library.value, library.argument);
      break;
  }
  TInterval result;
  mpfi_get_left(library.bound, library.value);
  result.Lo = mpfr_get_d(library.bound, MPFR_RNDD);
  mpfi_get_right(library.bound, library.value);
  result.Hi = mpfr_get_d(library.bound, MPFR_RNDU);
  return result;
}

TInterval PointValue(TFunction f, double x) {
  TInterval value;
  if (ExactValue(f, x, value)) return value;
  if (f == TFunction::ArcSin && std::fabs(x) == 1) {
    return x > 0 ? kPiHalf : TInterval{-kPiHalf.Hi, -kPiHalf.Lo};
  }
  if (f == TFunction::ArcCos && x == -1) return kPi;
  if (KernelValue(f, x, value)) [[likely]]
    return value;
  return LibraryValue(f, x);
}

}  // namespace interval
