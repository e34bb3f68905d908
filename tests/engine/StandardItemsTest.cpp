// The standard notation's items, each by the rule Expression.h states for
// it: results to the bit, refusals, malformed control items, the stack
// emptied by a jump, and where a refusal is reported.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "Expression.h"

namespace {

using enginetest::Exact;

struct Outcome {
  double value = 0;
  std::string error;
  TRefusalSite site;
  int fault = -1;
};

// Evaluates the items (an end marker behind them) at X = x.
Outcome Evaluate(std::initializer_list<TPostfixItem> items, double x = 0) {
  TPostfixProgram program;
  program.fill({kindEnd, 0.0});
  std::size_t i = 0;
  for (const TPostfixItem& item : items) program[i++] = item;
  enginetest::Variables vars;
  vars.X = x;
  Outcome run;
  try {
    run.value = EvaluatePostfix(program, run.error, vars.Pointers(), run.site);
  } catch (const FloatingPointFault& fault) {
    run.fault = static_cast<int>(fault.Kind());
  }
  return run;
}

TPostfixItem N(double value) { return {kindNumber, value}; }
TPostfixItem Op(std::uint8_t kind, double value = 0) { return {kind, value}; }
const TPostfixItem kX = {'X', 0.0};

constexpr double kInf = std::numeric_limits<double>::infinity();

// --- Functions of one value ------------------------------------------------------

struct FunctionCase {
  std::uint8_t kind;
  double x;
  double expected;  // bit for bit; NaN: refused with msgOutsideDomain
};

class OfOneValue : public testing::TestWithParam<FunctionCase> {};

TEST_P(OfOneValue, FollowsItsRule) {
  const FunctionCase& c = GetParam();
  const Outcome run = Evaluate({kX, Op(c.kind)}, c.x);
  if (std::isnan(c.expected)) {
    EXPECT_EQ(run.error, msgOutsideDomain) << "x = " << c.x;
    EXPECT_EQ(run.site.Item, 1);
    EXPECT_EQ(Exact(run.site.A), Exact(c.x));
  } else {
    EXPECT_EQ(run.error, "") << "x = " << c.x;
    EXPECT_EQ(Exact(run.value), Exact(c.expected)) << "kind " << int{c.kind} << ", x = " << c.x;
  }
}

const double kRefused = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Transcendental, OfOneValue,
    testing::Values(
        // The extended result rounded: exact powers of ten and two stay exact.
        FunctionCase{fnLog10, 1000, 3}, FunctionCase{fnLog10, 1e-15, -15},
        FunctionCase{fnLog10, 0.1, -1}, FunctionCase{fnLog10, 1e-16, kRefused},
        FunctionCase{fnLog10, -1, kRefused}, FunctionCase{fnLog2, 8, 3},
        FunctionCase{fnLog2, 0.5, -1}, FunctionCase{fnLog2, 0, kRefused},
        FunctionCase{fnCbrt, -27, -3}, FunctionCase{fnCbrt, 0.125, 0.5}, FunctionCase{fnSinh, 0, 0},
        FunctionCase{fnSinh, -0.0, -0.0}, FunctionCase{fnSinh, 1, static_cast<double>(sinhl(1.0L))},
        FunctionCase{fnSinh, -1e-10, static_cast<double>(sinhl(-1e-10L))},
        FunctionCase{fnCosh, 0, 1}, FunctionCase{fnTanh, 30, 1}, FunctionCase{fnTanh, -0.0, -0.0},
        FunctionCase{fnArSinh, 0, 0}, FunctionCase{fnArCosh, 1, 0},
        FunctionCase{fnArCosh, std::nextafter(1.0, 0.0), kRefused},
        FunctionCase{fnArTanh, 0.5, static_cast<double>(atanhl(0.5L))},
        FunctionCase{fnArTanh, 1, kRefused}, FunctionCase{fnArTanh, -1, kRefused},
        // Its poles: 0 and the negative whole numbers, however large.
        FunctionCase{fnGamma, 5, 24}, FunctionCase{fnGamma, 21, 2432902008176640000.0},
        FunctionCase{fnGamma, -0.5, static_cast<double>(tgammal(-0.5L))},
        FunctionCase{fnGamma, 0, kRefused}, FunctionCase{fnGamma, -0.0, kRefused},
        FunctionCase{fnGamma, -3, kRefused}, FunctionCase{fnGamma, -1e300, kRefused}));

