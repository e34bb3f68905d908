// The interval evaluation against values computed independently at 256 bits
// (MPFR): the rounded bounds, the functions at hard arguments on each of
// their paths, each operation's domain at every decoration of its operands,
// the ranges of functions over intervals, and the evaluator's own values at
// points, which must lie in the enclosures wherever the evaluator and the
// real function agree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BigReal.h"
#include "EngineTestSupport.h"
#include "EvaluationPaths.h"
#include "Interval.h"
#include "IntervalOperations.h"
#include "IntervalTestSupport.h"

namespace {

using bigtest::TBig;
using interval::TFunction;

constexpr double kInf = std::numeric_limits<double>::infinity();
// As a lower bound this stands for results beyond the double range: a finite value above it is
// enclosed by [kMax, kInf], and its mirror image by [-kInf, -kMax].
constexpr double kMax = std::numeric_limits<double>::max();

using intervaltest::Compile;
using intervaltest::Encloses;
using intervaltest::Evaluate;
using intervaltest::ExactValue;
using intervaltest::Show;
using intervaltest::Ulps;

// ---- bounds rounded down and up

TEST(IntervalBounds, EnclosesTheExactResultOneDoubleApartOrExactly) {
  using Bound = double (*)(double, double);
  // One operation in three forms: the bound rounded down, the bound rounded up and the 256-bit
  // reference. All three get the same a and b, so a row must keep down, up and exact for one
  // operation.
  struct TCase {
    const char* name;
    Bound down, up;
    std::function<TBig(const TBig&, const TBig&)> exact;
    double a, b;
  };
  const auto sum = [](const TBig& a, const TBig& b) { return a + b; };
  const auto product = [](const TBig& a, const TBig& b) { return a * b; };
  const auto quotient = [](const TBig& a, const TBig& b) { return a / b; };
  const std::vector<TCase> cases = {
      {"1 + 2^-60", interval::AddDown, interval::AddUp, sum, 1, 0x1p-60},
      {"1 - 2^-60", interval::AddDown, interval::AddUp, sum, 1, -0x1p-60},
      {"0.1 + 0.2", interval::AddDown, interval::AddUp, sum, 0.1, 0.2},
      {"exact sum", interval::AddDown, interval::AddUp, sum, 1.5, 2.25},
      {"subnormal sum", interval::AddDown, interval::AddUp, sum, 0x1p-1074, 0x1p-1073},
      {"0.1 * 3", interval::MulDown, interval::MulUp, product, 0.1, 3},
      {"exact product", interval::MulDown, interval::MulUp, product, 10, 100000},
      {"-0.1 * 0.7", interval::MulDown, interval::MulUp, product, -0.1, 0.7},
      {"product of normals, exact", interval::MulDown, interval::MulUp, product, 0x1p-600,
       0x1.7p-300},
      {"1 / 3", interval::DivDown, interval::DivUp, quotient, 1, 3},
      {"-2 / 3", interval::DivDown, interval::DivUp, quotient, -2, 3},
      {"2 / -3", interval::DivDown, interval::DivUp, quotient, 2, -3},
      {"exact quotient", interval::DivDown, interval::DivUp, quotient, 1, 8},
      {"tiny quotient", interval::DivDown, interval::DivUp, quotient, 0x1p-1000, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TInterval bounds = {c.down(c.a, c.b), c.up(c.a, c.b)};
    // The doubles convert to TBig before the operation runs, so 1 + 2^-60 keeps its last bit here,
    // while in double arithmetic it would round to 1.
    const TBig exact = c.exact(c.a, c.b);
    EXPECT_TRUE(Encloses(bounds, exact)) << enginetest::Exact(bounds.Lo);
    // A result survives the trip to double and back only if it is a double itself: 1.5 + 2.25 =
    // 3.75 does, 1 + 2^-60 does not.
    const bool representable = TBig(exact.ToDouble()) == exact;
    // This holds in both directions. Bounds that step outward without need would fail on the exact
    // rows, and bounds that miss a rounding error would coincide on the inexact ones.
    EXPECT_EQ(bounds.Lo == bounds.Hi, representable);
    // An inexact result lies between two neighbouring doubles, and the bounds must be those two: 1
    // and 1 + 2^-52 for 1 + 2^-60.
    EXPECT_LE(Ulps(bounds.Lo, bounds.Hi), 1);
  }
  // The smallest subnormal has an exact root, since 2^-1074 is the square of 2^-537, so both
  // bounds must meet there. The roots of 2, 0.5 and 3 are irrational and must stay apart.
  for (double a : {2.0, 0.5, 1e-300, 3.0, 1e300, 0x1p-1074}) {
    const TInterval root = {interval::SqrtDown(a), interval::SqrtUp(a)};
    const TBig exact = bigtest::sqrt(TBig(a));
    EXPECT_TRUE(Encloses(root, exact)) << a;
    EXPECT_EQ(root.Lo == root.Hi, TBig(exact.ToDouble()) == exact) << a;
  }
}

// A finite result that overflows still lies below infinity, so only the bound on the far side may
// become infinite. 1e200 * 1e200 is 1e400: its lower bound is kMax, not kInf, and for the negative
// product the upper bound is -kMax.
TEST(IntervalBounds, BeyondTheRangeGoesToInfinityOnTheFarSide) {
  EXPECT_EQ(interval::AddUp(kMax, kMax), kInf);
  EXPECT_EQ(interval::AddDown(kMax, kMax), kMax);
  EXPECT_EQ(interval::AddUp(-kMax, -kMax), -kMax);
  EXPECT_EQ(interval::MulDown(1e200, 1e200), kMax);
  EXPECT_EQ(interval::MulUp(-1e200, 1e200), -kMax);
  EXPECT_EQ(interval::DivUp(1e300, 1e-300), kInf);
  // Interval bounds, not IEEE products: 0 times an infinite bound is 0.
  EXPECT_EQ(interval::MulDown(0, kInf), 0);
  // IEEE arithmetic gives NaN for this product, and a NaN bound would fail every later ordered
  // comparison. The zero is tried as the first factor and as the second.
  EXPECT_EQ(interval::MulUp(-kInf, 0), 0);
  // An operand that is already infinite is no overflow: the bound stays at -kInf and is not pulled
  // in to -kMax.
  EXPECT_EQ(interval::AddDown(-kInf, 5), -kInf);
}

// ---- the functions at a point

TEST(IntervalPointValue, EnclosesEachFunctionAtHardArgumentsOnEveryPath) {
  // One function with the arguments it is tried at. Each argument runs through every path that
  // accepts it.
  struct TCase {
    TFunction f;
    std::vector<double> arguments;
  };
  const std::vector<TCase> cases = {
      // Large arguments, the nearest doubles to multiples of pi/2, and the
      // edges of the kernels' reduction.
      {TFunction::Sin,
       {1e22, 0x1.fffffffffffffp+1023, 355, 103993, 6381956970095103.0 * 0x1p797,
        1.5707963267948966, 3.141592653589793, 0x1p19, 0x1p19 - 0.5, 1e6, -7.5, 0.5, 1e-300,
        0x1p-600, 2.5e-8, 3.1415926535897 /* 1e-13 from pi */, 6.283185307 /* 2e-10 */,
        -4.71238898038469 - 3e-9, 1.5707963767948966 /* 5e-8 from pi/2 */}},
      {TFunction::Cos,
       {1e22, 0x1.fffffffffffffp+1023, 1.5707963267948966, 4.71238898038469, 3.141592653589793,
        0x1p19, 1e-300, -2, 1e15, 1.5707963267949 /* 3e-14 from pi/2 */, 1.5707963267 /* 9e-11 */,
        1.570796 /* 3e-7 */, -1.5707963 - 1e-8, 3.1415926135897931 /* 4e-8 from pi */}},
      // Near overflow and underflow, and beyond the kernel's reach.
      {TFunction::Exp,
       {709.782712893384, 709.0, -745.13321910194110, -708.4, 600, 600.5, -0.5, 1e-10, 1e-300,
        0.6931471805599453}},
      {TFunction::Ln,
       {1 + 0x1p-52, 1 - 0x1p-53, 0x1p-1074, 1e-310, 1e308, kMax, 2, 0.999999, 10,
        2.718281828459045}},
      {TFunction::ArcTan, {1e300, 0x1p50, 0x1p50 - 1, 1e-300, 1, -1, 0.5, 10, -1e17}},
      {TFunction::ArcSin, {1, -1, 0.999, 0.9990000000000001, 0.5, -0.5, 1e-300, 1 - 0x1p-53}},
      {TFunction::ArcCos, {1, -1, 0.999, 0.9990000000000001, 0.5, -0.5, 1e-300, 1 - 0x1p-53, 0}},
  };
  for (const TCase& c : cases) {
    for (double x : c.arguments) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.f)) + " at " + enginetest::Exact(x));
      // The reference is computed once per argument, so the paths are all judged against the same
      // value and not against each other.
      const TBig exact = ExactValue(c.f, x);
      std::vector<std::pair<const char*, TInterval>> paths = {
          {"point", interval::PointValue(c.f, x)}, {"library", interval::LibraryValue(c.f, x)}};
      TInterval kernel;
      // The kernel returns false for arguments it does not take. That is no failure: the path is
      // then left out, and the point and library values are still checked.
      if (interval::KernelValue(c.f, x, kernel)) paths.emplace_back("kernel", kernel);
      for (const auto& [path, value] : paths) {
        EXPECT_TRUE(Encloses(value, exact))
            << path << ": [" << enginetest::Exact(value.Lo) << ", " << enginetest::Exact(value.Hi)
            << "] for " << exact.Text();
        // The width is measured only away from the ends of the double range. An infinite upper
        // bound, a lower bound of 0 and an upper bound of kMax are checked for containment alone.
        if (std::isfinite(value.Hi) && value.Lo != 0 && value.Hi != kMax) {
          EXPECT_LE(Ulps(value.Lo, value.Hi), 3) << path;
        }
      }
    }
  }
  // The library alone is exact to the nearest doubles outward, so beyond
  // the double range the bounds are the largest double and infinity.
  EXPECT_EQ(interval::PointValue(TFunction::Exp, 709.79), (TInterval{kMax, kInf}));
  // e^-746 is about 1e-324, positive but below the smallest subnormal 2^-1074, about 4.9e-324. The
  // largest double not above it is 0.
  EXPECT_EQ(interval::PointValue(TFunction::Exp, -746).Lo, 0);
}

