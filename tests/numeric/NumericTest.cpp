// The numeric run time: text conversion, integer rounding, the functions and
// the faults they raise.
#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cstring>
#include <limits>

#include "Numeric.h"

namespace {

// A successful parse has errorPos 0; otherwise it is the 1-based position where reading stopped. A
// text that ends too soon points one past its last character, so "1e" gives 3 and the empty text
// gives 1.
struct ParseCase {
  const char* text;
  double value;  // what the conversion delivers, rounded to a double
  int errorPos;
};

class ParseRealTable : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseRealTable, ValueAndErrorPosition) {
  const ParseCase& c = GetParam();
  // Starts at a value no row expects, so a conversion that forgot to set the position would fail
  // here.
  int pos = -1;
  const double value = StoreReal(ParseReal(c.text, pos));
  EXPECT_EQ(pos, c.errorPos) << "text «" << c.text << "»";
  // Bits are compared because -0.0 == 0.0 holds for doubles; an ordinary comparison would let "-0"
  // lose its sign unnoticed.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(c.value))
      << "text «" << c.text << "» gave " << value;
}

// Each row runs as a test of its own. On an error the point is dropped from the value: "2.5x"
// stops at position 4 and yields 25, not 2.5. Exponent characters add nothing, so "1e+" yields 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseRealTable,
    testing::Values(
        // Ordinary numbers, as typed into the range boxes.
        ParseCase{"-4", -4.0, 0}, ParseCase{"4", 4.0, 0}, ParseCase{"800", 800.0, 0},
        ParseCase{"2.5", 2.5, 0}, ParseCase{"+2.5", 2.5, 0}, ParseCase{" -4", -4.0, 0},
        ParseCase{"1e2", 100.0, 0}, ParseCase{"1E2", 100.0, 0}, ParseCase{"2.5E-3", 2.5e-3, 0},
        ParseCase{"1e+2", 100.0, 0}, ParseCase{"800.9", 800.9, 0}, ParseCase{"-3.7", -3.7, 0},
        ParseCase{"0.5", 0.5, 0}, ParseCase{"007", 7.0, 0}, ParseCase{".", 0.0, 0},
        ParseCase{"5.", 5.0, 0}, ParseCase{".5", 0.5, 0}, ParseCase{"-0", -0.0, 0},
        // Nearest double, not the digit-by-digit accumulation.
        ParseCase{"0.000000000000001", 1e-15, 0}, ParseCase{"0.0000000000000001", 1e-16, 0},
        ParseCase{"0.1", 0.1, 0}, ParseCase{"3.141592653589793", 3.141592653589793, 0},
        ParseCase{"1.7976931348623157e308", 1.7976931348623157e308, 0},
        ParseCase{"4.9e-324", 4.9e-324, 0}, ParseCase{"1e-400", 0.0, 0},
        // Errors: the digits read so far, as a whole number, no sign.
        ParseCase{"", 0.0, 1}, ParseCase{"abc", 0.0, 1}, ParseCase{"3abc", 3.0, 2},
        ParseCase{"2,5", 2.0, 2}, ParseCase{"2.5x", 25.0, 4}, ParseCase{"-2.5x", 25.0, 5},
        ParseCase{"-5x", 5.0, 3}, ParseCase{"-4 ", 4.0, 3}, ParseCase{"1..2", 1.0, 3},
        ParseCase{"1.2.3", 12.0, 4}, ParseCase{"-", 0.0, 2}, ParseCase{"   ", 0.0, 4},
        ParseCase{"1e", 1.0, 3}, ParseCase{"1e+", 1.0, 4}, ParseCase{"1ex", 1.0, 3},
        ParseCase{"12 34", 12.0, 3}));

