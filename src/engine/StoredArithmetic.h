#pragma once
// + - * / and the square root rounded as the evaluator must round them, done
// in double arithmetic wherever that gives the same bits. Public, in the
// engine's include folder, for the evaluator and its tests; nothing else
// includes it.
//
// The rule for each result: the exact value X is rounded to the extended
// type (64-bit significand), then to a double, and a double beyond the range
// raises Overflow (StoreReal). Rounding X straight to a double gives the
// same bits except in one case. The midpoints between neighbouring doubles
// have 54 significant bits, so the extended type holds them exactly: its
// rounding can land on one but never step over one. Where it lands on a
// midpoint that X is not on, ties-to-even may then go the other way
// ("double rounding"). Landing there needs X within half an extended ulp of
// the midpoint, 2^-12 ulp(s) for the double s nearest X: the error
// e = X - s is then within 2^-12 ulp(s) of ulp(s)/2, the distance to the
// midpoint, or of ulp(s)/4 when s is a power of two and X lies towards zero
// (the neighbour on that side is only ulp(s)/2 away).
//
// Each operation therefore rounds once in double arithmetic (s) and gets the
// exact error e from an error-free transformation (2Sum for sums, a fused
// multiply-add for the product, quotient and root). The test of s is one
// more rounding: s + (1 + 2^-10) e rounds back to s only while |e| stays
// below about (1 - 2^-10) of the half-way distance. Any e closer to the
// midpoint than 2^-11 of that distance is pushed past the midpoint by the
// factor (by more than the rounding of the product can take back, so no tie
// arises), and s + (1 + 2^-10) e rounds to the neighbour. Then, and for
// infinite or NaN results (the sum is NaN), the operation takes the extended
// path, which is the rule itself: about one inexact result in a thousand. A
// finite s next to the top of the range takes it too whenever the rounding
// could carry it over, and raises Overflow there. An e of exactly the
// half-way distance is no danger (X is the midpoint, which the extended type
// holds as it is), and exact errors let it through (KeepsDouble).
//
// A sum of operands close in magnitude is exact in the extended type and
// needs no test at all (see Sum). Products, quotients and roots near the
// subnormal range have errors that are not doubles; they take the extended
// path outright. Sums of doubles that land there are exact.
//
// The fused multiply-add is the CPU's instruction: the evaluator
// instantiates kFused = true only on a CPU that has it. kFused = false keeps
// the extended path for everything but sums and differences.

#include <cmath>

#include "Numeric.h"