// The result is a single point here, so widening by even one double would be wrong. A lower bound
// just below 0, for instance, would push a following square root partly out of its domain. The
// whole expression arccos(1) further down depends on the same exactness.
TEST(IntervalPointValue, ValuesThatAreDoublesAreExact) {
  EXPECT_EQ(interval::PointValue(TFunction::Sin, 0), TInterval::Point(0));
  EXPECT_EQ(interval::PointValue(TFunction::Cos, 0), TInterval::Point(1));
  EXPECT_EQ(interval::PointValue(TFunction::Exp, 0), TInterval::Point(1));
  EXPECT_EQ(interval::PointValue(TFunction::Ln, 1), TInterval::Point(0));
  EXPECT_EQ(interval::PointValue(TFunction::ArcTan, 0), TInterval::Point(0));
  EXPECT_EQ(interval::PointValue(TFunction::ArcSin, 0), TInterval::Point(0));
  EXPECT_EQ(interval::PointValue(TFunction::ArcCos, 1), TInterval::Point(0));
}

// ---- each operation's domain at every decoration of its operands

TEST(IntervalDecoration, EachOperationAtEveryOperandDecoration) {
  // One operation on fixed operands, with the decoration it earns when the operands themselves are
  // fully continuous.
  struct TCase {
    const char* name;
    // The key for IntervalOperationOf: the operator's character, or one of the op and fn
    // constants.
    std::uint8_t kind;
    TInterval a, b;   // b only for the operators
    TDecoration own;  // the operation's on these operands
  };
  constexpr TDecoration C = TDecoration::Continuous;
  constexpr TDecoration P = TDecoration::Partial;
  constexpr TDecoration N = TDecoration::Nowhere;
  // Fills the second operand in the rows of one-operand operations, where it is never passed on.
  const TInterval none = TInterval::Point(0);
  // The rows sit on the edges of the domains. Square root is continuous from 0 on, but the power
  // 0.5 of a base that reaches 0 is only partial, because 0^0.5 counts as undefined. The logarithm
  // excludes 0, so [-2, 0] leaves it nowhere defined. The factorial takes whole numbers from 0 to
  // 12: [2.5, 3.5] holds 3 and is partial, [3.2, 3.8] holds none.
  const std::vector<TCase> cases = {
      {"sum", '+', {1, 2}, {3, 4}, C},
      {"difference", '-', {1, 2}, {-kInf, 4}, C},
      {"product", '*', {-1, 2}, {3, kInf}, C},
      {"quotient", '/', {1, 2}, {1, 2}, C},
      {"quotient, 0 at the divisor's end", '/', {1, 2}, {0, 1}, P},
      {"quotient, 0 inside the divisor", '/', {1, 2}, {-1, 1}, P},
      {"quotient by 0", '/', {1, 2}, {0, 0}, N},
      {"odd power of negatives", '^', {-2, -1}, {3, 3}, C},
      {"negative power around 0", '^', {-2, 2}, {-1, -1}, P},
      {"negative power of 0", '^', {0, 0}, {-1, -1}, N},
      {"0^0", '^', {0, 0}, {0, 0}, C},
      {"fractional power of negatives", '^', {-8, -1}, {1.0 / 3, 1.0 / 3}, N},
      {"fractional power from 0", '^', {0, 4}, {0.5, 0.5}, P},
      {"powers of positives", '^', {1, 2}, {0.5, 1.5}, C},
      {"powers of a base through 0", '^', {-1, 2}, {0.5, 1.5}, P},
      {"minus", opNeg, {-1, kInf}, none, C},
      {"sin", fnSin, {-kInf, kInf}, none, C},
      {"cos", fnCos, {1, 100}, none, C},
      {"exp", fnExp, {-1000, 1000}, none, C},
      {"ln", fnLn, {1, 2}, none, C},
      {"ln from 0", fnLn, {0, 2}, none, P},
      {"ln of negatives", fnLn, {-2, 0}, none, N},
      {"arctan", fnArcTan, {-kInf, 3}, none, C},
      {"tan", fnTan, {0, 1}, none, C},
      {"tan over a pole", fnTan, {1, 2}, none, P},
      {"sqr", fnSqr, {-3, 2}, none, C},
      {"sqrt", fnSqrt, {0, 4}, none, C},
      {"sqrt from below 0", fnSqrt, {-1, 4}, none, P},
      {"sqrt of negatives", fnSqrt, {-4, -1}, none, N},
      {"abs", fnAbs, {-3, 2}, none, C},
      {"arcsin", fnArcSin, {-1, 1}, none, C},
      {"arcsin beyond 1", fnArcSin, {0, 2}, none, P},
      {"arcsin of nothing", fnArcSin, {1.5, 2}, none, N},
      {"arccos", fnArcCos, {-1, 0}, none, C},
      {"arccos below -1", fnArcCos, {-3, 0}, none, P},
      {"fa at a whole number", fnFact, {3, 3}, none, C},
      {"fa at 12", fnFact, {12, 12}, none, C},
      {"fa around a whole number", fnFact, {2.5, 3.5}, none, P},
      {"fa between whole numbers", fnFact, {3.2, 3.8}, none, N},
      {"fa at 13", fnFact, {13, 13}, none, N},
      {"fa of a negative", fnFact, {-1, -1}, none, N},
  };
  std::vector<std::uint8_t> covered;
  for (const TCase& c : cases) {
    const interval::TIntervalOperation* operation = interval::IntervalOperationOf(c.kind);
    // Stops the test at an unknown kind, because the pointer is dereferenced just below.
    ASSERT_NE(operation, nullptr) << c.name;
    covered.push_back(c.kind);
    for (TDecoration given : {C, TDecoration::Defined, P, N}) {
      // Operators run twice, with the given decoration on the left operand and then on the right,
      // so that losing either one shows. Functions have one operand and run once.
      for (int side = 0; side < (operation->Binary != nullptr ? 2 : 1); ++side) {
        SCOPED_TRACE(std::string(c.name) + ", operand " + std::to_string(side) + " decorated " +
                     std::to_string(static_cast<int>(given)));
        // An operand defined nowhere is the empty enclosure.
        const auto operand = [given](TInterval piece, bool decorated) {
          // The other operand stays continuous, so a weaker result can come only from the operand
          // under test or from the operation.
          if (!decorated) return TEnclosure(piece, C);
          return given == N ? TEnclosure() : TEnclosure(piece, given);
        };
        const TEnclosure a = operand(c.a, side == 0);
        const TEnclosure b = operand(c.b, side == 1);
        const TEnclosure result =
            operation->Binary != nullptr ? operation->Binary(a, b) : operation->Unary(a);
        // The weaker decoration wins, which relies on the order Nowhere, Partial, Defined,
        // Continuous. A sum with a Defined operand is Defined; ln over [0, 2] with the same
        // operand drops to Partial, its own decoration.
        const TDecoration expected = std::min(given, c.own);
        EXPECT_EQ(result.Decoration(), expected) << Show(result);
        // Emptiness and Nowhere must go together: a result with no pieces may not claim a better
        // decoration, nor may Nowhere carry pieces.
        EXPECT_EQ(result.IsEmpty(), expected == N);
      }
    }
  }
  // A new operation gets its rows here too.
  for (const interval::TIntervalOperation& operation : interval::kIntervalOperations) {
    // Compares the operation table with the kinds seen above, so an operation without a row fails
    // here by name.
    EXPECT_NE(std::find(covered.begin(), covered.end(), operation.Kind), covered.end())
        << operation.Name;
  }
}