INSTANTIATE_TEST_SUITE_P(
    WholeNumbers, OfOneValue,
    testing::Values(FunctionCase{fnFloor, -0.5, -1}, FunctionCase{fnFloor, -0.0, -0.0},
                    FunctionCase{fnFloor, 2.999999999999999, 2},
                    FunctionCase{fnFloor, 1e300, 1e300}, FunctionCase{fnCeil, -0.5, -0.0},
                    FunctionCase{fnCeil, 2.000000000000001, 3}, FunctionCase{fnRound, 0.5, 1},
                    FunctionCase{fnRound, -0.5, -1}, FunctionCase{fnRound, 2.5, 3},
                    FunctionCase{fnRound, -2.5, -3}, FunctionCase{fnRound, 0.49999999999999994, 0},
                    FunctionCase{fnRound, -0.2, -0.0}, FunctionCase{fnFrac, -1.25, -0.25},
                    FunctionCase{fnFrac, 3, 0}, FunctionCase{fnFrac, -3, -0.0},
                    FunctionCase{fnFrac, 1e300, 0}, FunctionCase{fnFrac, 0.1, 0.1},
                    FunctionCase{fnSign, -5, -1}, FunctionCase{fnSign, 1e-300, 1},
                    FunctionCase{fnSign, -0.0, 0}));

TEST(StandardItems, AResultBeyondTheRangeFaults) {
  EXPECT_EQ(Evaluate({kX, Op(fnSinh)}, 1000).fault, static_cast<int>(TFaultKind::Overflow));
  EXPECT_EQ(Evaluate({kX, Op(fnGamma)}, 172).fault, static_cast<int>(TFaultKind::Overflow));
  EXPECT_EQ(Evaluate({kX, Op(fnCosh)}, -711).fault, static_cast<int>(TFaultKind::Overflow));
}

// --- Operators ------------------------------------------------------------------------

struct OperatorCase {
  std::uint8_t kind;
  double a;
  double b;
  double expected;           // bit for bit, when message is empty
  std::string_view message;  // the refusal, if any
};

class OfTwoValues : public testing::TestWithParam<OperatorCase> {};

