#pragma once
// sin, cos, tan, arctan, exp, ln, arcsin, arccos and the real power at
// double speed, storing exactly the double that the extended path stores
// (SinReal, CosReal, their quotient, ArcTanReal, ExpReal, LnReal, the arc
// sine's and the power's extended steps, then StoreReal).
// For the evaluator and its tests; public only as the engine's include folder
// is, and nothing outside the engine includes it.
//
// What is computed. Each function evaluates f(x) in double-double arithmetic
// (an unevaluated sum hi + lo, |lo| <= ulp(hi)/2) by a table and a short
// polynomial, with the CPU's fused multiply-add for exact products (the
// tables and the constants taken apart into pieces are in
// FastFunctionTables.h):
// - sin and cos: x = k pi/2 + r with pi/2 in three parts (33 + 33 + 53
//   bits), exact to 2^-100 for |x| < 2^19; then r = i/64 + d with |d| <=
//   1/128, sin and cos of i/64 from a double-double table, and Taylor
//   polynomials of d (to d^7 and d^8) for sin d and cos d - 1.
// - arctan: y = |x|, or 1/|x| beyond 1 (then pi/2 - atan y); the table point
//   c = i/64 next to y and atan y = atan c + atan((y - c) / (1 + y c)), the
//   second argument at most 1/128, by its series to the 9th power.
// - exp: the extended path's argument t = x * log2 e rounded to the extended
//   type (the same x87 multiplication), split exactly into two doubles;
//   t = n + j/64 + f with |f| <= 1/128, 2^(j/64) from a table, e^(f ln 2) by
//   a Taylor polynomial to the 8th power, and the power of two last.
// - ln: x = 2^e m with m in [0.75, 1.5), m = c (1 + u) with c = 1 + j/64 and
//   |u| <= 2^-6.5; e ln 2 (ln 2 in a 42-bit and a 53-bit part), ln c from a
//   table, and ln(1 + u) by its series to u^10, u^2/2 exactly.
//
// The bound. Truncating the series costs at most 2^-74 of the result, the
// tables 2^-106 and the reduction of sin and cos 2^-76 (|r| >= 2^-24, see
// below). The rounding errors of the low parts are at most a few units of
// 2^-53 of terms that are at most 2^-14 of the sum of the magnitudes of the
// main terms, and those magnitudes exceed the result by at most a factor 4
// (the terms never cancel more: the table point is chosen next to the
// argument). So the double-double value differs from f(x) by less than
// 2^-61 |f(x)|. The extended path is glibc's sinl, cosl, atan2l, exp2l and
// logl (glibc's documented maxima for x86-64 long double: 1 ulp each; atan2l
// is the x87's FPATAN, documented below 1 ulp too); we allow them 8 ulps of
// the extended type, 2^-60 |f(x)|. Both values therefore lie within
// 1.5 * 2^-60 |f(x)| of each other, and kBound = 2^-59 |hi| leaves a margin
// of 2^-61 for the rounding of the test itself and for |hi| != |f(x)|. The
// tangent divides the fast sine and cosine (the quotient's own error below
// 2^-100); the extended path divides sinl by cosl and rounds to the extended
// type: together within kTangentBound = 2^-58 |tan x|.
//
// The real power and the arc sine and cosine are built from these, and the
// extended path rounds their intermediate values to the extended type, with
// errors that grow where the formula is ill-conditioned. Their bounds say so:
// - power: a^b = 2^u with u = b ln a log2 e. The fast path forms u in
//   double-double from the fast ln a (2^-61 relative) and 2^u by exp's
//   method (2^-61), so it lies within (|t| + 1) 2^-61 relative of a^b, with
//   t = u ln 2. The extended path rounds logl a (8 ulps allowed, 2^-60),
//   b ln a and the product by FLDL2E's constant (2^-64 each, and 2^-64 the
//   constant itself): u off by at most 1.19 * 2^-60 |u|, which moves 2^u by
//   1.19 * 2^-60 |t|; then exp2l (2^-60). Together (1.69 |t| + 1.5) 2^-60,
//   below kPowerBound (|u| + 1) = (|u| + 1) 2^-59 with a margin of 2^-61.
// - arcsin: atan(x / s) with s = sqrt(1 - x^2). The fast path computes s in
//   double-double (x^2 and 1 - x^2 exactly, then the root) and atan of
//   x / s, or pi/2 - atan(s / x) beyond pi/4, so that the arc tangent's
//   argument stays at most 1 (2^-61 relative). The extended path rounds x^2,
//   1 - x^2, the root and the quotient (2^-64 each); the error of x^2
//   becomes x^2 / s^2 of 1 - x^2, so the quotient y is off by
//   (x^2 / (2 s^2) + 2.5) 2^-64 relative, which moves atan y by x s times
//   that: (|x|^3 / (2s) + 2.5 |x| s) 2^-64; then atan2l (2^-60). With
//   |x| <= arcsin |x| the reach 2^-64 |x| / s + 2^-59 |arcsin x| (absolute;
//   StoresWithin) covers both with a margin of 2^-62 |arcsin x|.
// - arccos: pi/2 - arcsin x in the extended type, which adds the constant's
//   error and a rounding (2^-64 each) and cancels where x nears 1. The fast
//   path does not cancel: atan(s / x) for x beyond pi/4, pi - atan(s / |x|)
//   below -pi/4, pi/2 -+ atan(|x| / s) between. The extended errors above,
//   with |arcsin x| <= pi/2, stay below 2^-65 / s + 1.82 * 2^-60 +
//   1.13 * 2^-61 |arccos x|, and the reach is 2^-63 / s + 2^-58 +
//   2^-59 |arccos x|.
// Near |x| = 1 (1/s large) and for large |u| the reach grows, and so does the
// share of arguments that take the extended path.
//
// Why the test suffices. The stored double is the double nearest to the
// extended result (StoreReal), so it is hi whenever no rounding boundary of
// the doubles (a midpoint between neighbours) lies within kBound |hi| of
// hi + lo: the extended result then lies on hi's side of both boundaries,
// and cannot be a midpoint itself. StoresAs checks that by one rounding:
// hi + (lo +- kBound |hi|) rounds to hi only while that sum stays short of
// the midpoint on lo's side (or of the nearer midpoint below a power of
// two). When it fails, about one result in forty, the function takes the
// extended path, which is the rule itself.
//
// Outside the accurate ranges the extended path is taken outright: sin and
// cos for |x| >= 2^19, for |x| < 2^-500 (relative bounds and denormals do
// not mix), and when the reduced argument is below 2^-24 (x next to a
// multiple of pi/2, where the reduction's absolute error would count); exp
// for |x| > 700 (every overflow fault and denormal result included) and
// below 2^-500; ln for x below the normal range (never reached: the
// logarithm refuses x < 1e-15 first); arctan for |x| >= 2^50 and below
// 2^-500; arcsin and arccos for |x| > 0.999 and below 2^-500; the power for
// |u| > 1000 (a result beyond 2^1000 or below 2^-1000: overflow faults and
// denormals included) and for 0 < |u| < 2^-500. The fused multiply-add is
// the CPU's; without it (kFused = false) every function takes the extended
// path.