TEST(ParseReal, BeyondTheDoubleRangeOverflowsWhenStored) {
  int pos = -1;
  // About 1e4932 is the top of the 80-bit extended range and 1.8e308 that of a double, so this
  // text parses without error and only the store can fail.
  const Extended big = ParseReal("1e400", pos);
  EXPECT_EQ(pos, 0);
  EXPECT_TRUE(std::isfinite(big));
  EXPECT_THROW(StoreReal(big), FloatingPointFault);
  // This exponent exceeds the extended range as well. The assertion holds whichever of the two
  // nested calls throws.
  EXPECT_THROW(StoreReal(ParseReal("-1e99999", pos)), FloatingPointFault);
  EXPECT_EQ(StoreReal(ParseReal("1e-99999", pos)), 0.0);
  // Far beyond the extended range by the digits alone, not the exponent.
  EXPECT_EQ(StoreReal(ParseReal("0." + std::string(6000, '0') + "1", pos)), 0.0);
  // The digits alone come to about 7.8e4499, which extended can hold; the exponent brings that
  // down to about 7.8e-5501, below its smallest value. The result is a quiet zero, not a fault.
  EXPECT_EQ(StoreReal(ParseReal(std::string(4500, '7') + "e-10000", pos)), 0.0);
  EXPECT_THROW(StoreReal(ParseReal(std::string(6000, '9'), pos)), FloatingPointFault);
}

TEST(ParseReal, IgnoresTheProcessLocale) {
  // A Czech locale writes numbers with a decimal comma; the conversion must
  // not follow it. The locale may be missing on a minimal machine.
  const char* set = std::setlocale(LC_ALL, "cs_CZ.UTF-8");
  // If the locale is missing, setlocale returns null and changes nothing, so the checks still run,
  // in the locale already set.
  int pos = -1;
  EXPECT_EQ(StoreReal(ParseReal("2.5", pos)), 2.5);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(StoreReal(ParseReal("2,5", pos)), 2.0);
  EXPECT_EQ(pos, 2);
  // The locale belongs to the whole process and GTEST_SKIP returns from the test, so it must be
  // restored first. The checks above are EXPECTs, which do not return early and so cannot bypass
  // this line.
  std::setlocale(LC_ALL, "C");
  if (set == nullptr) GTEST_SKIP() << "cs_CZ.UTF-8 is not installed; checked in C only";
}

// The action is a plain function pointer, so a case's lambda must not capture anything.
struct FaultCase {
  const char* name;
  void (*action)();
  TFaultKind kind;
  const char* text;
};

TEST(Faults, KindAndText) {
  // Zero divided by zero is an invalid operation, while any other number here divided by zero is a
  // zero divide. Rounding -2147483648.6 would give -2147483649, one below the 32-bit range. The
  // exponential of 20000 is near 1e8685, too large even for extended.
  const FaultCase cases[] = {
      {"store 1e400", [] { StoreReal(1e400L); }, TFaultKind::Overflow, "Floating point overflow"},
      {"1/0", [] { DivideReal(1, 0); }, TFaultKind::ZeroDivide, "Floating point division by zero"},
      {"-1/0", [] { DivideReal(-1, 0); }, TFaultKind::ZeroDivide,
       "Floating point division by zero"},
      {"0/0", [] { DivideReal(0, 0); }, TFaultKind::InvalidOperation,
       "Invalid floating point operation"},
      {"round 2^31", [] { RoundToInt(2147483648.0L); }, TFaultKind::InvalidOperation,
       "Invalid floating point operation"},
      {"round -2^31-0.6", [] { RoundToInt(-2147483648.6L); }, TFaultKind::InvalidOperation,
       "Invalid floating point operation"},
      {"round NaN", [] { RoundToInt(std::numeric_limits<Extended>::quiet_NaN()); },
       TFaultKind::InvalidOperation, "Invalid floating point operation"},
      {"trunc 3e9", [] { TruncToInt(3e9L); }, TFaultKind::InvalidOperation,
       "Invalid floating point operation"},
      {"trunc NaN", [] { TruncToInt(std::numeric_limits<Extended>::quiet_NaN()); },
       TFaultKind::InvalidOperation, "Invalid floating point operation"},
      {"exp 20000", [] { ExpReal(20000); }, TFaultKind::Overflow, "Floating point overflow"},
  };
  for (const FaultCase& c : cases) {
    try {
      c.action();
      // Reached only when the action returned normally. It records the failure without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << c.name << " raised no fault";
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.Kind(), c.kind) << c.name;
      EXPECT_STREQ(fault.what(), c.text) << c.name;
    }
  }
}