// Both ways the evaluator meets an operator: right behind a value (b) and on
// two values of the stack (b pushed by the store behind it).
TEST_P(OfTwoValues, FollowsItsRule) {
  const OperatorCase& c = GetParam();
  for (const Outcome& run : {Evaluate({N(c.a), N(c.b), Op(c.kind)}),
                             Evaluate({N(c.a), N(c.b), Op(kindStore, 0), Op(c.kind)})}) {
    EXPECT_EQ(run.error, c.message) << c.a << ", " << c.b;
    if (c.message.empty()) {
      EXPECT_EQ(Exact(run.value), Exact(c.expected))
          << "kind " << int{c.kind} << ": " << c.a << ", " << c.b;
    } else {
      EXPECT_EQ(Exact(run.site.A), Exact(c.a));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    MinimumMaximumAndComparisons, OfTwoValues,
    testing::Values(
        // Of two equal values (-0 and +0 too) the first.
        OperatorCase{opMin, 1, 2, 1, ""}, OperatorCase{opMin, 2, 1, 1, ""},
        OperatorCase{opMax, 1, 2, 2, ""}, OperatorCase{opMin, 0.0, 0.0, 0.0, ""},
        OperatorCase{opLess, 1, 2, 1, ""}, OperatorCase{opLess, 2, 2, 0, ""},
        OperatorCase{opLessEqual, 2, 2, 1, ""}, OperatorCase{opGreater, 3, 2, 1, ""},
        OperatorCase{opGreaterEqual, 1, 2, 0, ""}, OperatorCase{opEqual, 2, 2, 1, ""},
        OperatorCase{opNotEqual, 2, 2, 0, ""}, OperatorCase{opNotEqual, 1, 2, 1, ""},
        OperatorCase{opThen, 5, 7, 7, ""}));

INSTANTIATE_TEST_SUITE_P(
    RootModAndAngle, OfTwoValues,
    testing::Values(OperatorCase{opRoot, 1, 5, 5, ""}, OperatorCase{opRoot, 2, 9, 3, ""},
                    OperatorCase{opRoot, 3, 27, 3, ""}, OperatorCase{opRoot, 4, 16, 2, ""},
                    OperatorCase{opRoot, 5, 32, 2, ""},
                    OperatorCase{opRoot, 2.5, 4, 0, msgOutsideDomain},
                    OperatorCase{opRoot, 0, 4, 0, msgOutsideDomain},
                    OperatorCase{opRoot, 0.5, 4, 0, msgOutsideDomain},
                    OperatorCase{opMod, 7, 3, 1, ""}, OperatorCase{opMod, 5.5, 2, 1.5, ""},
                    OperatorCase{opMod, 6, 3, 0, ""},
                    OperatorCase{opMod, 1, 1e-16, 0, msgDivisionByZero},
                    OperatorCase{opAtan2, 1, 1, static_cast<double>(atan2l(1.0L, 1.0L)), ""},
                    OperatorCase{opAtan2, 0, 0, 0, msgOutsideDomain}));

// Negative second operands, where the operator behind |b| would not show them.
TEST(StandardItems, RootsAndRemaindersOfNegativeNumbers) {
  struct Case {
    std::uint8_t kind;
    double a;
    double b;
    double expected;
    std::string_view message;
  };
  for (const Case& c : std::initializer_list<Case>{{opRoot, 3, -8, -2, ""},
                                                   {opRoot, 5, -32, -2, ""},
                                                   {opRoot, 2, -0.0, -0.0, ""},
                                                   {opRoot, 2, -1, 0, msgNegativeRoot},
                                                   {opRoot, 4, -16, 0, msgOutsideDomain},
                                                   {opRoot, -3, 8, 0, msgOutsideDomain},
                                                   // The remainder takes the sign of the divisor.
                                                   {opMod, -7, 3, 2, ""},
                                                   {opMod, 7, -3, -2, ""},
                                                   {opMod, -7, -3, -1, ""},
                                                   {opMod, -6, 3, 0, ""},
                                                   {opMod, -1e-20, 1, 1, ""},  // 1 - 1e-20, rounded
                                                   {opMod, 1, -1e-16, 0, msgDivisionByZero},
                                                   {opAtan2, -0.0, -1, -3.141592653589793, ""},
                                                   {opAtan2, -0.0, 0.0, 0, msgOutsideDomain}}) {
    const Outcome run = Evaluate({N(c.a), N(c.b), Op(c.kind)});
    EXPECT_EQ(run.error, c.message) << int{c.kind} << ": " << c.a << ", " << c.b;
    if (c.message.empty()) {
      EXPECT_EQ(Exact(run.value), Exact(c.expected)) << int{c.kind} << ": " << c.a << ", " << c.b;
    } else {
      EXPECT_EQ(run.site.Item, 2);
      EXPECT_EQ(Exact(run.site.B), Exact(c.b));
    }
  }
}

// --- Control ------------------------------------------------------------------------

TEST(StandardItems, ConditionalJumps) {
  // {x < 0: 10, 20}: the condition, the jump past the first piece when it
  // fails, the jump past the second at the end of the first.
  auto piecewise = [](double x) {
    return Evaluate({kX, N(0), Op(opLess), Op(kindJumpUnless, 3), N(10), Op(kindJump, 2), N(20)},
                    x);
  };
  EXPECT_EQ(piecewise(-1).value, 10);
  EXPECT_EQ(piecewise(1).value, 20);
  EXPECT_EQ(piecewise(0).value, 20);
  // A condition of -0 is false; any other value true.
  EXPECT_EQ(Evaluate({N(-0.0), Op(kindJumpUnless, 2), N(10), N(20)}).value, 20);
  EXPECT_EQ(Evaluate({N(0.5), Op(kindJumpUnless, 3), N(10), Op(kindJump, 2), N(20)}).value, 10);
  // The same right behind a value, and on one computed by an item of its own.
  EXPECT_EQ(Evaluate({N(3), kX, Op(kindJumpUnless, 2), Op(fnSqr), N(1), Op('+')}, 0).value, 4);
  EXPECT_EQ(Evaluate({N(3), kX, Op(fnAbs), Op(kindJumpUnless, 2), Op(fnSqr)}, 0).value, 3);
}

TEST(StandardItems, TheStackEmptiedByAJump) {
  // The condition was the only value: the next item must be one.
  EXPECT_EQ(
      Evaluate({N(3), Op(kindStore, 5), Op(kindJumpUnless, 2), N(9), Op(kindLoad, 5), Op('+')})
          .value,
      12);
  // Jumping to the load leaves it alone on the stack: the sum lacks a value.
  const Outcome alone =
      Evaluate({N(0), Op(kindStore, 5), Op(kindJumpUnless, 2), N(9), Op(kindLoad, 5), Op('+')});
  EXPECT_EQ(alone.error, msgMalformedProgram);
  EXPECT_EQ(alone.site.Item, 5);
  EXPECT_EQ(Evaluate({N(1), Op(kindJumpUnless, 1)}).error, msgMalformedProgram);
  EXPECT_EQ(Evaluate({N(1), Op(kindJumpUnless, 1), Op(fnSin)}).error, msgMalformedProgram);
  // Before the value only a jump or the refusal of a piecewise definition.
  EXPECT_EQ(Evaluate({N(1), Op(kindJumpUnless, 1), Op(kindJump, 2), N(5), N(6)}).value, 6);
  EXPECT_EQ(Evaluate({N(1), Op(kindJumpUnless, 1), Op(kindNoValue)}).error, msgNoValue);
  // The program may begin with them too.
  EXPECT_EQ(Evaluate({Op(kindJump, 2), N(5), N(6)}).value, 6);
  const Outcome refused = Evaluate({Op(kindNoValue)});
  EXPECT_EQ(refused.error, msgNoValue);
  EXPECT_EQ(refused.site.Item, 0);
}

TEST(StandardItems, SlotsHoldWhatWasStored) {
  EXPECT_EQ(Evaluate({kX, N(1), Op('+'), Op(kindStore, 63), Op(kindLoad, 63), Op('*')}, 2).value,
            9);
  // Stored again: the later value.
  EXPECT_EQ(
      Evaluate({kX, Op(kindStore, 0), N(2), Op(kindStore, 0), Op('*'), Op(kindLoad, 0), Op('+')}, 5)
          .value,
      12);
  EXPECT_EQ(Evaluate({Op(kindLoad, 0)}).error, msgMalformedProgram);
  EXPECT_EQ(Evaluate({kX, Op(kindLoad, 1), Op('+')}).error, msgMalformedProgram);
  // A store in a piece that did not run leaves its slot empty.
  EXPECT_EQ(
      Evaluate({N(0), Op(kindJumpUnless, 3), N(1), Op(kindStore, 2), N(4), Op(kindLoad, 2)}).error,
      msgMalformedProgram);
}

TEST(StandardItems, MalformedControlItems) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const double bad : {0.0, -1.0, 1.5, nan, kInf, 300.0}) {
    EXPECT_EQ(Evaluate({N(1), Op(kindJump, bad), N(2)}).error, msgMalformedProgram) << bad;
    EXPECT_EQ(Evaluate({N(1), N(0), Op(kindJumpUnless, bad), N(2)}).error, msgMalformedProgram)
        << bad;
  }
  for (const double bad : {-1.0, 64.0, 0.5, nan, -kInf}) {
    EXPECT_EQ(Evaluate({N(1), Op(kindStore, bad)}).error, msgMalformedProgram) << bad;
    EXPECT_EQ(Evaluate({N(1), Op(kindStore, 0), Op(kindLoad, bad), Op('+')}).error,
              msgMalformedProgram)
        << bad;
  }
  // A jump may reach the last item of the program, and pass an end marker.
  TPostfixProgram program;
  program.fill({kindEnd, 0.0});
  program[0] = {kindJump, 254};
  program[1] = {kindNumber, 1};
  program[254] = {kindNumber, 8};
  enginetest::Variables vars;
  std::string error;
  EXPECT_EQ(EvaluatePostfix(program, error, vars.Pointers()), 8);
  EXPECT_EQ(error, "");
  program[0] = {kindJump, 255};
  program[255] = {kindNumber, 9};
  EXPECT_EQ(EvaluatePostfix(program, error, vars.Pointers()), 9);  // read to the array's end
  program[0] = {kindJump, 256};
  EvaluatePostfix(program, error, vars.Pointers());
  EXPECT_EQ(error, msgMalformedProgram);
}