namespace stored {

/// The largest double.
inline constexpr double kLargest = 0x1.fffffffffffffp+1023;
/// The factor of the test (1 + 2^-10).
inline constexpr double kReach = 1 + 0x1p-10;
/// Products and quotients from here on have exact errors.
inline constexpr double kLowestResult = 0x1p-967;
/// Dividends and radicands from here on have exact remainders.
inline constexpr double kLowestDividend = 0x1p-918;
inline constexpr double kLowestRadicand = 0x1p-900;

/// a * b + c rounded once, by the CPU's FMA instruction (which the caller
/// makes sure exists). Written out, so that the code around it needs no
/// compiler flag that would let other code use the instruction set too.
inline double FusedMultiplyAdd(double a, double b, double c) {
  // volatile: never moved ahead of the test that chose this code.
  asm volatile("vfmadd231sd %[b], %[a], %[c]" : [c] "+x"(c) : [a] "x"(a), [b] "x"(b));
  return c;
}

/// a * b - c rounded once: FusedMultiplyAdd(a, b, -c) without the negation.
inline double FusedMultiplySubtract(double a, double b, double c) {
  asm volatile("vfmsub231sd %[b], %[a], %[c]" : [c] "+x"(c) : [a] "x"(a), [b] "x"(b));
  return c;
}

/// c - a * b rounded once: FusedMultiplyAdd(-a, b, c) without the negation.
inline double FusedNegativeMultiplyAdd(double a, double b, double c) {
  asm volatile("vfnmadd231sd %[b], %[a], %[c]" : [c] "+x"(c) : [a] "x"(a), [b] "x"(b));
  return c;
}

/// Whether s, the double nearest to X = s + e, is what the extended rounding
/// gives too, judged by the rounding test alone: e may be off by a factor
/// 1 +- 2^-12 (a rounding or two), since an e in the danger zone, within
/// 2^-11 of the half-way distance, times kReach still passes the midpoint.
/// False for an infinite or NaN s.
inline bool ClearOfMidpoint(double s, double e) { return s + e * kReach == s; }

/// Whether X = s + e, for an exact error e, is the midpoint between s and a
/// neighbour: s + 2e is then that neighbour with nothing left over.
inline bool OnMidpoint(double s, double e) {
  const double twice = e + e;
  return (s + twice) - s == twice;
}

/// ClearOfMidpoint for an exact error e, which also lets exact results
/// (e = 0) and exact midpoints through: the extended type holds a midpoint as
/// it is, so its tie is broken the same way. Products land on midpoints often
/// (a product by 3), and so would sums of operands a binade apart, were they
/// not settled before (see Sum). The midpoint is tested only when the
/// rounding test fails, off the common path.
inline bool KeepsDouble(double s, double e) {
  if (ClearOfMidpoint(s, e)) [[likely]]
    return true;
  return OnMidpoint(s, e);
}

// The rule itself, out of the hot path of the fused code.
[[gnu::noinline, gnu::cold]] inline double ExtendedSum(double a, double b) {
  return StoreReal(static_cast<Extended>(a) + static_cast<Extended>(b));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedProduct(double a, double b) {
  return StoreReal(static_cast<Extended>(a) * static_cast<Extended>(b));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedQuotient(double a, double b) {
  return StoreReal(static_cast<Extended>(a) / static_cast<Extended>(b));
}
[[gnu::noinline, gnu::cold]] inline double ExtendedRoot(double a) {
  return StoreReal(SqrtReal(static_cast<Extended>(a)));
}

/// a + b as the extended type rounds it, stored.
///
/// Operands less than 2^10 apart in magnitude need no test: with
/// |b| <= |a| < 2^10 |b|, both are whole multiples of the spacing of the
/// doubles at b, and the sum, below 2^(E+2) for a's exponent E, is one of at
/// most 2^64 such multiples: the extended type holds it exactly, and storing
/// it rounds it once, as the double sum does (subnormal sums included). Only
/// an infinite sum is left to the extended path, which raises Overflow.
///
/// Otherwise 2Sum, which needs no fused multiply-add; an overflow inside it
/// gives an error of inf or NaN, which takes the extended path.
inline double Sum(double a, double b) {
  const double s = a + b;
  if (std::fabs(a) < 0x1p10 * std::fabs(b) && std::fabs(b) < 0x1p10 * std::fabs(a) &&
      std::fabs(s) <= kLargest) [[likely]] {
    return s;
  }
  const double bPart = s - a;
  const double aPart = s - bPart;
  const double e = (a - aPart) + (b - bPart);
  if (KeepsDouble(s, e)) [[likely]]
    return s;
  return ExtendedSum(a, b);
}

/// a - b likewise (negation is exact).
inline double Difference(double a, double b) { return Sum(a, -b); }

/// a * b likewise. From 2^-967 on the error of the product is a double and
/// the fused multiply-add gives it exactly.
template <bool kFused>
inline double Product(double a, double b) {
  if constexpr (kFused) {
    const double p = a * b;
    const double e = FusedMultiplySubtract(a, b, p);
    if (std::fabs(p) >= kLowestResult && KeepsDouble(p, e)) [[likely]]
      return p;
    return ExtendedProduct(a, b);
  } else {
    return StoreReal(static_cast<Extended>(a) * static_cast<Extended>(b));
  }
}

/// a / b likewise, for a divisor that passed the division test (a normal
/// number). With a from 2^-918 on and q from 2^-967 on, the remainder
/// r = a - q*b is a double, given exactly by the fused multiply-add, and the
/// error of q is r / b. The test takes it as r times the rounded 1 / b,
/// within a factor 1 +- 2^-51 of it (1 / b subnormal included: |b| < 2^1024),
/// because 1 / b can be divided while q is, where r / b would wait for r.
template <bool kFused>
inline double Quotient(double a, double b) {
  if constexpr (kFused) {
    const double q = a / b;
    const double inverse = 1 / b;  // divided alongside q, not after it
    const double r = FusedNegativeMultiplyAdd(q, b, a);
    if (std::fabs(a) >= kLowestDividend && std::fabs(q) >= kLowestResult &&
        ClearOfMidpoint(q, r * inverse)) [[likely]] {
      return q;
    }
    return ExtendedQuotient(a, b);
  } else {
    return StoreReal(static_cast<Extended>(a) / static_cast<Extended>(b));
  }
}

/// The square root of a >= 0 (-0 included) likewise. With a from 2^-900 on,
/// r = a - s*s is a double, given exactly by the fused multiply-add, and the
/// error of s is r / (sqrt(a) + s), within a factor 1 +- 2^-54 of r / 2s.
template <bool kFused>
inline double Root(double a) {
  if constexpr (kFused) {
    const double s = std::sqrt(a);
    const double r = FusedNegativeMultiplyAdd(s, s, a);
    if (a >= kLowestRadicand && ClearOfMidpoint(s, r / (2 * s))) [[likely]]
      return s;
    return ExtendedRoot(a);
  } else {
    return StoreReal(SqrtReal(static_cast<Extended>(a)));
  }
}

}  // namespace stored
