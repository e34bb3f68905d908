// Evaluating compiled programs: results to the bit, domain messages, faults,
// malformed programs, and the integer power and factorial behind "^" and FA.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "EngineTestSupport.h"
#include "EvaluationConstants.h"
#include "Expression.h"

namespace {

using enginetest::Evaluate;
using enginetest::Exact;
using enginetest::Outcome;

// The double just below 1e-15; it lies below the threshold, 1e-15 above it.
const double kBelowEpsilon = std::nextafter(1e-15, 0.0);

// --- Results -----------------------------------------------------------------

struct ResultCase {
  const char* text;
  double x;
  double expected;  // compared bit for bit
};

class Result : public testing::TestWithParam<ResultCase> {};

TEST_P(Result, IsExact) {
  const ResultCase& c = GetParam();
  const Outcome out = Evaluate(c.text, c.x);
  EXPECT_EQ(out.error, "") << "«" << c.text << "» at x = " << c.x;
  EXPECT_EQ(Exact(out.value), Exact(c.expected)) << "«" << c.text << "» at x = " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Operators, Result,
    testing::Values(
        // The left operand is the one pushed first.
        ResultCase{"7-2", 0, 5}, ResultCase{"8/2", 0, 4}, ResultCase{"2^3", 0, 8},
        // Precedence and grouping, evaluated.
        ResultCase{"2^3^2", 0, 64}, ResultCase{"8/4/2", 0, 1}, ResultCase{"5-3-1", 0, 1},
        ResultCase{"1+2*3^2", 0, 19}, ResultCase{"-x^2", 3, -9}, ResultCase{"-2*3", 0, -6},
        ResultCase{"-x+3", 1, 2}, ResultCase{"2*(x-1)/x", 4, 1.5},
        // Powers: whole exponents multiply, others go through e^(b ln a).
        ResultCase{"2^10", 0, 1024}, ResultCase{"0^0", 0, 1}, ResultCase{"0^2", 0, 0},
        ResultCase{"(-2)^3", 0, -8}, ResultCase{"2^(-1)", 0, 0.5},
        ResultCase{"2^0,5", 0, 1.4142135623730951}, ResultCase{"x^(-2)", -0.5, 4},
        // The double nearest 1e-15 lies above the threshold and divides.
        ResultCase{"1/0,000000000000001", 0, 999999999999999.875},
        ResultCase{"1/x", -1e-15, -999999999999999.875},
        ResultCase{"x^0,5", 1e-15, 3.162277660168379e-08},
        // Sums are rounded once from the extended value: 0.1 + 0.2 as doubles.
        ResultCase{"0,1+0,2", 0, 0.30000000000000004}, ResultCase{"x-x", 5, 0}));

INSTANTIATE_TEST_SUITE_P(
    Functions, Result,
    testing::Values(ResultCase{"ln(0,000000000000001)", 0, -34.538776394910684},
                    ResultCase{"ln(x)", 1e-15, -34.538776394910684}, ResultCase{"ln(1)", 0, 0},
                    ResultCase{"sin(0)", 0, 0}, ResultCase{"cos(0)", 0, 1},
                    ResultCase{"exp(0)", 0, 1}, ResultCase{"tan(0)", 0, 0},
                    ResultCase{"arctan(1)", 0, 0.7853981633974483}, ResultCase{"sqr(x)", -3, 9},
                    ResultCase{"sqrt(2)", 0, 1.4142135623730951}, ResultCase{"sqrt(-0)", 0, -0.0},
                    ResultCase{"sqrt(x)", -0.0, -0.0}, ResultCase{"abs(x)", -4, 4},
                    ResultCase{"-x", 0, -0.0},
                    // Arc sine and arc cosine: fixed results at +-1, the arc tangent route inside.
                    ResultCase{"arcsin(1)", 0, 1.5707963267948966},
                    ResultCase{"arcsin(-1)", 0, -1.5707963267948966}, ResultCase{"arccos(1)", 0, 0},
                    ResultCase{"arccos(-1)", 0, 3.141592653589793},
                    ResultCase{"arccos(0)", 0, 1.5707963267948966},
                    ResultCase{"arcsin(0,5)", 0, 0.5235987755982989},
                    ResultCase{"arccos(0,5)", 0, 1.0471975511965979},
                    ResultCase{"arccos(-0,5)", 0, 2.0943951023931957},
                    // Factorial, exact up to 12.
                    ResultCase{"fa(0)", 0, 1}, ResultCase{"fa(1)", 0, 1},
                    ResultCase{"fa(5)", 0, 120}, ResultCase{"fa(12)", 0, 479001600},
                    ResultCase{"fa(-0)", 0, 1}, ResultCase{"pi", 0, 3.141592653589793}));

// e^x is 2 to the power of x * log2 e with that product rounded to the
// extended type. Computing e^x more precisely stores a different last bit
// for each of these, so they pin the form; the real powers inherit it.
INSTANTIATE_TEST_SUITE_P(ExponentialOfTheExtendedProduct, Result,
                         testing::Values(ResultCase{"exp(67)", 0, 0x1.94a90db0d6fe3p+96},
                                         ResultCase{"exp(x)", 5.66, 0x1.1f260d70450c1p+8},
                                         ResultCase{"exp(x)", 17.53, 0x1.39179ed2b6cdfp+25},
                                         ResultCase{"exp(x)", 569.21, 0x1.2557c7c5c6e14p+821},
                                         ResultCase{"exp(x)", -454, 0x1.02ef9a093e03bp-655},
                                         ResultCase{"exp(x)", -700.7, 0x1.130e7f11093c3p-1011},
                                         ResultCase{"9^5,2", 0, 0x1.65f2ede63850ap+16},
                                         ResultCase{"x^7,7", 32, 0x1.6a09e667f3bd1p+38},
                                         ResultCase{"34^x", 6.5, 0x1.0c73257651fedp+33}));

INSTANTIATE_TEST_SUITE_P(Variables, Result,
                         testing::Values(
                             // Only X is set by a Draw; the other letters read 0.
                             ResultCase{"y", 7, 0}, ResultCase{"t", 7, 0}, ResultCase{"k", 7, 0},
                             ResultCase{"x+y", 7, 7}, ResultCase{"x*x", -1.5, 2.25}));

TEST(EvaluatePostfix, ReadsEachLetterFromItsOwnVariable) {
  enginetest::Variables vars{1, 2, 3, 4, 5, 6, 7, 8};
  const double expected[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const char letters[] = "KNRSTXYZ";
  for (int i = 0; i < 8; ++i) {
    TPostfixProgram program = enginetest::Sentinel();
    std::string error;
    ToPostfix(std::string(1, letters[i]), error, program);
    EXPECT_EQ(EvaluatePostfix(program, error, vars.Pointers()), expected[i]) << letters[i];
    EXPECT_EQ(error, "");
  }
}

// --- Domain messages -------------------------------------------------------------

struct MessageCase {
  const char* text;
  double x;
  const char* message;
};

class DomainError : public testing::TestWithParam<MessageCase> {};

TEST_P(DomainError, GivesItsMessage) {
  const MessageCase& c = GetParam();
  EXPECT_EQ(Evaluate(c.text, c.x).error, c.message) << "«" << c.text << "» at x = " << c.x;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, DomainError,
    testing::Values(MessageCase{"0^(-1)", 0, "Nepřípustný základ reálné mocniny"},
                    MessageCase{"0^0,5", 0, "Nepřípustný základ reálné mocniny"},
                    MessageCase{"(-8)^(1/3)", 0, "Nepřípustný základ reálné mocniny"},
                    MessageCase{"x^(-2)", kBelowEpsilon, "Nepřípustný základ reálné mocniny"},
                    MessageCase{"x^0,5", kBelowEpsilon, "Nepřípustný základ reálné mocniny"},
                    MessageCase{"x^0,5", -4, "Nepřípustný základ reálné mocniny"},
                    // The base test comes before the whole-number test, which would fault.
                    MessageCase{"0^(-3000000000)", 0, "Nepřípustný základ reálné mocniny"},
                    MessageCase{"1/0", 0, "Dělení nulou"}, MessageCase{"0/0", 0, "Dělení nulou"},
                    MessageCase{"1/0,0000000000000001", 0, "Dělení nulou"},
                    MessageCase{"1/x", kBelowEpsilon, "Dělení nulou"},
                    MessageCase{"1/x", -kBelowEpsilon, "Dělení nulou"},
                    MessageCase{"ln(0)", 0, "Nepřípustný argument logaritmu"},
                    MessageCase{"ln(-1)", 0, "Nepřípustný argument logaritmu"},
                    MessageCase{"ln(x)", kBelowEpsilon, "Nepřípustný argument logaritmu"},
                    MessageCase{"tan(pi/2)", 0, "Nedefinovaný tangens"},
                    MessageCase{"tan(x)", -1.5707963267948966, "Nedefinovaný tangens"},
                    MessageCase{"sqrt(-1)", 0, "Záporný argument odmocniny"},
                    MessageCase{"sqrt(x)", -4.9e-324, "Záporný argument odmocniny"},
                    MessageCase{"arcsin(1,0000001)", 0, "Nepřípustný argument arcsin"},
                    MessageCase{"arcsin(x)", -1.0000000000000002, "Nepřípustný argument arcsin"},
                    MessageCase{"arccos(-2)", 0, "Nepřípustný argument arccos"},
                    // Factorial: the sign first, then whole, then the 32-bit limit.
                    MessageCase{"fa(2,5)", 0, "Nepřípustný argument faktoriálu"},
                    MessageCase{"fa(-1)", 0, "Nepřípustný argument faktoriálu"},
                    MessageCase{"fa(-3000000000)", 0, "Nepřípustný argument faktoriálu"},
                    MessageCase{"fa(13)", 0, "Nepřípustný argument faktoriálu"},
                    MessageCase{"fa(x)", 2147483647, "Nepřípustný argument faktoriálu"},
                    // The first violation ends the evaluation.
                    MessageCase{"ln(0)+1/0", 0, "Nepřípustný argument logaritmu"},
                    MessageCase{"1/0+ln(0)", 0, "Dělení nulou"}));

TEST(EvaluatePostfix, TangentNextToItsPoleIsComputed) {
  // cos(1.5707963267948) is about 9.7e-14, above the threshold.
  const Outcome out = Evaluate("tan(x)", 1.5707963267948);
  EXPECT_EQ(out.error, "");
  EXPECT_GT(out.value, 1e13);
}

// --- Faults -------------------------------------------------------------------------

struct FaultCase {
  const char* text;
  double x;
  TFaultKind kind;
};

class Fault : public testing::TestWithParam<FaultCase> {};

TEST_P(Fault, IsRaisedWithTheErrorTextEmpty) {
  const FaultCase& c = GetParam();
  TPostfixProgram program = enginetest::Sentinel();
  std::string error;
  ToPostfix(c.text, error, program);
  ASSERT_EQ(error, "") << "«" << c.text << "»";
  enginetest::Variables vars;
  vars.X = c.x;
  error = "stale";
  try {
    EvaluatePostfix(program, error, vars.Pointers());
    ADD_FAILURE() << "«" << c.text << "» at x = " << c.x << " raised nothing";
  } catch (const FloatingPointFault& fault) {
    EXPECT_EQ(fault.Kind(), c.kind) << "«" << c.text << "» at x = " << c.x;
  }
  EXPECT_EQ(error, "") << "«" << c.text << "»";
}

INSTANTIATE_TEST_SUITE_P(Faults, Fault,
                         testing::Values(
                             // The positive power overflows before its reciprocal is taken.
                             FaultCase{"10^(-400)", 0, TFaultKind::Overflow},
                             FaultCase{"0,5^(-2000)", 0, TFaultKind::ZeroDivide},
                             FaultCase{"2^3000000000", 0, TFaultKind::InvalidOperation},
                             FaultCase{"2^(-x)", 3e9, TFaultKind::InvalidOperation},
                             FaultCase{"2^x", 1e300, TFaultKind::InvalidOperation},
                             FaultCase{"fa(3000000000)", 0, TFaultKind::InvalidOperation},
                             // Every result is stored as a double.
                             FaultCase{"x+x", 1e308, TFaultKind::Overflow},
                             FaultCase{"x-(-x)", 1e308, TFaultKind::Overflow},
                             FaultCase{"x*x", 1e200, TFaultKind::Overflow},
                             FaultCase{"x/0,001", 1e306, TFaultKind::Overflow},
                             FaultCase{"sqr(x)", -1e200, TFaultKind::Overflow},
                             FaultCase{"exp(710)", 0, TFaultKind::Overflow},
                             FaultCase{"exp(100000)", 0, TFaultKind::Overflow},
                             FaultCase{"x^2", 1e200, TFaultKind::Overflow},
                             FaultCase{"x^1,5", 1e300, TFaultKind::Overflow}));

TEST(EvaluatePostfix, UnderflowIsNoFault) {
  EXPECT_EQ(Exact(Evaluate("x*x", 1e-200).value), "0");
  EXPECT_EQ(Evaluate("x/2", 4.9e-324).value, 0.0);
  EXPECT_EQ(Evaluate("exp(-100000)").value, 0.0);
  const Outcome denormal = Evaluate("x^2", 1e-160);
  EXPECT_EQ(denormal.error, "");
  EXPECT_NEAR(denormal.value, 1e-320, 1e-322);
}

// --- Malformed programs -------------------------------------------------------

struct MalformedCase {
  const char* text;
  double x;
  bool hasTop;  // whether the top value is part of the outcome
  double top;
};

class Malformed : public testing::TestWithParam<MalformedCase> {};

TEST_P(Malformed, GivesTheAccentedMessage) {
  const MalformedCase& c = GetParam();
  const Outcome out = Evaluate(c.text, c.x);
  EXPECT_EQ(out.error, "Chybný výraz") << "«" << c.text << "»";
  if (c.hasTop) {
    EXPECT_EQ(out.value, c.top) << "«" << c.text << "»";
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, Malformed,
                         testing::Values(
                             // Values left over: the message with the top value.
                             MalformedCase{"2x", 5, true, 5}, MalformedCase{"2(3)", 0, true, 3},
                             MalformedCase{"x2", 5, true, 2},
                             MalformedCase{"2pi", 0, true, 3.141592653589793},
                             // Too few values for an operator or a function, or none at the end.
                             MalformedCase{"x+", 1, false, 0}, MalformedCase{"*x", 1, false, 0},
                             MalformedCase{"-", 0, false, 0}, MalformedCase{"+", 0, false, 0},
                             MalformedCase{"()", 0, false, 0}, MalformedCase{"sin()", 0, false, 0},
                             MalformedCase{"sin()+1", 0, false, 0}));

TEST(EvaluatePostfix, RawProgramsStayInsideTheirArrays) {
  enginetest::Variables vars;
  std::string error;

  // 256 numbers and no end marker: read to the last item, 256 values.
  TPostfixProgram full;
  for (std::size_t i = 0; i < full.size(); ++i) full[i] = {kindNumber, static_cast<double>(i)};
  EXPECT_EQ(EvaluatePostfix(full, error, vars.Pointers()), 255.0);
  EXPECT_EQ(error, "Chybný výraz");

  // A kind no conversion writes.
  TPostfixProgram odd = enginetest::Sentinel();
  odd[0] = {kindNumber, 1};
  odd[1] = {'(', 0};
  odd[2] = {kindEnd, 0};
  EvaluatePostfix(odd, error, vars.Pointers());
  EXPECT_EQ(error, "Chybný výraz");
}

// --- The error text at entry ------------------------------------------------------

// A program that would overflow if it ran: 1e308 * 1e308.
TPostfixProgram OverflowingProgram() {
  TPostfixProgram program;
  program.fill({kindEnd, 0});
  program[0] = {kindNumber, 1e308};
  program[1] = {kindNumber, 1e308};
  program[2] = {'*', 0};
  return program;
}

TEST(EvaluatePostfix, ConversionMessagesPassThroughUnevaluated) {
  enginetest::Variables vars;
  for (const char* message : {"Chybny vyraz", "Chybne cislo"}) {
    std::string error = message;
    EXPECT_NO_THROW(EvaluatePostfix(OverflowingProgram(), error, vars.Pointers()));
    EXPECT_EQ(error, message);
  }
}

TEST(EvaluatePostfix, AnyOtherErrorTextIsEmptiedAtEntry) {
  enginetest::Variables vars;
  vars.X = 2;
  TPostfixProgram program;
  std::string error;
  ToPostfix("x", error, program);
  for (const char* stale :
       {"Chybný výraz", "Dělení nulou", "chybny vyraz", "Chybny vyraz ", "Chybne cislo."}) {
    error = stale;
    EXPECT_EQ(EvaluatePostfix(program, error, vars.Pointers()), 2.0);
    EXPECT_EQ(error, "") << "«" << stale << "»";
  }
}

TEST(EvaluatePostfix, LeavesTheProgramAsItWas) {
  TPostfixProgram program;
  std::string error;
  ToPostfix("-x^2+3*sin(x)", error, program);
  const TPostfixProgram before = program;
  enginetest::Variables vars;
  vars.X = 1.25;
  EvaluatePostfix(program, error, vars.Pointers());
  EXPECT_TRUE(enginetest::SameItems(program, before));
}

// --- Constants ---------------------------------------------------------------------

// The 80-bit layout: significand in bytes 0..7, sign and exponent in 8..9.
void ExpectExtendedBits(Extended value, std::uint16_t exponent, std::uint64_t significand) {
  unsigned char bytes[sizeof(Extended)] = {};
  std::memcpy(bytes, &value, sizeof value);
  std::uint64_t gotSignificand = 0;
  std::uint16_t gotExponent = 0;
  std::memcpy(&gotSignificand, bytes, 8);
  std::memcpy(&gotExponent, bytes + 8, 2);
  EXPECT_EQ(gotExponent, exponent);
  EXPECT_EQ(gotSignificand, significand);
}

TEST(EvaluationConstants, HaveTheirBitPatterns) {
  ExpectExtendedBits(kZeroThreshold, 0x3FCD, 0x901D7CF73AB0ACD9);
  ExpectExtendedBits(kPiHalfExtended, 0x3FFF, 0xC90FDAA22168C235);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kPiHalf), 0x3FF921FB54442D18U);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kMinusPiHalf), 0xBFF921FB54442D18U);
  EXPECT_EQ(std::bit_cast<std::uint64_t>(kPi), 0x400921FB54442D18U);
}

