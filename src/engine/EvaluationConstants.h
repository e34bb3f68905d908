#pragma once
// The threshold and the fixed results of the evaluation, built from their
// bit patterns so that every compiler and library computes with the same
// numbers. Public, in the engine's include folder: the reference evaluator
// and the benchmark's hand-written code compute with the same numbers; no
// other layer of the program includes it.

#include <bit>
#include <cstdint>

#include "Numeric.h"

/// The extended value with the given biased exponent (bias 16383) and
/// 64-bit significand (explicit integer bit included). Only for normal,
/// positive values; exact, since scaling by two never rounds there.
constexpr Extended ExtendedFromBits(std::uint16_t biasedExponent, std::uint64_t significand) {
  Extended value = static_cast<Extended>(significand);  // exact: 64 significant bits
  int shift = static_cast<int>(biasedExponent) - 16383 - 63;
  for (; shift < 0; ++shift) value /= 2;
  for (; shift > 0; --shift) value *= 2;
  return value;
}

/// The threshold below which a divisor, a log argument or a tangent's cosine
/// counts as zero: the extended value nearest to 1e-15.
inline constexpr Extended kZeroThreshold = ExtendedFromBits(0x3FCD, 0x901D7CF73AB0ACD9);

/// The double nearest 1e-15, the first double above the threshold. No double
/// lies between the two, so for a double d, "d < threshold" and "d <=
/// threshold" both mean d < kZeroThresholdDouble: the domain tests of the
/// evaluation compare doubles with doubles.
inline constexpr double kZeroThresholdDouble = 1e-15;

/// pi/2 in extended precision, the start of the arc cosine.
inline constexpr Extended kPiHalfExtended = ExtendedFromBits(0x3FFF, 0xC90FDAA22168C235);

/// The fixed results of arcsin and arccos at +-1, as doubles.
inline constexpr double kPiHalf = std::bit_cast<double>(std::uint64_t{0x3FF921FB54442D18});
inline constexpr double kMinusPiHalf = std::bit_cast<double>(std::uint64_t{0xBFF921FB54442D18});
inline constexpr double kPi = std::bit_cast<double>(std::uint64_t{0x400921FB54442D18});

// The compiler's correctly rounded literals agree with the bit patterns.
static_assert(kZeroThreshold == 1e-15L);
static_assert(kPiHalfExtended == 1.57079632679489661923132169163975144L);
// The double nearest 1e-15 lies above the threshold, so 1/1e-15 divides, and
// the double below it lies below the threshold.
static_assert(static_cast<Extended>(kZeroThresholdDouble) > kZeroThreshold);
static_assert(static_cast<Extended>(std::bit_cast<double>(
                  std::bit_cast<std::uint64_t>(kZeroThresholdDouble) - 1)) < kZeroThreshold);
static_assert(kPi == 3.141592653589793 && kPiHalf == 1.5707963267948966);
static_assert(kMinusPiHalf == -kPiHalf);
