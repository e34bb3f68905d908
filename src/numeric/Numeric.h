#pragma once
// The numeric run time: the extended type and the conversions and functions
// that every layer computes with.
//
// Every stored real is a double; arithmetic is carried out in the extended
// type (x86-64 long double, 64-bit significand, round to nearest, ties to
// even) and rounded to a double when stored. Faults are found by looking at
// values and are thrown as FloatingPointFault (Fault.h).

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "Fault.h"

/// The extended type: 80-bit x87 extended precision.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "graph2d needs the x87 extended type (64-bit significand)");
static_assert(std::numeric_limits<double>::is_iec559, "doubles must be IEEE binary64");

/// Rounds an extended value to the nearest double, as a store does.
/// Raises Overflow when the value is beyond the double range and
/// InvalidOperation when it is a NaN. Results too small for a double become
/// denormals or zero without a fault.
inline double StoreReal(Extended value) {
  const double stored = static_cast<double>(value);
  if (!std::isfinite(stored)) [[unlikely]] {
    RaiseFault(std::isnan(value) ? TFaultKind::InvalidOperation : TFaultKind::Overflow);
  }
  return stored;
}

/// a / b in the extended type. Raises ZeroDivide for a non-zero a over zero
/// and InvalidOperation for 0 / 0.
inline Extended DivideReal(Extended a, Extended b) {
  if (b == 0) [[unlikely]] {
    RaiseFault(a == 0 || std::isnan(a) ? TFaultKind::InvalidOperation : TFaultKind::ZeroDivide);
  }
  return a / b;
}

/// Converts a text to a number, independently of the process locale.
///
/// Grammar: leading blanks, an optional "+" or "-", digits, an optional "."
/// with digits, an optional "E" or "e" with an optional sign and at least one
/// digit, and nothing after that (not even a blank). The digits may be absent
/// ("." reads as 0), but a text that ends before anything but blanks and a
/// sign was read is an error.
///
/// On success errorPos is 0 and the result is the double nearest to the
/// decimal value (as an Extended); a value beyond the double range comes back
/// as the extended value (or infinity) so that storing it raises Overflow.
/// On error errorPos is the 1-based position of the first character that
/// does not fit, or length + 1 when the text ends too early (1 for the empty
/// text), and the result is the mantissa digits read so far taken as a whole
/// number, without point, exponent or sign ("-2.5x" gives 25).
Extended ParseReal(std::string_view text, int& errorPos);

/// The nearest 32-bit integer, ties to even. Raises InvalidOperation for a
/// result outside -2^31 .. 2^31-1 (and for a NaN).
inline std::int32_t RoundToInt(Extended value) {
  // Exactly the values whose nearest integer, ties to even, is in range:
  // -2^31 - 0.5 goes to -2^31, 2^31 - 0.5 to 2^31. Both bounds are exact in
  // the extended type; a NaN fails both tests.
  if (!(value >= -2147483648.5L && value < 2147483647.5L)) [[unlikely]] {
    RaiseFault(TFaultKind::InvalidOperation);
  }
  // Storing in the current mode (the default: nearest, ties to even) rounds
  // as it stores. Rounding first, or a cast, which switches the x87 to
  // truncation and back, costs more than the rest: every pixel a Draw maps
  // comes through here.
  std::int32_t result;
  asm("fistpl %0" : "=m"(result) : "t"(value) : "st");
  return result;
}

/// The value truncated toward zero as a 32-bit integer. Raises
/// InvalidOperation for a result outside -2^31 .. 2^31-1 (and for a NaN).
inline std::int32_t TruncToInt(Extended value) {
  const Extended truncated = std::trunc(value);
  if (!(truncated >= -2147483648.0L && truncated <= 2147483647.0L)) [[unlikely]] {
    RaiseFault(TFaultKind::InvalidOperation);
  }
  return static_cast<std::int32_t>(truncated);
}

/// Sine in the extended type; 0 for |x| >= 2^63, where the argument carries
/// no fraction any more.
Extended SinReal(Extended x);
/// Cosine in the extended type; 0 for |x| >= 2^63.
Extended CosReal(Extended x);
/// log2 e rounded to the extended type, the constant the x87 loads with
/// FLDL2E (significand 0xB8AA3B295C17F0BC): ExpReal's factor.
inline constexpr Extended kLog2E = 0xb.8aa3b295c17f0bcp-3L;
static_assert(kLog2E == 1.44269504088896340735992468100189214L);

/// e^x in the extended type, as 2^(x * kLog2E) with the product rounded to
/// the extended type. Raises Overflow when the result is beyond the
/// extended range; a result below it underflows to a denormal or 0.
Extended ExpReal(Extended x);
/// Natural logarithm in the extended type; the caller checks x > 0.
Extended LnReal(Extended x);
/// Arc tangent of (x, 1) in the extended type, in -pi/2 .. pi/2.
Extended ArcTanReal(Extended x);
/// Square root in the extended type; the caller checks x >= 0 (-0 gives -0).
Extended SqrtReal(Extended x);

/// Decimal text of n: "-" before a negative number, no blanks.
std::string IntToText(std::int32_t n);

/// "a".."z" become "A".."Z"; every other byte is returned unchanged.
constexpr char UpperChar(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}
