// Every table and constant of the fast functions recomputed from its
// definition, independently of the values written down, and held to the
// rounding its comment states: each piece of a value is the part still
// missing after the pieces before it, rounded to nearest to the piece's
// number of bits (a double-double's hi and lo: 53 and 53).
//
// The long double's 64 bits would check lo to its first 11 bits only, so
// the references are binary128 (GCC's __float128 with libquadmath, 113
// bits): the tables from libquadmath's functions, the constants from their
// decimal digits. pi/2 in three pieces reaches 2^-122, below binary128's
// precision at pi/2; its reference is pi's exact hexadecimal digits held as
// the sum of two binary128 values.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cctype>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "FastFunctionTables.h"

namespace {

using Quad = __float128;

// An exact value known as hi + lo, within `error` (absolute).
struct Reference {
  Quad hi;
  Quad lo;
  Quad error;
};

// One piece of a split constant and the number of bits it is rounded to.
struct Piece {
  double value;
  int bits;
};

std::string Hex(Quad value) {
  char text[64];
  quadmath_snprintf(text, sizeof text, "%.30Qa", value);
  return text;
}

// A value computed in binary128 within `relative` of the exact one.
Reference Approximately(Quad value, Quad relative) { return {value, 0, fabsq(value) * relative}; }

// What libquadmath's functions are allowed: glibc's binary128 functions,
// from which they come, stay within a few units of the last place; 2^-109
// relative is eight units, far below the 2^-106 of a double-double.
constexpr Quad kLibraryError = static_cast<Quad>(0x1p-109);

// A decimal text rounded to binary128 is within half a unit (2^-113
// relative), a quotient of such values within two roundings more.
constexpr Quad kDecimalError = static_cast<Quad>(0x1p-110);

const Quad kPiDecimal =
    strtoflt128("3.14159265358979323846264338327950288419716939937510", nullptr);
const Quad kLn2Decimal =
    strtoflt128("0.69314718055994530941723212145817656807550013436026", nullptr);

// pi from its first 55 hexadecimal digits after the point, exact: 3 and 27
// digits in hi (110 bits), the next 28 in lo (112 bits); off by less than
// 16^-55 = 2^-220.
Reference PiFromHexDigits() {
  const char* const kDigits = "243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA9";
  auto value = [&](std::size_t first, std::size_t count) {
    Quad v = 0;
    for (std::size_t i = first; i < first + count; ++i) {
      const char c = kDigits[i];
      v = v * 16 + (c <= '9' ? c - '0' : c - 'A' + 10);  // exact below 2^113
    }
    return v;
  };
  return {3 + ldexpq(value(0, 27), -108), ldexpq(value(27, 28), -220), static_cast<Quad>(0x1p-220)};
}

// Whether the pieces are `exact` rounded piece by piece: each one the rest
// left by the pieces before it, rounded to nearest to its number of bits.
testing::AssertionResult IsRoundedInPieces(const Reference& exact, std::span<const Piece> pieces) {
  // Taking away a piece that is the rest rounded is exact (Sterbenz), so
  // `rest` is exact.hi minus the pieces so far, exactly.
  Quad rest = exact.hi;
  int number = 1;
  for (const Piece& piece : pieces) {
    const Quad target = rest + exact.lo;
    const Quad slack =
        exact.error + fabsq(target) * static_cast<Quad>(0x1p-112);  // the sum's rounding
    int exponent = 0;
    const double mantissa = std::frexp(piece.value, &exponent);
    const double scaled = std::ldexp(mantissa, piece.bits);
    // Half the distance between numbers of piece.bits bits around target.
    const Quad halfSpacing =
        target == 0 ? 0 : ldexpq(1, static_cast<int>(ilogbq(target)) - piece.bits);
    if (scaled != std::trunc(scaled)) {
      return testing::AssertionFailure()
             << "piece " << number << ", " << enginetest::Exact(piece.value) << ", has more than "
             << piece.bits << " bits";
    }
    if (fabsq(static_cast<Quad>(piece.value) - target) > halfSpacing + slack) {
      return testing::AssertionFailure()
             << "piece " << number << " is " << Hex(static_cast<Quad>(piece.value))
             << ", not the rest left " << Hex(target) << " (known within " << Hex(slack)
             << ") rounded to " << piece.bits << " bits, which lies within " << Hex(halfSpacing)
             << " of it";
    }
    rest -= static_cast<Quad>(piece.value);
    ++number;
  }
  return testing::AssertionSuccess();
}

std::vector<Piece> Pieces(fast::TDoubleDouble value) { return {{value.hi, 53}, {value.lo, 53}}; }

// A table and what its entry at an index holds.
struct TableCase {
  const char* name;
  std::span<const fast::TDoubleDouble> entries;
  Quad (*exact)(int index);
};

void PrintTo(const TableCase& table, std::ostream* out) { *out << table.name; }

class Table : public testing::TestWithParam<TableCase> {};

TEST_P(Table, HoldsItsFunctionRoundedToDoubleDoubles) {
  const TableCase& table = GetParam();
  for (std::size_t i = 0; i < table.entries.size(); ++i) {
    const auto index = static_cast<int>(i);
    EXPECT_TRUE(IsRoundedInPieces(Approximately(table.exact(index), kLibraryError),
                                  Pieces(table.entries[i])))
        << table.name << "[" << index << "]";
  }
}

INSTANTIATE_TEST_SUITE_P(
    FastFunctions, Table,
    testing::Values(
        TableCase{"kSinTable", fast::kSinTable, [](int i) { return sinq(Quad(i) / 64); }},
        TableCase{"kCosTable", fast::kCosTable, [](int i) { return cosq(Quad(i) / 64); }},
        TableCase{"kExp2Table", fast::kExp2Table, [](int j) { return exp2q(Quad(j) / 64); }},
        TableCase{"kLnTable", fast::kLnTable, [](int i) { return logq(1 + Quad(i - 16) / 64); }},
        TableCase{"kArcTanTable", fast::kArcTanTable, [](int i) { return atanq(Quad(i) / 64); }}),
    [](const testing::TestParamInfo<TableCase>& p) { return std::string(p.param.name); });

// A constant, its definition and its pieces.
struct ConstantCase {
  const char* name;
  Reference exact;
  std::vector<Piece> pieces;
};

void PrintTo(const ConstantCase& constant, std::ostream* out) { *out << constant.name; }

class Constant : public testing::TestWithParam<ConstantCase> {};

TEST_P(Constant, IsItsDefinitionRoundedInPieces) {
  const ConstantCase& constant = GetParam();
  EXPECT_TRUE(IsRoundedInPieces(constant.exact, constant.pieces)) << constant.name;
}

Reference PiHalf() {
  const Reference pi = PiFromHexDigits();
  return {pi.hi / 2, pi.lo / 2, pi.error / 2};
}

INSTANTIATE_TEST_SUITE_P(
    FastFunctions, Constant,
    testing::Values(
        ConstantCase{
            "kTwoOverPi", Approximately(2 / kPiDecimal, kDecimalError), {{fast::kTwoOverPi, 53}}},
        ConstantCase{"kPiHalf1, kPiHalf2, kPiHalf3",
                     PiHalf(),
                     {{fast::kPiHalf1, 33}, {fast::kPiHalf2, 33}, {fast::kPiHalf3, 53}}},
        ConstantCase{"kPiHalfDD", Approximately(kPiDecimal / 2, kDecimalError),
                     Pieces(fast::kPiHalfDD)},
        ConstantCase{"kPiDD", Approximately(kPiDecimal, kDecimalError), Pieces(fast::kPiDD)},
        ConstantCase{"kLn2DD", Approximately(kLn2Decimal, kDecimalError), Pieces(fast::kLn2DD)},
        ConstantCase{"kLn2Hi42, kLn2Lo42",
                     Approximately(kLn2Decimal, kDecimalError),
                     {{fast::kLn2Hi42, 42}, {fast::kLn2Lo42, 53}}},
        ConstantCase{"kLog2EDD", Approximately(1 / kLn2Decimal, kDecimalError),
                     Pieces(fast::kLog2EDD)}),
    [](const testing::TestParamInfo<ConstantCase>& p) {
      std::string name;
      for (const char c : std::string(p.param.name)) {
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
      }
      return name;
    });

// The two references of pi agree: a slip in either set of digits shows here
// rather than as a wrong piece.
TEST(PiDigits, HexadecimalAgreeWithDecimal) {
  const Reference pi = PiFromHexDigits();
  EXPECT_LE(fabsq(pi.hi + pi.lo - kPiDecimal), kPiDecimal * static_cast<Quad>(0x1p-112))
      << Hex(pi.hi + pi.lo) << " " << Hex(kPiDecimal);
}

}  // namespace
