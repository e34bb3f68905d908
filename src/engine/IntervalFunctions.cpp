// Bounds rounded in one direction, and the functions at a point, for the
// interval evaluation. The rounding mode stays round-to-nearest: each bound
// is the nearest result moved one double outward exactly when the exact
// error of that result (from 2Sum, or from the fused multiply-add for
// products, quotients and roots) points that way, so exact results stay
// exact. Where the error is not a double (results in the subnormal range)
// the bound moves outward without looking.
//
// The interval libraries (MPFI, and MPFR for what MPFI lacks or rounds less
// tightly at a point) are used here and nowhere else.

#include <mpfi.h>

#include <array>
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
    default:
      return false;
  }
}

// The library's variables, made once per thread: 53 bits hold any double.
struct TLibrary {
  TLibrary() {
    mpfi_init2(argument, 53);
    mpfi_init2(value, 53);
    mpfr_init2(bound, 53);
    mpfr_init2(point, 53);
    mpfr_init2(second, 53);
  }
  ~TLibrary() {
    mpfi_clear(argument);
    mpfi_clear(value);
    mpfr_clear(bound);
    mpfr_clear(point);
    mpfr_clear(second);
  }
  TLibrary(const TLibrary&) = delete;
  TLibrary& operator=(const TLibrary&) = delete;
  mpfi_t argument;
  mpfi_t value;
  mpfr_t bound;
  mpfr_t point;
  mpfr_t second;
};

TLibrary& Library() {
  thread_local TLibrary library;
  return library;
}

// bound as a double rounded down, and the double above the exact value it
// was rounded down from: the same double when neither rounding lost
// anything (the ternary value of the operation is 0).
TInterval RoundedDown(mpfr_srcptr bound, int ternary) {
  const double lo = mpfr_get_d(bound, MPFR_RNDD);
  const bool exact = ternary == 0 && mpfr_cmp_d(bound, lo) == 0;
  return {lo, exact ? lo : NextUp(lo)};
}

using TMpfrFunction = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

// f(x) by MPFR, rounded down to 53 bits; MPFR rounds correctly, so the
// double above is an upper bound unless the value was exact.
TInterval ByMpfr(TMpfrFunction f, double x) {
  TLibrary& library = Library();
  mpfr_set_d(library.point, x, MPFR_RNDN);
  const int ternary = f(library.bound, library.point, MPFR_RNDD);
  return RoundedDown(library.bound, ternary);
}

TMpfrFunction MpfrFunctionOf(TFunction f) {
  switch (f) {
    case TFunction::Log10:
      return mpfr_log10;
    case TFunction::Log2:
      return mpfr_log2;
    case TFunction::Cbrt:
      return mpfr_cbrt;
    case TFunction::Sinh:
      return mpfr_sinh;
    case TFunction::Cosh:
      return mpfr_cosh;
    case TFunction::Tanh:
      return mpfr_tanh;
    case TFunction::ArSinh:
      return mpfr_asinh;
    case TFunction::ArCosh:
      return mpfr_acosh;
    case TFunction::ArTanh:
      return mpfr_atanh;
    case TFunction::Gamma:
      return mpfr_gamma;
    default:
      return nullptr;
  }
}

// ln 10 and ln 2 between two neighbouring doubles, from MPFR once.
TInterval LogarithmOf(double base) {
  mpfr_t b, v;
  mpfr_init2(b, 53);
  mpfr_init2(v, 53);
  mpfr_set_d(b, base, MPFR_RNDN);
  const TInterval result = RoundedDown(v, mpfr_log(v, b, MPFR_RNDD));
  mpfr_clear(b);
  mpfr_clear(v);
  return result;
}

// log10 x or log2 x as ln x over an enclosure of ln 10 or ln 2, except where
// the value is a double: at the powers of the base that are doubles.
TInterval LogarithmToBase(TFunction f, double x) {
  static const TInterval ln10 = LogarithmOf(10);
  static const TInterval ln2 = LogarithmOf(2);
  if (f == TFunction::Log2) {
    int exponent = 0;
    if (std::frexp(x, &exponent) == 0.5) return TInterval::Point(exponent - 1);
  } else {
    double power = 1;
    for (int k = 0; k <= 22; ++k, power *= 10) {
      if (x == power) return TInterval::Point(k);
    }
  }
  const TInterval ln = PointValue(TFunction::Ln, x);
  return IntervalQuotient(ln, f == TFunction::Log2 ? ln2 : ln10);
}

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
    default:
      return false;
  }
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
  if (const TMpfrFunction mpfr = MpfrFunctionOf(f)) return ByMpfr(mpfr, x);
  TLibrary& library = Library();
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
    default:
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
  if (f == TFunction::Log10 || f == TFunction::Log2) return LogarithmToBase(f, x);
  // Gamma grows from 1.46 on and passes the largest double before 172:
  // MPFR would work out a value far beyond the range only to round it.
  if (f == TFunction::Gamma && x >= 172) return {std::numeric_limits<double>::max(), kInfinity};
  if (f == TFunction::ArcSin && std::fabs(x) == 1) {
    return x > 0 ? kPiHalf : TInterval{-kPiHalf.Hi, -kPiHalf.Lo};
  }
  if (f == TFunction::ArcCos && x == -1) return kPi;
  if (KernelValue(f, x, value)) [[likely]]
    return value;
  return LibraryValue(f, x);
}