// --- Where a refusal happened ---------------------------------------------------------

TEST(StandardItems, TheRefusalSite) {
  // Right behind a value the operator is the item after it.
  const Outcome divided = Evaluate({N(1), kX, Op('/')}, 0);
  EXPECT_EQ(divided.error, msgDivisionByZero);
  EXPECT_EQ(divided.site.Item, 2);
  EXPECT_EQ(divided.site.A, 1);
  EXPECT_EQ(divided.site.B, 0);
  const Outcome stacked = Evaluate({N(7), kX, N(0), Op('*'), Op('/')}, 3);
  EXPECT_EQ(stacked.site.Item, 4);
  EXPECT_EQ(stacked.site.A, 7);
  const Outcome power = Evaluate({kX, N(0.5), Op('^')}, -4);
  EXPECT_EQ(power.error, msgBadPowerBase);
  EXPECT_EQ(power.site.Item, 2);
  EXPECT_EQ(power.site.A, -4);
  EXPECT_EQ(power.site.B, 0.5);
  const Outcome logarithm = Evaluate({kX, N(1), Op('-'), Op(fnLn)}, 0.5);
  EXPECT_EQ(logarithm.site.Item, 3);
  EXPECT_EQ(logarithm.site.A, -0.5);
  // Values left over, and a message at entry: no item refused.
  EXPECT_EQ(Evaluate({N(1), N(2)}).site.Item, -1);
  TPostfixProgram program{};
  std::string error(msgBadExpression);
  TRefusalSite site{3, 1, 1};
  enginetest::Variables vars;
  EvaluatePostfix(program, error, vars.Pointers(), site);
  EXPECT_EQ(site.Item, -1);
  // A successful evaluation leaves the site as it was.
  site = {5, 2, 2};
  error.clear();
  program.fill({kindEnd, 0.0});
  program[0] = {kindNumber, 1};
  EvaluatePostfix(program, error, vars.Pointers(), site);
  EXPECT_EQ(site.Item, 5);
}

}  // namespace