// ---- ranges over intervals

TEST(IntervalRange, FunctionsOverIntervalsEncloseTheirRangeTightly) {
  using bigtest::TBig;
  const TBig pi = bigtest::Pi();
  // An expression, the interval for x and the range it must produce. The pieces are listed from
  // left to right, as they are compared by index.
  struct TCase {
    const char* text;
    TInterval x;
    // The exact range, piece by piece (infinite bounds as doubles).
    std::vector<std::pair<TBig, TBig>> range;
  };
  const auto big = [](double v) { return TBig(v); };
  // Ranges follow from the turning points and poles inside x. Over [1, 2] the sine peaks at pi/2,
  // so the maximum is 1 and the minimum is sin(1), 0.841, below sin(2), 0.909. The tangent has its
  // pole there and splits in two. Around 0, x^(-1) splits as well, but x^(-2) goes to plus
  // infinity on both sides and stays one piece. Where x leaves the domain, only the part inside
  // counts: fa over [2.5, 5] sees 3, 4 and 5, giving 6 to 120.
  const std::vector<TCase> cases = {
      {"sin(x)", {1, 2}, {{bigtest::sin(big(1)), big(1)}}},
      {"sin(x)", {4, 5}, {{big(-1), bigtest::sin(big(4))}}},
      {"sin(x)", {3, 4}, {{bigtest::sin(big(4)), bigtest::sin(big(3))}}},
      {"sin(x)", {-0.5, 0.25}, {{bigtest::sin(big(-0.5)), bigtest::sin(big(0.25))}}},
      {"sin(x)", {0, 7}, {{big(-1), big(1)}}},
      {"sin(x)", {1e22, 1e22 + 0x1p25}, {{big(-1), big(1)}}},
      {"cos(x)", {-1, 1}, {{bigtest::cos(big(1)), big(1)}}},
      {"cos(x)", {3, 3.5}, {{big(-1), bigtest::cos(big(3.5))}}},
      {"cos(x)", {0, 6}, {{big(-1), big(1)}}},
      {"tan(x)", {-1, 1}, {{bigtest::tan(big(-1)), bigtest::tan(big(1))}}},
      {"tan(x)", {1, 2}, {{big(-kInf), bigtest::tan(big(2))}, {bigtest::tan(big(1)), big(kInf)}}},
      {"1/x", {-1, 1}, {{big(-kInf), big(-1)}, {big(1), big(kInf)}}},
      {"1/x", {0, 4}, {{big(0.25), big(kInf)}}},
      {"1/(x-0.30303)",
       {0.3, 0.31},
       {{big(-kInf), TBig(1) / (TBig(0.3) - TBig(0.30303))},
        {TBig(1) / (TBig(0.31) - TBig(0.30303)), big(kInf)}}},
      {"x^2", {-3, 2}, {{big(0), big(9)}}},
      {"x^3", {-3, 2}, {{big(-27), big(8)}}},
      {"x^(-2)", {-2, 1}, {{big(0.25), big(kInf)}}},
      {"x^(-1)", {-2, 1}, {{big(-kInf), big(-0.5)}, {big(1), big(kInf)}}},
      {"x^0.5", {-1, 4}, {{big(0), big(2)}}},
      {"2^x", {-1, 0.5}, {{big(0.5), bigtest::sqrt(big(2))}}},
      {"exp(x)", {-1, 1}, {{bigtest::exp(big(-1)), bigtest::exp(big(1))}}},
      {"ln(x)", {0, 1}, {{big(-kInf), big(0)}}},
      {"sqrt(1-x^2)", {0.5, 2}, {{big(0), bigtest::sqrt(TBig(1) - big(0.25))}}},
      {"arcsin(x)", {0.5, 3}, {{bigtest::asin(big(0.5)), pi / TBig(2)}}},
      {"arccos(x)", {-3, 0.5}, {{bigtest::acos(big(0.5)), pi}}},
      {"arctan(x)", {-1, 1e300}, {{-pi / TBig(4), bigtest::atan(big(1e300))}}},
      {"abs(x)", {-3, 2}, {{big(0), big(3)}}},
      {"fa(x)", {2.5, 5}, {{big(6), big(120)}}},
      {"fa(x)", {-3, 0}, {{big(1), big(1)}}},
      {"1/(1+10^6*(x-0.1234)^2)",
       {0.12, 0.13},
       {{TBig(1) /
             (TBig(1) + TBig(1e6) * (TBig(0.13) - TBig(0.1234)) * (TBig(0.13) - TBig(0.1234))),
         big(1)}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " over [" + enginetest::Exact(c.x.Lo) + ", " +
                 enginetest::Exact(c.x.Hi) + "]");
    const TEnclosure e = Evaluate(c.text, c.x);
    // Must stop on a mismatch, because the loop reads pieces by the index of the expected ones.
    ASSERT_EQ(e.Pieces(), static_cast<int>(c.range.size())) << Show(e);
    for (std::size_t i = 0; i < c.range.size(); ++i) {
      const TInterval piece = e.Piece(static_cast<int>(i));
      const auto& [lo, hi] = c.range[i];
      // A piece is an interval, so holding both ends means holding everything between them.
      EXPECT_TRUE(Encloses(piece, lo) && Encloses(piece, hi)) << Show(e);
      // No more than a few doubles beyond the exact range.
      if (std::isfinite(piece.Lo)) {
        // The exact end is first rounded down, to the best lower bound a double can give. The
        // slack of 3 is counted from there, and the upper end does the same with rounding up.
        EXPECT_LE(Ulps(piece.Lo, lo.ToDouble(MPFR_RNDD)), 3);
      }
      if (std::isfinite(piece.Hi)) {
        EXPECT_LE(Ulps(hi.ToDouble(MPFR_RNDU), piece.Hi), 3);
      }
    }
  }
}

// ---- hard arguments in whole expressions

TEST(IntervalHardArguments, PowersNearOverflowZeroToTheZeroAndTheFactorialsEdge) {
  // The expected bounds must match to the last bit, unlike the range test, which allows a few
  // doubles.
  struct TCase {
    const char* text;
    TInterval expected;
    TDecoration decoration;
  };
  constexpr TDecoration C = TDecoration::Continuous;
  // 2^1023 is a double and must stay a point, while 2^1024 is the first power of two beyond the
  // range. 0.5^2000 is 2^-2000, below the smallest subnormal, so it lies between 0 and that. The
  // exponent 3000000000 does not fit a signed 32-bit integer. 16-4*4 must come out as exactly 0,
  // or the square root would reach below its domain. 1/3 is not a whole exponent, so the base -8
  // is refused.
  const std::vector<TCase> cases = {
      {"0^0", TInterval::Point(1), C},
      {"(-2)^3", TInterval::Point(-8), C},
      {"10^6", TInterval::Point(1e6), C},
      {"2^1023", TInterval::Point(0x1p1023), C},
      {"2^1024", {kMax, kInf}, C},
      {"10^309", {kMax, kInf}, C},
      {"(-10)^309", {-kInf, -kMax}, C},
      {"0.5^(-2000)", {kMax, kInf}, C},
      {"0.5^2000", {0, std::numeric_limits<double>::denorm_min()}, C},
      {"2^3000000000", {kMax, kInf}, C},
      {"fa(12)", TInterval::Point(479001600), C},
      {"fa(0)", TInterval::Point(1), C},
      {"fa(13)", TInterval::Empty(), TDecoration::Nowhere},
      {"fa(12.000000000000002)", TInterval::Empty(), TDecoration::Nowhere},
      {"0^(-1)", TInterval::Empty(), TDecoration::Nowhere},
      {"0^0.5", TInterval::Empty(), TDecoration::Nowhere},
      {"(-8)^(1/3)", TInterval::Empty(), TDecoration::Nowhere},
      {"1/0", TInterval::Empty(), TDecoration::Nowhere},
      {"ln(0)", TInterval::Empty(), TDecoration::Nowhere},
      {"sqrt(0)", TInterval::Point(0), C},
      {"sqrt(16-4*4)", TInterval::Point(0), C},
      {"arccos(1)", TInterval::Point(0), C},
  };
  for (const TCase& c : cases) {
    const TEnclosure e = Evaluate(c.text, TInterval::Point(0));
    EXPECT_EQ(e.Decoration(), c.decoration) << c.text << ": " << Show(e);
    if (c.expected.IsEmpty()) {
      EXPECT_TRUE(e.IsEmpty()) << c.text;
    } else {
      EXPECT_EQ(e.Hull(), c.expected) << c.text << ": " << Show(e);
    }
  }
  // Large sine arguments: the true sine, not the evaluator's 0 beyond 2^63.
  for (const char* text : {"sin(10^22)", "sin(2^70)", "cos(10^22)"}) {
    // Both arguments are exact doubles: 10^22 is 2^22 * 5^22, and 5^22 fits in 53 bits.
    // Neighbouring doubles near 1e22 are 2^21 apart, many periods of the sine, so a power off by
    // one double would lose the result entirely.
    const double x = std::string(text).find("2^70") != std::string::npos ? 0x1p70 : 1e22;
    const TBig exact = text[0] == 's' ? bigtest::sin(TBig(x)) : bigtest::cos(TBig(x));
    const TEnclosure e = Evaluate(text, TInterval::Point(0));
    EXPECT_TRUE(Encloses(e, exact)) << text << ": " << Show(e);
    EXPECT_LE(Ulps(e.Hull().Lo, e.Hull().Hi), 3) << text;
  }
  // 1.0000001^(10^10), formed from the whole exponent, not by 10^10
  // roundings.
  const TBig exact = bigtest::pow(TBig(1.0000001), TBig(1e10));
  // The value is close to e^1000, about 1e434 and beyond the double range, so the enclosure has to
  // reach up to infinity.
  EXPECT_TRUE(Encloses(Evaluate("1.0000001^(10^10)", TInterval::Point(0)), exact));
}

// ---- the evaluator's values lie in the enclosures

TEST(IntervalContainment, EvaluatorValuesAtPointsOfTheBoxLieInItsEnclosure) {
  // Where the evaluator and the real function agree: moderate exponentials
  // (its e^x rounds x log2 e to the extended type, an ulp off near 700) and
  // powers of at most 3 factors (its x^n rounds each of n - 1 products).
  const std::vector<std::string> texts = {
      "sin(x)",
      "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))",
      "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))",
      "exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)",
      "tan(x)",
      "1/(x-0.30303)",
      "(x^2-1)/(x-1)",
      "x*sin(1/x)",
      "sin(628*x)",
      "1/(1+10^6*(x-0.1234)^2)",
      "arcsin(x/4)+arccos(x/5)*arctan(x)",
      "sqrt(1-x^2)",
      "x^3-2^x+x^0.5",
      "fa(x+4)",
      "ln(x)*x^2.5",
  };
  // Several boxes sit on the trouble spots of the expressions: 1 is where (x^2-1)/(x-1) becomes
  // 0/0, 0.1234 is the narrow peak, [1.5, 1.6] holds the pole of the tangent at pi/2, 0.30303 is
  // the pole of its quotient, and 4 and -4 are the ends of sqrt(16-x*x).
  std::vector<TInterval> boxes = {{-4, 4},       {-1, 1},    {0.99, 1.01}, {0.123, 0.124},
                                  {-0.01, 0.01}, {1.5, 1.6}, {2, 2.1},     {0.30302, 0.30304},
                                  {-4, -3.9},    {3.99, 4},  {-1.2, -0.8}};
  // And boxes of every width from 1e-12 to 8 anywhere in [-5, 5], the same
  // ones on every run.
  std::mt19937_64 random(37);
  // Only the centre is limited to [-5, 5]: a box 8 wide around 5 runs from 1 to 9.
  std::uniform_real_distribution<double> centre(-5, 5);
  // The exponent is drawn evenly, not the width, so tiny boxes come up as often as wide ones. A
  // draw of -6 gives a width of 1e-6.
  std::uniform_real_distribution<double> decades(-12, std::log10(8.0));
  for (int i = 0; i < 100; ++i) {
    const double c = centre(random);
    const double width = std::pow(10.0, decades(random));
    boxes.push_back({c - width / 2, c + width / 2});
  }
  enginetest::Variables vars;
  for (const std::string& text : texts) {
    // Both evaluators run this same compiled program, so a difference between them cannot come
    // from parsing.
    const TPostfixProgram program = Compile(text);
    for (const TInterval& box : boxes) {
      TIntervalVariables variables;
      variables.X = box;
      const TEnclosure e = EvaluateInterval(program, variables);
      bool someValue = false;
      bool someRefusal = false;
      for (int i = 0; i <= 200; ++i) {
        // The last point is taken from box.Hi directly. Computing it as Lo + (Hi - Lo) can round
        // to a neighbour outside the box, where the enclosure promises nothing.
        vars.X = i == 200 ? box.Hi : box.Lo + (box.Hi - box.Lo) * i / 200;
        // Fresh for each point, since an empty text afterwards is what marks the value as usable.
        std::string error;
        const double value = EvaluatePostfix(program, error, vars.Pointers());
        if (!error.empty()) {
          // Refusals at the real function's own domain edges; the others
          // (the 1e-15 thresholds) are rules of sampling.
          someRefusal |= error == msgNegativeRoot || error == msgBadArcSin ||
                         error == msgBadArcCos || error == msgBadFactorial;
          continue;
        }
        someValue = true;
        EXPECT_TRUE(e.Contains(value)) << text << " at " << enginetest::Exact(vars.X) << " = "
                                       << enginetest::Exact(value) << ", enclosure " << Show(e);
      }
      if (someValue) {
        // One value in the box shows that the function is defined somewhere in it.
        EXPECT_NE(e.Decoration(), TDecoration::Nowhere) << text;
      }
      if (someRefusal) {
        // A refusal at a domain edge shows that part of the box lies outside the domain, so
        // neither Defined nor Continuous may be claimed. sqrt(1-x^2) over [0.99, 1.01] gives 0.141
        // at the left end and a refusal at the right, which together leave only Partial.
        EXPECT_LE(e.Decoration(), TDecoration::Partial) << text;
      }
    }
  }
}

// ---- programs and pieces

TEST(IntervalProgram, ChecksOperandsAndKnownKinds) {
  EXPECT_EQ(CheckIntervalProgram(Compile("sin(x)+2")), TIntervalProgram::Ready);
  // These texts still compile but have missing or left-over operands. Evaluation must then fall
  // back to the whole line with Partial, an answer that promises nothing about the value.
  for (const char* text : {"2x", "x+", "+", "sin()"}) {
    EXPECT_EQ(CheckIntervalProgram(Compile(text)), TIntervalProgram::Malformed) << text;
    const TEnclosure e = Evaluate(text, {0, 1});
    EXPECT_EQ(e.Hull(), TInterval::Entire()) << text;
    EXPECT_EQ(e.Decoration(), TDecoration::Partial) << text;
  }
  TPostfixProgram unknown = Compile("x");
  // Puts in a kind that no operation has. The checker must tell this apart from wrong operand
  // counts, and evaluation again answers with the whole line.
  unknown[1] = {0x01, 0.0};
  EXPECT_EQ(CheckIntervalProgram(unknown), TIntervalProgram::Unsupported);
  EXPECT_EQ(EvaluateInterval(unknown, {}).Hull(), TInterval::Entire());
  // A variable given the empty interval: the function is defined nowhere.
  EXPECT_TRUE(Evaluate("x+1", TInterval::Empty()).IsEmpty());
}

TEST(IntervalPieces, JoinKeepsDisjointPiecesInOrderAndAtMostFour) {
  TEnclosure e;
  e.Join({5, 6});
  e.Join({1, 2});
  e.Join({2, 3});  // touches [1, 2]
  // [2, 3] shares only the point 2 with [1, 2], which is enough to merge them. The pieces are
  // sorted although [5, 6] was joined first.
  EXPECT_EQ(e.Pieces(), 2);
  EXPECT_EQ(e.Piece(0), (TInterval{1, 3}));
  e.Join({10, 11});
  e.Join({20, 21});
  e.Join({6.5, 7});  // a fifth piece: the narrowest gap, 6 to 6.5, closes
  ASSERT_EQ(e.Pieces(), 4);
  // With [6.5, 7] the gaps are 2, 0.5, 3 and 9, so the smallest is given up and the other three
  // stay open.
  EXPECT_EQ(e.Piece(1), (TInterval{5, 7}));
  EXPECT_EQ(e.Hull(), (TInterval{1, 21}));
  // The hull covers 4, but the gap from 3 to 5 is still open, so Contains has to look at the
  // pieces.
  EXPECT_FALSE(e.Contains(4));
  // No joined interval held 6.2. Closing a gap may add points to an enclosure but never drops one.
  EXPECT_TRUE(e.Contains(6.2));
}

}  // namespace