TInterval Atan2Value(double y, double x) {
  // atan(y / x), moved by pi for x < 0, from the quotient's bounds while
  // they are normal doubles; the library for the axes, the infinities and
  // the rest.
  if (x != 0 && y != 0 && std::isfinite(x) && std::isfinite(y)) {
    const double lo = DivDown(y, x);
    const double hi = DivUp(y, x);
    if (std::isfinite(lo) && std::isfinite(hi) && std::fabs(lo) >= 0x1p-1000 &&
        std::fabs(hi) >= 0x1p-1000) {
      const TInterval angle = {PointValue(TFunction::ArcTan, lo).Lo,
                               PointValue(TFunction::ArcTan, hi).Hi};
      if (x > 0) return angle;
      if (y > 0) return {AddDown(angle.Lo, kPi.Lo), AddUp(angle.Hi, kPi.Hi)};
      return {AddDown(angle.Lo, -kPi.Hi), AddUp(angle.Hi, -kPi.Lo)};
    }
  }
  TLibrary& library = Library();
  mpfr_set_d(library.point, y, MPFR_RNDN);
  mpfr_set_d(library.second, x, MPFR_RNDN);
  return RoundedDown(library.bound,
                     mpfr_atan2(library.bound, library.point, library.second, MPFR_RNDD));
}

TInterval RootValue(double n, double x) {
  if (x == 0 || n == 1) return TInterval::Point(x);
  if (n <= 0x1p32) {
    TLibrary& library = Library();
    mpfr_set_d(library.point, x, MPFR_RNDN);
    const int ternary =
        mpfr_rootn_ui(library.bound, library.point, static_cast<unsigned long>(n), MPFR_RNDD);
    return RoundedDown(library.bound, ternary);
  }
  // Beyond, e^(ln |x| / n), which lies within 2^-20 of 1 or of 0 and infinity.
  const double magnitude = std::fabs(x);
  TInterval root = TInterval::Point(std::isinf(magnitude) ? kInfinity : 1);
  if (std::isfinite(magnitude)) {
    const TInterval ln = PointValue(TFunction::Ln, magnitude);
    root = {PointValue(TFunction::Exp, DivDown(ln.Lo, n)).Lo,
            PointValue(TFunction::Exp, DivUp(ln.Hi, n)).Hi};
  }
  return x < 0 ? TInterval{-root.Hi, -root.Lo} : root;
}

namespace {

// The sign of the digamma function (Gamma'/Gamma) at x: MPFR rounds
// correctly, so its result has the sign of the exact value.
int DigammaSign(mpfr_ptr work, mpfr_ptr argument, double x) {
  mpfr_set_d(argument, x, MPFR_RNDN);
  mpfr_digamma(work, argument, MPFR_RNDN);
  return mpfr_sgn(work);
}

// The digamma function rises from -inf to +inf between two poles (its
// derivative is the sum of 1 / (x + k)^2), and |Gamma| falls where it is
// negative and rises where it is positive: bisected on the doubles to the
// two around its zero. Below the turn's left double, |Gamma| is at least its
// value at that double times e^(psi(left) (right - left)), by the tangent of
// the convex ln |Gamma| there, and e^u >= 1 + u.
TGammaTurn FindGammaTurn(int piece) {
  mpfr_t argument, work, least;
  mpfr_init2(argument, 53);
  mpfr_init2(work, 53);
  mpfr_init2(least, 53);
  // psi(1) = -0.58, psi(2) = 0.42; at a pole -inf on its right, +inf on its left.
  double left = piece < 0 ? 1.0 : -1.0 - piece;
  double right = piece < 0 ? 2.0 : -static_cast<double>(piece);
  for (;;) {
    const double middle = left / 2 + right / 2;
    if (!(left < middle && middle < right)) break;
    (DigammaSign(work, argument, middle) <= 0 ? left : right) = middle;
  }
  TGammaTurn turn{left, right, 0};
  if (std::floor(left) != left) {
    mpfr_set_d(argument, left, MPFR_RNDN);
    mpfr_gamma(least, argument, MPFR_RNDZ);
    mpfr_abs(least, least, MPFR_RNDZ);
    mpfr_digamma(work, argument, MPFR_RNDD);
    mpfr_mul_d(work, work, right - left, MPFR_RNDD);  // right - left is exact
    mpfr_add_ui(work, work, 1, MPFR_RNDD);
    if (mpfr_sgn(work) > 0) {
      mpfr_mul(least, least, work, MPFR_RNDD);
      turn.Least = mpfr_get_d(least, MPFR_RNDD);
    }
  }
  mpfr_clear(argument);
  mpfr_clear(work);
  mpfr_clear(least);
  return turn;
}

}  // namespace

bool GammaTurn(int piece, TGammaTurn& turn) {
  if (piece < -1 || piece > kGammaTurns - 2) return false;
  thread_local std::array<TGammaTurn, kGammaTurns> turns{};
  thread_local std::array<bool, kGammaTurns> found{};
  const auto i = static_cast<std::size_t>(piece + 1);
  if (!found[i]) {
    turns[i] = FindGammaTurn(piece);
    found[i] = true;
  }
  turn = turns[i];
  return true;
}

}  // namespace interval