// --- IntPower ---------------------------------------------------------------------

// The power as defined: |n| rounded multiplications, then the reciprocal.
double PlainIntPower(std::int32_t n, double x) {
  const std::int64_t steps = n < 0 ? -static_cast<std::int64_t>(n) : n;
  double r = 1.0;
  for (std::int64_t k = 0; k < steps; ++k) {
    r = StoreReal(static_cast<Extended>(r) * static_cast<Extended>(x));
  }
  return n < 0 ? StoreReal(DivideReal(1.0L, static_cast<Extended>(r))) : r;
}

// What a call gives: its value's exact text, or the fault's text.
std::string OutcomeOf(double (*power)(std::int32_t, double), std::int32_t n, double x) {
  try {
    return Exact(power(n, x));
  } catch (const FloatingPointFault& fault) {
    return fault.what();
  }
}

TEST(IntPower, AgreesWithPlainMultiplication) {
  // Bases whose running value reaches 0, a denormal fixed point, a sign
  // cycle, overflow, or none of these within the exponents tried.
  const double bases[] = {0.0,    -0.0,    1.0,      -1.0,      0.5,
                          -0.5,   0.75,    -0.75,    2.0,       -3.0,
                          1e-300, -1e-300, 4.9e-324, -1e-310,   0.999,
                          -1.001, 0.1,     1e150,    1.0000001, -0.9999999999999999,
                          1.5e-8};
  const std::int32_t exponents[] = {0,    1,    2,     3,     7,     64,    1021, 1074,
                                    1075, 2000, 4096,  9999,  12345, 40000, -1,   -2,
                                    -3,   -64,  -1075, -2000, -9999, -40000};
  for (double x : bases) {
    for (std::int32_t n : exponents) {
      EXPECT_EQ(OutcomeOf(IntPower, n, x), OutcomeOf(PlainIntPower, n, x))
          << "x = " << x << ", n = " << n;
    }
  }
}