#include <bit>
#include <cmath>
#include <cstdint>

#include "EvaluationConstants.h"
#include "FastFunctionTables.h"
#include "Numeric.h"
#include "StoredArithmetic.h"

namespace fast {

/// The relative distance within which the extended result lies from the
/// double-double value (see the top of this file).
inline constexpr double kBound = 0x1p-59;

/// The same for the tangent: the extended path divides two results of the
/// library (8 ulps each allowed) and rounds the quotient to the extended
/// type, and the fast quotient carries the errors of both of its operands.
inline constexpr double kTangentBound = 0x1p-58;

/// The same for the real power, per unit of |u| + 1 where the power is 2^u
/// (see the top of this file).
inline constexpr double kPowerBound = 0x1p-59;

/// Whether every value within the absolute distance `reach` of hi + lo
/// rounds to the double hi.
inline bool StoresWithin(double hi, double lo, double reach) {
  return hi + (lo + std::copysign(reach, lo)) == hi;
}

/// Whether every value within bound |hi| of hi + lo rounds to the double hi.
inline bool StoresAs(double hi, double lo, double bound = kBound) {
  return StoresWithin(hi, lo, bound * std::fabs(hi));
}

/// a + b exactly, as s + e (2Sum; no condition on the operands).
inline TDoubleDouble TwoSum(double a, double b) {
  const double s = a + b;
  const double bPart = s - a;
  const double aPart = s - bPart;
  return {s, (a - aPart) + (b - bPart)};
}

/// a + b exactly, for |a| >= |b| (or a = 0).
inline TDoubleDouble FastTwoSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

/// a * b exactly, as p + e, for a product whose error is a double.
inline TDoubleDouble TwoProduct(double a, double b) {
  const double p = a * b;
  return {p, stored::FusedMultiplyAdd(a, b, -p)};
}

/// Rounds to the nearest whole number, ties to even, for |v| < 2^51.
inline double RoundToWhole(double v) {
  constexpr double kShifter = 0x1.8p52;
  return (v + kShifter) - kShifter;
}

// The extended path, out of the hot code.
[[gnu::noinline, gnu::cold]] inline double ExtendedSine(double x) {
  return StoreReal(SinReal(static_cast<Extended>(x)));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedCosine(double x) {
  return StoreReal(CosReal(static_cast<Extended>(x)));
}
// The tangent's extended path with its test: false when the cosine is
// within the threshold.
[[gnu::noinline, gnu::cold]] inline bool ExtendedTangent(double x, double& result) {
  const Extended cosine = CosReal(static_cast<Extended>(x));
  if (std::fabs(cosine) <= kZeroThreshold) return false;
  result = StoreReal(SinReal(static_cast<Extended>(x)) / cosine);
  return true;
}
[[gnu::noinline, gnu::cold]] inline double ExtendedExponential(double x) {
  return StoreReal(ExpReal(static_cast<Extended>(x)));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedLogarithm(double x) {
  return StoreReal(LnReal(static_cast<Extended>(x)));
}

/// sin(x + quarter pi/2) for quarter 0 (sine) or 1 (cosine) in double-double;
/// false outside the accurate range.
inline bool SineOfQuarters(double x, int quarter, TDoubleDouble& result) {
  const double ax = std::fabs(x);
  if (!(ax < 0x1p19 && ax >= 0x1p-500)) return false;
  const double k = RoundToWhole(x * kTwoOverPi);
  // x - k P1 and k P2 are exact (Sterbenz; 33 + 20 bits); their difference
  // exactly by 2Sum, then k P3 within 2^-102.
  const TDoubleDouble s = TwoSum(x - k * kPiHalf1, -(k * kPiHalf2));
  TDoubleDouble r = s;
  if (k != 0) {
    if (!(std::fabs(s.hi) >= 0x1p-24)) return false;
    r = FastTwoSum(s.hi, s.lo - k * kPiHalf3);
  }
  // sin or cos of r, by the quadrant; the sign of r taken out.
  const auto quadrant = (static_cast<std::int64_t>(k) + quarter) & 3;
  const bool negativeR = r.hi < 0;
  const double rh = negativeR ? -r.hi : r.hi;
  const double rl = negativeR ? -r.lo : r.lo;
  // rh * 64 is exact and RoundToWhole rounds it once, so |dh| <= 1/128 and
  // |dh| <= rh: dh is a multiple of ulp(rh) no larger than rh, exact. (Adding
  // 0.5 and truncating would round twice just below 1/128.)
  const double nearest = RoundToWhole(rh * 64);
  const auto i = static_cast<int>(nearest);
  const double dh = rh - nearest * (1.0 / 64);
  const double dl = rl;
  const double d2 = dh * dh;
  const double sineRest = dl + dh * d2 * (-1.0 / 6 + d2 * (1.0 / 120 - d2 * (1.0 / 5040)));
  const double cosineRest =
      d2 * (-0.5 + d2 * (1.0 / 24 + d2 * (-1.0 / 720 + d2 * (1.0 / 40320)))) - dh * dl;
  const TDoubleDouble sa = kSinTable[static_cast<std::size_t>(i)];
  const TDoubleDouble ca = kCosTable[static_cast<std::size_t>(i)];
  TDoubleDouble v;
  if ((quadrant & 1) == 0) {
    // sin(a + d) = sin a + sin a (cos d - 1) + cos a sin d
    const TDoubleDouble p = TwoProduct(ca.hi, dh);
    const TDoubleDouble m = TwoSum(sa.hi, p.hi);
    const double lo = m.lo + p.lo + sa.lo + ca.lo * dh + sa.hi * cosineRest + ca.hi * sineRest;
    v = FastTwoSum(m.hi, lo);
    if (negativeR) v = {-v.hi, -v.lo};
  } else {
    // cos(a + d) = cos a + cos a (cos d - 1) - sin a sin d
    const TDoubleDouble p = TwoProduct(-sa.hi, dh);
    const TDoubleDouble m = TwoSum(ca.hi, p.hi);
    const double lo = m.lo + p.lo + ca.lo - sa.lo * dh + ca.hi * cosineRest - sa.hi * sineRest;
    v = FastTwoSum(m.hi, lo);
  }
  result = (quadrant & 2) == 0 ? v : TDoubleDouble{-v.hi, -v.lo};
  return true;
}

/// The stored sine of x.
template <bool kFused>
inline double Sine(double x) {
  if constexpr (kFused) {
    TDoubleDouble v;
    if (SineOfQuarters(x, 0, v) && StoresAs(v.hi, v.lo)) [[likely]]
      return v.hi;
  }
  return ExtendedSine(x);
}

/// The stored cosine of x.
template <bool kFused>
inline double Cosine(double x) {
  if constexpr (kFused) {
    TDoubleDouble v;
    if (SineOfQuarters(x, 1, v) && StoresAs(v.hi, v.lo)) [[likely]]
      return v.hi;
  }
  return ExtendedCosine(x);
}

/// The stored tangent of x, sin x / cos x with both kept in the extended
/// type; false, with result untouched, when the cosine is within the
/// threshold (|cos x| <= 1e-15). Where the fast path applies the cosine is
/// far from it: the reduced argument is at least 2^-24, or x itself within
/// pi/4 of 0, so |cos x| > 2^-25.
template <bool kFused>
inline bool Tangent(double x, double& result) {
  if constexpr (kFused) {
    TDoubleDouble sine;
    TDoubleDouble cosine;
    if (SineOfQuarters(x, 0, sine) && SineOfQuarters(x, 1, cosine)) [[likely]] {
      // The quotient in double-double: the remainder of hi exactly by the
      // fused multiply-add, the low parts to first order.
      const double qh = sine.hi / cosine.hi;
      const double remainder = stored::FusedMultiplyAdd(-qh, cosine.hi, sine.hi);
      const double ql = (remainder + sine.lo - qh * cosine.lo) / cosine.hi;
      const TDoubleDouble q = FastTwoSum(qh, ql);
      if (StoresAs(q.hi, q.lo, kTangentBound)) [[likely]] {
        result = q.hi;
        return true;
      }
    }
  }
  return ExtendedTangent(x, result);
}

[[gnu::noinline, gnu::cold]] inline double ExtendedArcTangent(double x) {
  return StoreReal(ArcTanReal(static_cast<Extended>(x)));
}

/// atan(yh + yl) in double-double for 0 <= yh <= 1, |yl| <= ulp(yh) / 2.
inline TDoubleDouble ArcTanOfReduced(double yh, double yl) {
  // atan y = atan c + atan((y - c) / (1 + y c)) for the table point
  // c = i/64 next to y; |(y - c) / (1 + y c)| <= 1/128.
  const double nearest = RoundToWhole(yh * 64);
  const double c = nearest * (1.0 / 64);
  const double numerator = yh - c;  // exact, as in the sine
  const TDoubleDouble yc = TwoProduct(yh, c);
  const TDoubleDouble denominator = FastTwoSum(1, yc.hi);
  const double denominatorLo = denominator.lo + yc.lo + yl * c;
  const double dh = numerator / denominator.hi;
  const double dl =
      (stored::FusedMultiplyAdd(-dh, denominator.hi, numerator) + yl - dh * denominatorLo) /
      denominator.hi;
  const double d2 = dh * dh;
  const double series = dl + dh * d2 * (-1.0 / 3 + d2 * (0.2 + d2 * (-1.0 / 7 + d2 * (1.0 / 9))));
  const TDoubleDouble atanC = kArcTanTable[static_cast<std::size_t>(nearest)];
  const TDoubleDouble m = TwoSum(atanC.hi, dh);
  return FastTwoSum(m.hi, m.lo + atanC.lo + series);
}

/// k + v for a double-double constant k with |v| <= |k| (no cancellation
/// beyond a factor two in the uses here).
inline TDoubleDouble PlusConstant(TDoubleDouble k, TDoubleDouble v) {
  const TDoubleDouble w = TwoSum(k.hi, v.hi);
  return FastTwoSum(w.hi, w.lo + k.lo + v.lo);
}

/// The stored arc tangent of x, the extended path's atan2(x, 1).
template <bool kFused>
inline double ArcTangent(double x) {
  if constexpr (kFused) {
    const double ax = std::fabs(x);
    if (ax < 0x1p50 && ax >= 0x1p-500) [[likely]] {
      // y = |x| or, beyond 1, 1/|x| (as a double-double): atan |x| is then
      // atan y or pi/2 - atan y.
      const bool beyondOne = ax > 1;
      double yh = ax;
      double yl = 0;
      if (beyondOne) {
        yh = 1 / ax;
        yl = stored::FusedMultiplyAdd(-yh, ax, 1) / ax;
      }
      TDoubleDouble v = ArcTanOfReduced(yh, yl);
      if (beyondOne) v = PlusConstant(kPiHalfDD, {-v.hi, -v.lo});
      if (x < 0) v = {-v.hi, -v.lo};
      if (StoresAs(v.hi, v.lo)) [[likely]]
        return v.hi;
    }
  }
  return ExtendedArcTangent(x);
}

/// 2^(th + tl) as v 2^n: v in double-double (about 0.7 to 1.5), n whole,
/// for |th| <= 1024 and |tl| <= ulp(th).
inline TDoubleDouble TwoToThe(double th, double tl, std::int64_t& n) {
  const double m = RoundToWhole(th * 64);
  const auto mi = static_cast<std::int64_t>(m);
  const double fh = th - m * (1.0 / 64);  // exact, as in the sine
  const TDoubleDouble g0 = TwoProduct(fh, kLn2DD.hi);
  const double gh = g0.hi;
  const double gl = g0.lo + (fh * kLn2DD.lo + tl * kLn2DD.hi);
  const double rest =
      gl + gh * gl +
      gh * gh *
          (0.5 + gh * (1.0 / 6 +
                       gh * (1.0 / 24 +
                             gh * (1.0 / 120 +
                                   gh * (1.0 / 720 + gh * (1.0 / 5040 + gh * (1.0 / 40320)))))));
  const TDoubleDouble table = kExp2Table[static_cast<std::size_t>(mi & 63)];
  const TDoubleDouble p = TwoProduct(table.hi, gh);
  const TDoubleDouble s = TwoSum(table.hi, p.hi);
  const double lo = s.lo + p.lo + table.lo + table.lo * gh + table.hi * rest;
  n = mi >> 6;  // floor(m / 64)
  return FastTwoSum(s.hi, lo);
}

/// 2^n as a double, for a normal result (-1022 <= n <= 1023).
inline double PowerOfTwo(std::int64_t n) {
  return std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
}

/// The stored e^x, ExpReal's 2^(x * log2 e) with the product rounded to the
/// extended type.
template <bool kFused>
inline double Exponential(double x) {
  if constexpr (kFused) {
    const double ax = std::fabs(x);
    if (ax <= 700 && ax >= 0x1p-500) [[likely]] {
      const Extended t = static_cast<Extended>(x) * kLog2E;
      const auto th = static_cast<double>(t);
      const auto tl = static_cast<double>(t - static_cast<Extended>(th));  // exact
      std::int64_t n;
      const TDoubleDouble v = TwoToThe(th, tl, n);
      // The result stays a normal double, so scaling is exact.
      if (StoresAs(v.hi, v.lo)) [[likely]]
        return v.hi * PowerOfTwo(n);
    }
  }
  return ExtendedExponential(x);
}

/// ln x in double-double for a normal, finite x; false for any other x.
inline bool LogarithmOf(double x, TDoubleDouble& result) {
  if (!(x >= 0x1p-1022 && x <= 0x1.fffffffffffffp+1023)) return false;
  const auto bits = std::bit_cast<std::uint64_t>(x);
  auto e = static_cast<std::int64_t>(bits >> 52) - 1023;
  double m = std::bit_cast<double>((bits & 0x000FFFFFFFFFFFFF) | 0x3FF0000000000000);
  if (m >= 1.5) {
    m *= 0.5;
    ++e;
  }
  const double j = RoundToWhole((m - 1) * 64);
  const double c = 1 + j * (1.0 / 64);
  const double delta = m - c;  // exact (Sterbenz)
  const double uh = delta / c;
  const double ul = stored::FusedMultiplyAdd(-uh, c, delta) / c;
  const double ed = static_cast<double>(e);
  const TDoubleDouble lnC = kLnTable[static_cast<std::size_t>(static_cast<int>(j) + 16)];
  const TDoubleDouble s1 = TwoSum(ed * kLn2Hi42, lnC.hi);
  const TDoubleDouble s2 = TwoSum(s1.hi, uh);
  const TDoubleDouble q = TwoProduct(0.5 * uh, uh);
  const TDoubleDouble s3 = TwoSum(s2.hi, -q.hi);
  const double u3 = uh * uh * uh;
  const double series =
      u3 * (1.0 / 3 +
            uh * (-0.25 +
                  uh * (0.2 + uh * (-1.0 / 6 +
                                    uh * (1.0 / 7 + uh * (-0.125 + uh * (1.0 / 9 - uh * 0.1)))))));
  const double lo = (s1.lo + s2.lo + s3.lo + ed * kLn2Lo42 + lnC.lo + ul - q.lo - uh * ul) + series;
  result = FastTwoSum(s3.hi, lo);
  return true;
}

/// The stored ln x for x >= 1e-15 (the logarithm's domain test comes first).
template <bool kFused>
inline double Logarithm(double x) {
  if constexpr (kFused) {
    TDoubleDouble v;
    if (LogarithmOf(x, v) && StoresAs(v.hi, v.lo)) [[likely]]
      return v.hi;
  }
  return ExtendedLogarithm(x);
}

[[gnu::noinline, gnu::cold]] inline double ExtendedPower(double base, double exponent) {
  return StoreReal(ExpReal(static_cast<Extended>(exponent) * LnReal(static_cast<Extended>(base))));
}

/// The stored base ^ exponent for base >= 1e-15 and an exponent that is not
/// whole, the extended path's e^(exponent * ln base) with the logarithm and
/// the product rounded to the extended type.
template <bool kFused>
inline double Power(double base, double exponent) {
  if constexpr (kFused) {
    TDoubleDouble lnBase;
    if (LogarithmOf(base, lnBase)) [[likely]] {
      // u = exponent * ln base * log2 e, so that the power is 2^u.
      const TDoubleDouble w = TwoProduct(lnBase.hi, exponent);
      const double wl = w.lo + lnBase.lo * exponent;
      const TDoubleDouble u0 = TwoProduct(w.hi, kLog2EDD.hi);
      const TDoubleDouble u = FastTwoSum(u0.hi, u0.lo + (w.hi * kLog2EDD.lo + wl * kLog2EDD.hi));
      const double au = std::fabs(u.hi);
      // Up to 2^1000 the result is a normal double; below 2^-500 the low
      // parts would leave the normal range (u = 0, base 1, is exact).
      if (au <= 1000 && (au >= 0x1p-500 || (u.hi == 0 && u.lo == 0))) [[likely]] {
        std::int64_t n;
        const TDoubleDouble v = TwoToThe(u.hi, u.lo, n);
        if (StoresAs(v.hi, v.lo, kPowerBound * (au + 1))) [[likely]]
          return v.hi * PowerOfTwo(n);
      }
    }
  }
  return ExtendedPower(base, exponent);
}

// arcsin x for |x| < 1 as the extended path forms it: atan(x / sqrt(1 - x^2)),
// every step extended; arccos x is pi/2 minus it.
inline Extended ExtendedArcSineValue(double x) {
  const auto ex = static_cast<Extended>(x);
  return ArcTanReal(ex / SqrtReal(1.0L - ex * ex));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedArcSine(double x) {
  return StoreReal(ExtendedArcSineValue(x));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedArcCosine(double x) {
  return StoreReal(kPiHalfExtended - ExtendedArcSineValue(x));
}

/// arcsin x (or, for `cosine`, arccos x) in double-double for
/// 2^-500 <= |x| <= 0.999, with the absolute distance within which the
/// extended path's result lies; false for any other x.
inline bool ArcSineOf(double x, bool cosine, TDoubleDouble& result, double& reach) {
  const double ax = std::fabs(x);
  if (!(ax >= 0x1p-500 && ax <= 0.999)) return false;
  // s = sqrt(1 - x^2): x^2 = p + e and 1 - p exactly, then the root of the
  // double-double.
  const TDoubleDouble square = TwoProduct(ax, ax);
  const TDoubleDouble oneMinus = TwoSum(1, -square.hi);
  const TDoubleDouble d = FastTwoSum(oneMinus.hi, oneMinus.lo - square.lo);
  const double sh = std::sqrt(d.hi);
  const double sl = (stored::FusedMultiplyAdd(-sh, sh, d.hi) + d.lo) / (2 * sh);
  // arcsin |x| = atan(|x| / s), or pi/2 - atan(s / |x|) beyond pi/4, so that
  // the arc tangent's argument is at most 1.
  const bool beyond = ax > sh;
  TDoubleDouble z;
  if (!beyond) {
    z.hi = ax / sh;
    z.lo = (stored::FusedMultiplyAdd(-z.hi, sh, ax) - z.hi * sl) / sh;
  } else {
    z.hi = sh / ax;
    z.lo = (stored::FusedMultiplyAdd(-z.hi, ax, sh) + sl) / ax;
  }
  const TDoubleDouble a = ArcTanOfReduced(z.hi, z.lo);
  const TDoubleDouble minusA = {-a.hi, -a.lo};
  if (!cosine) {
    const TDoubleDouble v = beyond ? PlusConstant(kPiHalfDD, minusA) : a;
    result = x < 0 ? TDoubleDouble{-v.hi, -v.lo} : v;
    reach = 0x1p-64 * ax / sh + 0x1p-59 * std::fabs(v.hi);
  } else {
    // arccos x = pi/2 - arcsin x, taken apart so that nothing cancels:
    // atan(s / x) itself for x beyond pi/4, pi - atan(s / |x|) below -pi/4.
    if (beyond) {
      result = x > 0 ? a : PlusConstant(kPiDD, minusA);
    } else {
      result = PlusConstant(kPiHalfDD, x > 0 ? minusA : a);
    }
    reach = 0x1p-63 / sh + 0x1p-58 + 0x1p-59 * std::fabs(result.hi);
  }
  return true;
}

/// The stored arcsin x for |x| < 1, the extended path's
/// atan(x / sqrt(1 - x^2)) with every step in the extended type.
template <bool kFused>
inline double ArcSine(double x) {
  if constexpr (kFused) {
    TDoubleDouble v;
    double reach;
    if (ArcSineOf(x, false, v, reach) && StoresWithin(v.hi, v.lo, reach)) [[likely]]
      return v.hi;
  }
  return ExtendedArcSine(x);
}

/// The stored arccos x for |x| < 1, the extended path's pi/2 minus its
/// arcsin, both extended.
template <bool kFused>
inline double ArcCosine(double x) {
  if constexpr (kFused) {
    TDoubleDouble v;
    double reach;
    if (ArcSineOf(x, true, v, reach) && StoresWithin(v.hi, v.lo, reach)) [[likely]]
      return v.hi;
  }
  return ExtendedArcCosine(x);
}

}  // namespace fast
