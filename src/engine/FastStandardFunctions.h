#pragma once
// log10 and sinh of the standard notation at double speed, storing exactly
// the double that their extended rule stores (log10l and sinhl, then
// StoreReal), in the manner of FastFunctions.h: a double-double value, a
// bound on its distance from the extended result, and the extended path
// whenever a rounding boundary lies within that bound.
//
// - log10: ln x in double-double (LogarithmOf, within 2^-61 |ln x|) times
//   1/ln 10 as a double-double constant (its error and the product's below
//   2^-100): within 2^-61 |log10 x| plus a hair. glibc's log10l is documented
//   within 1 or 2 ulps of the extended type; we allow it 8, 2^-60. Both lie
//   within 1.5 * 2^-60 of each other, and kBound (2^-59) keeps the margin of
//   the other functions.
// - sinh, for 2^-500 <= |x| < 0.5: x + x s with s = sinh(x)/x - 1 = x^2/6 +
//   x^4/120 + ... to x^16/17! (the first omitted term is below 2^-64 of x);
//   x^2/6 in double-double, the rest (below 2^-10.9) in doubles, within
//   2^-62 of s, which moves x + x s by 2^-62 |x| at most: within 2^-61.5
//   |sinh x|. With glibc's sinhl allowed 8 ulps, kBound applies.
// - sinh, for 0.5 <= |x| <= 700: (e^|x| - e^-|x|) / 2 with e^|x| = v 2^n by
//   the exponential's method from |x| log2 e in double-double (within 2^-61
//   of it, as the real power's 2^u) and e^-|x| its
//   reciprocal in double-double (2^-100 more). Their errors add up to 2^-61
//   cosh x, 2^-61 coth|x| |sinh x|: at most 2.17 * 2^-61 from 0.5 on, and
//   with the 2^-60 allowed the extended path, kSinhBound = 2^-58 keeps a
//   margin of a quarter. Beyond 40 the e^-|x| term is below 2^-115 of the
//   result and is left out.
// Elsewhere the extended path is taken outright: log10 below the normal
// range (never reached: the domain test refuses x < 1e-15 first), sinh for
// |x| > 700 (every overflow fault included) and below 2^-500.

#include <cmath>
#include <cstdint>

#include "FastFunctions.h"
#include "Numeric.h"

namespace fast {

/// 1/ln 10 as a double-double.
inline constexpr TDoubleDouble kInverseLn10DD = {0x1.bcb7b1526e50ep-2, 0x1.95355baaafad3p-57};
/// 1/6 as a double-double.
inline constexpr TDoubleDouble kSixthDD = {0x1.5555555555555p-3, 0x1.5555555555555p-57};
/// The bound of the exponential form of sinh (see the top of this file).
inline constexpr double kSinhBound = 0x1p-58;

[[gnu::noinline, gnu::cold]] inline double ExtendedLog10(double x) {
  return StoreReal(log10l(static_cast<Extended>(x)));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedSinh(double x) {
  return StoreReal(sinhl(static_cast<Extended>(x)));
}

/// The stored log10 x for x >= 1e-15 (the domain test comes first).
template <bool kFused>
inline double Log10(double x) {
  if constexpr (kFused) {
    TDoubleDouble ln;
    if (LogarithmOf(x, ln)) [[likely]] {
      const TDoubleDouble p = TwoProduct(ln.hi, kInverseLn10DD.hi);
      const TDoubleDouble v =
          FastTwoSum(p.hi, p.lo + (ln.hi * kInverseLn10DD.lo + ln.lo * kInverseLn10DD.hi));
      if (StoresAs(v.hi, v.lo)) [[likely]]
        return v.hi;
    }
  }
  return ExtendedLog10(x);
}

/// sinh |x| in double-double for 2^-500 <= |x| < 0.5, by its series.
inline TDoubleDouble SmallSinh(double ax) {
  const TDoubleDouble y = TwoProduct(ax, ax);
  // x^2/6 in double-double, then the rest of s in doubles.
  const TDoubleDouble sixth = TwoProduct(y.hi, kSixthDD.hi);
  const double sixthLo = sixth.lo + (y.hi * kSixthDD.lo + y.lo * kSixthDD.hi);
  const double yh = y.hi;
  const double rest =
      yh * yh *
      (1.0 / 120 +
       yh * (1.0 / 5040 + yh * (1.0 / 362880 + yh * (1.0 / 39916800 +
                                                     yh * (1.0 / 6227020800 +
                                                           yh * (1.0 / 1307674368000 +
                                                                 yh * (1.0 / 355687428096000)))))));
  const TDoubleDouble s = FastTwoSum(sixth.hi, sixthLo + rest);
  // x + x s, x s being below x/23.
  const TDoubleDouble xs = TwoProduct(ax, s.hi);
  const TDoubleDouble sum = FastTwoSum(ax, xs.hi);
  return FastTwoSum(sum.hi, sum.lo + xs.lo + ax * s.lo);
}

/// The stored sinh x.
template <bool kFused>
inline double Sinh(double x) {
  if constexpr (kFused) {
    const double ax = std::fabs(x);
    if (ax < 0.5 && ax >= 0x1p-500) {
      const TDoubleDouble v = SmallSinh(ax);
      if (StoresAs(v.hi, v.lo)) [[likely]]
        return x < 0 ? -v.hi : v.hi;
    } else if (ax >= 0.5 && ax <= 700) {
      // |x| log2 e in double-double: sinhl's e^|x| is the true one, not
      // ExpReal's (whose product rounded to the extended type moves it by
      // up to 2^-56 here).
      const TDoubleDouble t0 = TwoProduct(ax, kLog2EDD.hi);
      const TDoubleDouble t = FastTwoSum(t0.hi, t0.lo + ax * kLog2EDD.lo);
      std::int64_t n;
      const TDoubleDouble e = TwoToThe(t.hi, t.lo, n);  // e^|x| = e 2^n, e about 0.7 .. 1.5
      TDoubleDouble v = e;
      if (ax <= 40) {
        // e^-|x| 2^-n = 2^-2n / e, the reciprocal in double-double; 2n is
        // at most 116, so the scaling is exact.
        const double rh = 1 / e.hi;
        const double rl = (stored::FusedMultiplyAdd(-rh, e.hi, 1) - rh * e.lo) / e.hi;
        const double scale = PowerOfTwo(-2 * n);
        const TDoubleDouble d = TwoSum(e.hi, -rh * scale);
        v = FastTwoSum(d.hi, d.lo + e.lo - rl * scale);
      }
      // Halved and scaled back: the result stays a normal double, so both
      // are exact.
      if (StoresAs(v.hi, v.lo, kSinhBound)) [[likely]] {
        const double result = v.hi * PowerOfTwo(n - 1);
        return x < 0 ? -result : result;
      }
    }
  }
  return ExtendedSinh(x);
}

}  // namespace fast