TEST(RoundToInt, NearestWithTiesToEven) {
  const struct {
    Extended x;
    std::int32_t expected;
  } cases[] = {
      {0.5L, 0},
      {1.5L, 2},
      {2.5L, 2},
      {-0.5L, 0},
      {-1.5L, -2},
      {312.5L, 312},
      {12.500000000000001L, 13},
      {-2147483648.0L, INT32_MIN},
      {2147483647.4L, INT32_MAX},
      {-2147483648.4L, INT32_MIN},
      {-2147483648.5L, INT32_MIN},
      {2147483647.5L, 0 /*fault*/},
  };
  for (const auto& c : cases) {
    // The value is exactly representable, so comparing with == is reliable. The tie goes to the
    // even neighbour 2147483648, which does not fit; the tie at -2147483648.5 goes to -2147483648,
    // which does. The expected field of this row is never read.
    if (c.x == 2147483647.5L) {
      EXPECT_THROW(RoundToInt(c.x), FloatingPointFault);  // ties to even: 2^31
      continue;
    }
    EXPECT_EQ(RoundToInt(c.x), c.expected) << static_cast<double>(c.x);
  }
}

// The fraction is dropped before the range matters, so 2147483647.9 is accepted here although
// RoundToInt already faults at 2147483647.5.
TEST(TruncToInt, TowardZero) {
  EXPECT_EQ(TruncToInt(800.9L), 800);
  EXPECT_EQ(TruncToInt(-3.7L), -3);
  EXPECT_EQ(TruncToInt(0.5L), 0);
  EXPECT_EQ(TruncToInt(2147483647.9L), INT32_MAX);
  EXPECT_EQ(TruncToInt(-2147483648.9L), INT32_MIN);
}

// From 2^63 in magnitude both functions return exactly zero instead of raising a fault. At 2^62
// the sine is still computed, and it cannot be zero because no nonzero integer is a multiple of
// pi.
TEST(Functions, SineAndCosineVanishBeyondTwoToThe63) {
  EXPECT_EQ(SinReal(0x1p63L), 0.0L);
  EXPECT_EQ(CosReal(-0x1p63L), 0.0L);
  EXPECT_NE(SinReal(0x1p62L), 0.0L);
  EXPECT_EQ(StoreReal(SinReal(0.5L)), std::sin(0.5));
}

TEST(Functions, ExpUnderflowIsNoFault) {
  // A result too small for extended becomes zero, in contrast to the overflow fault for an
  // argument of 20000. For 800 the result is near 1e347, so ExpReal itself succeeds.
  EXPECT_EQ(StoreReal(ExpReal(-20000)), 0.0);
  EXPECT_EQ(StoreReal(ExpReal(0)), 1.0);
  // Beyond the double range but within the extended one: the store faults.
  EXPECT_THROW(StoreReal(ExpReal(800)), FloatingPointFault);
}

TEST(Functions, TextAndCase) {
  EXPECT_EQ(IntToText(0), "0");
  EXPECT_EQ(IntToText(-3), "-3");
  // The magnitude 2147483648 has no positive 32-bit counterpart, so a conversion that negated the
  // number first would overflow.
  EXPECT_EQ(IntToText(INT32_MIN), "-2147483648");
  EXPECT_EQ(UpperChar('a'), 'A');
  EXPECT_EQ(UpperChar('z'), 'Z');
  EXPECT_EQ(UpperChar('A'), 'A');
  EXPECT_EQ(UpperChar('('), '(');
  // Only ASCII letters change case; a byte above 0x7F passes through.
  EXPECT_EQ(UpperChar(static_cast<char>(0xE1)), static_cast<char>(0xE1));  // á in Latin-1
}

}  // namespace