struct PowerCase {
  std::int32_t n;
  double x;
  const char* outcome;  // the value's exact text, or the fault's text
};

class LongPower : public testing::TestWithParam<PowerCase> {};

// Exponents near 2^31 whose outcome is fixed long before the last step.
TEST_P(LongPower, EndsWithTheFullResult) {
  const PowerCase& c = GetParam();
  EXPECT_EQ(OutcomeOf(IntPower, c.n, c.x), c.outcome) << "x = " << c.x << ", n = " << c.n;
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Powers, LongPower,
    testing::Values(
        PowerCase{kMax, 1.0, "1"}, PowerCase{kMin, 1.0, "1"}, PowerCase{kMax, -1.0, "-1"},
        PowerCase{kMin, -1.0, "1"}, PowerCase{kMax - 1, -1.0, "1"}, PowerCase{kMin + 1, -1.0, "-1"},
        // A zero running value keeps its sign rule: -0 * -x flips it.
        PowerCase{kMax, 0.0, "0"}, PowerCase{kMax, -0.0, "-0"}, PowerCase{kMax - 1, -0.0, "0"},
        PowerCase{kMax, 1e-300, "0"}, PowerCase{kMax, -1e-300, "-0"},
        PowerCase{kMax - 1, -1e-300, "0"}, PowerCase{kMin, 0.5, "Floating point division by zero"},
        PowerCase{kMin, 0.0, "Floating point division by zero"},
        // 0.75 settles on a denormal that rounds back to itself, not on 0;
        // its reciprocal is beyond the double range.
        PowerCase{kMax, 0.75, "1e-323"}, PowerCase{kMax, -0.75, "-1e-323"},
        PowerCase{kMax - 1, -0.75, "1e-323"}, PowerCase{kMin, 0.75, "Floating point overflow"},
        PowerCase{kMax, 2.0, "Floating point overflow"},
        PowerCase{kMin, -2.0, "Floating point overflow"}, PowerCase{0, 0.0, "1"},
        PowerCase{-1, 4.0, "0.25"}));

// --- Factorial ----------------------------------------------------------------------

TEST(Factorial, ProductIn32Bits) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {kMin, 1},
      {-5, 1},
      {0, 1},
      {1, 1},
      {2, 2},
      {5, 120},
      {12, 479001600},
      // Beyond 12 the product wraps to the low 32 bits, and is 0 from 34 on.
      {13, 1932053504},
      {33, -2147483648},
      {34, 0},
      {kMax, 0}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(Factorial(n), expected) << "n = " << n;
}

}  // namespace
