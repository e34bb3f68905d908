// The interval evaluation of the standard notation's items against values
// computed independently at 256 bits (MPFR): the functions at hard
// arguments, the turns of Gamma, and each item's enclosure over intervals
// and its decoration at every decoration of its operands.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "BigReal.h"
#include "EngineTestSupport.h"
#include "Interval.h"
#include "IntervalOperations.h"
#include "IntervalTestSupport.h"
#include "Standard.h"

namespace {

using bigtest::TBig;
using interval::TFunction;
using intervaltest::Encloses;
using intervaltest::ExactValue;
using intervaltest::Show;
using intervaltest::Ulps;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kMax = std::numeric_limits<double>::max();
constexpr TDecoration C = TDecoration::Continuous;
constexpr TDecoration D = TDecoration::Defined;
constexpr TDecoration P = TDecoration::Partial;
constexpr TDecoration N = TDecoration::Nowhere;

TPostfixProgram Standard(const std::string& text, const std::vector<std::string>& definitions = {},
                         int derivative = 0) {
  TStandardOptions options;
  options.Derivative = derivative;
  const TStandardProgram compiled = CompileStandard(text, definitions, options);
  EXPECT_FALSE(compiled.Error) << text << ": " << EnglishText(compiled.Error);
  return compiled.Program;
}

TEnclosure Over(const TPostfixProgram& program, TInterval x) {
  TIntervalVariables variables;
  variables.X = x;
  return EvaluateInterval(program, variables);
}

TBig Gamma(const TBig& x) { return TBig::Unary<mpfr_gamma>(x); }
TBig Digamma(const TBig& x) { return TBig::Unary<mpfr_digamma>(x); }

// The zero of the digamma function between the poles left and right (or 1
// and 2 for x > 0), where |Gamma| is least: bisected at 256 bits.
TBig GammaTurnAt(const TBig& left, const TBig& right) {
  TBig lo = left, hi = right;
  for (int i = 0; i < 240; ++i) {
    const TBig middle = (lo + hi) / TBig(2);
    (Digamma(middle) <= TBig(0) ? lo : hi) = middle;
  }
  return lo;
}

// ---- the functions at a point

TEST(IntervalStandardPointValue, EnclosesEachFunctionAtHardArguments) {
  struct TCase {
    TFunction f;
    std::vector<double> arguments;
  };
  const double tiny = std::numeric_limits<double>::denorm_min();
  const std::vector<TCase> cases = {
      // Exact at the powers of the base, near 1, at the ends of the range.
      {TFunction::Log10,
       {1000, 1e22, 1e23, 0.1, 1 + 0x1p-52, 1 - 0x1p-53, tiny, 1e-310, kMax, 2, 9.999999999999999}},
      {TFunction::Log2, {8, 0x1p-1074, 0x1p1023, 3, 1 - 0x1p-53, 1 + 0x1p-52, kMax, 0.1}},
      {TFunction::Cbrt, {8, -27, 1e-310, -tiny, 3, kMax, 0.001, 1 + 0x1p-52}},
      // Near 0, where the naive formulas cancel; near overflow.
      {TFunction::Sinh, {1e-300, 0x1p-30, -0.5, 0.5, 710.4, 711, -20, 40}},
      {TFunction::Cosh, {1e-8, 710.4, 711, -3, 0x1p-30}},
      {TFunction::Tanh, {1e-300, 20, 19.061547465398498, -0.5, 0x1p-27, 1e6}},
      {TFunction::ArSinh, {1e-300, 1e300, -3, 0x1p-30, kMax}},
      {TFunction::ArCosh, {1, 1 + 0x1p-52, 1e300, 2, kMax}},
      {TFunction::ArTanh, {1 - 0x1p-53, -0.5, 1e-300, 0x1p-30, -1 + 0x1p-53}},
      // Near the poles, the least value, the overflow, whole numbers.
      {TFunction::Gamma,
       {0.5, 1.4616321449683622, 1.4616321449683625, 171.6, 171.7, 172, 1e-320, 1e-10, -0.5, -1.5,
        -170.5, -2.5, 5, 24, -1 + 0x1p-52, -0x1p-60, -2 - 0x1p-51, -100.25}},
  };
  for (const TCase& c : cases) {
    for (double x : c.arguments) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.f)) + " at " + enginetest::Exact(x));
      const TBig exact = ExactValue(c.f, x);
      const std::vector<std::pair<const char*, TInterval>> paths = {
          {"point", interval::PointValue(c.f, x)}, {"library", interval::LibraryValue(c.f, x)}};
      for (const auto& [path, value] : paths) {
        EXPECT_TRUE(Encloses(value, exact))
            << path << ": [" << enginetest::Exact(value.Lo) << ", " << enginetest::Exact(value.Hi)
            << "] for " << exact.Text();
        if (std::isfinite(value.Hi) && value.Hi != kMax && std::isfinite(value.Lo)) {
          // The library rounds correctly, both ways; log10 and log2 from ln
          // and a constant take a few doubles more.
          EXPECT_LE(Ulps(value.Lo, value.Hi), path[0] == 'l' ? 1 : 4) << path;
        }
      }
    }
  }
  // Values that are doubles come out exactly.
  struct TExact {
    TFunction f;
    double x, value;
  };
  for (const TExact& e : std::vector<TExact>{{TFunction::Log10, 1000, 3},
                                             {TFunction::Log10, 1e22, 22},
                                             {TFunction::Log2, 0x1p-1074, -1074},
                                             {TFunction::Cbrt, -27, -3},
                                             {TFunction::Cosh, 0, 1},
                                             {TFunction::ArCosh, 1, 0},
                                             {TFunction::Gamma, 5, 24}}) {
    EXPECT_EQ(interval::PointValue(e.f, e.x), TInterval::Point(e.value)) << e.x;
  }
}

TEST(IntervalStandardPointValue, AngleAndRootsAtHardArguments) {
  const TBig pi = bigtest::Pi();
  struct TAngle {
    double y, x;
    TBig exact;
  };
  const std::vector<TAngle> angles = {
      {1e-300, -1, TBig::Binary<mpfr_atan2>(TBig(1e-300), TBig(-1))},
      {-1e-300, -1, TBig::Binary<mpfr_atan2>(TBig(-1e-300), TBig(-1))},
      {0.0, -1, pi},
      {1, 0.0, pi / TBig(2)},
      {-kMax, 1e-300, -pi / TBig(2)},
      {kInf, -kInf, TBig(3) * pi / TBig(4)},
      {3, 4, TBig::Binary<mpfr_atan2>(TBig(3), TBig(4))},
      {-3, -4, TBig::Binary<mpfr_atan2>(TBig(-3), TBig(-4))},
      {1e300, -1e-300, TBig::Binary<mpfr_atan2>(TBig(1e300), TBig(-1e-300))},
      {0.1, -0.7, TBig::Binary<mpfr_atan2>(TBig(0.1), TBig(-0.7))},
      {-1e-200, 1e100, TBig::Binary<mpfr_atan2>(TBig(-1e-200), TBig(1e100))},
  };
  for (const TAngle& a : angles) {
    const TInterval value = interval::Atan2Value(a.y, a.x);
    EXPECT_TRUE(Encloses(value, a.exact)) << a.y << ", " << a.x;
    EXPECT_LE(Ulps(value.Lo, value.Hi), 4);
  }
  struct TRoot {
    double n, x;
  };
  const std::vector<TRoot> roots = {{5, -32},    {4, 16},     {7, 1e-300},      {2, 2},
                                    {3, -1e300}, {0x1p40, 3}, {0x1p40, 1e-300}, {1e15 + 1, -7}};
  for (const TRoot& r : roots) {
    const TBig magnitude = bigtest::exp(bigtest::log(TBig(std::fabs(r.x))) / TBig(r.n));
    const TBig exact = r.x < 0 ? -magnitude : magnitude;
    const TInterval value = interval::RootValue(r.n, r.x);
    EXPECT_TRUE(Encloses(value, exact)) << r.n << ", " << r.x;
    EXPECT_LE(Ulps(value.Lo, value.Hi), 2) << r.n << ", " << r.x;
  }
  EXPECT_EQ(interval::RootValue(5, -32), TInterval::Point(-2));
  EXPECT_EQ(interval::RootValue(4, 16), TInterval::Point(2));
}

TEST(IntervalStandardPointValue, GammaTurnsBracketTheLeastValueOfEachPiece) {
  for (int piece : {-1, 0, 1, 2, 7, 60, 170}) {
    SCOPED_TRACE(piece);
    interval::TGammaTurn turn;
    ASSERT_TRUE(interval::GammaTurn(piece, turn));
    EXPECT_EQ(turn.Right, NextUp(turn.Left));
    // digamma <= 0 at the left double and > 0 at the right one.
    EXPECT_LE(Digamma(TBig(turn.Left)), TBig(0));
    EXPECT_GT(Digamma(TBig(turn.Right)), TBig(0));
    const TBig left = piece < 0 ? TBig(1) : TBig(-piece - 1) + TBig(1e-30);
    const TBig right = piece < 0 ? TBig(2) : TBig(-piece) - TBig(1e-30);
    const TBig least = bigtest::fabs(Gamma(GammaTurnAt(left, right)));
    EXPECT_LE(TBig(turn.Least), least);
    EXPECT_GE(TBig(turn.Least), least * (TBig(1) - TBig(0x1p-50)));
  }
  interval::TGammaTurn turn;
  EXPECT_FALSE(interval::GammaTurn(171, turn));
}

// ---- enclosures over intervals

TEST(IntervalStandardRange, EachItemOverIntervalsEnclosesItsRangePieceByPiece) {
  const TBig pi = bigtest::Pi();
  const auto big = [](double v) { return TBig(v); };
  const auto f = [](TFunction function, double x) { return ExactValue(function, x); };
  const TBig gammaLeast = Gamma(GammaTurnAt(TBig(1), TBig(2)));
  const TBig gammaLeast1 = Gamma(GammaTurnAt(TBig(-2) + TBig(1e-30), TBig(-1) - TBig(1e-30)));
  const TBig gammaLeast2 =
      bigtest::fabs(Gamma(GammaTurnAt(TBig(-3) + TBig(1e-30), TBig(-2) - TBig(1e-30))));
  const auto angle = [](double y, double x) { return TBig::Binary<mpfr_atan2>(TBig(y), TBig(x)); };
  struct TCase {
    const char* text;  // in the standard notation
    TInterval x;
    std::vector<std::pair<TBig, TBig>> range;  // piece by piece, exactly
    TDecoration decoration;
  };
  const std::vector<TCase> cases = {
      {"log10(x)", {0.001, 1000}, {{f(TFunction::Log10, 0.001), big(3)}}, C},
      {"log10(x)", {0, 10}, {{big(-kInf), big(1)}}, P},
      {"log2(x)", {0.75, 8}, {{f(TFunction::Log2, 0.75), big(3)}}, C},
      {"log2(x)", {-1, 0}, {}, N},
      {"cbrt(x)", {-27, 1e-310}, {{big(-3), f(TFunction::Cbrt, 1e-310)}}, C},
      {"sinh(x)", {-1e-300, 710.5}, {{f(TFunction::Sinh, -1e-300), f(TFunction::Sinh, 710.5)}}, C},
      {"cosh(x)", {-2, 1}, {{big(1), f(TFunction::Cosh, 2)}}, C},
      {"tanh(x)", {-kInf, 20}, {{big(-1), f(TFunction::Tanh, 20)}}, C},
      {"asinh(x)", {-1e300, 1e-300}, {{f(TFunction::ArSinh, -1e300), big(1e-300)}}, C},
      {"acosh(x)", {0, 1 + 0x1p-52}, {{big(0), f(TFunction::ArCosh, 1 + 0x1p-52)}}, P},
      {"acosh(x)", {-2, 0.999}, {}, N},
      {"atanh(x)", {-1, 0.5}, {{big(-kInf), f(TFunction::ArTanh, 0.5)}}, P},
      {"atanh(x)", {1, 2}, {}, N},
      // Gamma: the least value inside, the sign changes between the
      // poles, a pole as an end and inside.
      {"gamma(x)", {1, 2}, {{gammaLeast, big(1)}}, C},
      {"gamma(x)", {0.5, 1.25}, {{f(TFunction::Gamma, 1.25), f(TFunction::Gamma, 0.5)}}, C},
      {"gamma(x)", {-1.5, -1.2}, {{f(TFunction::Gamma, -1.5), f(TFunction::Gamma, -1.2)}}, C},
      {"gamma(x)", {-1.9, -1.2}, {{gammaLeast1, f(TFunction::Gamma, -1.9)}}, C},
      {"gamma(x)",
       {-0.5, 0.5},
       {{big(-kInf), f(TFunction::Gamma, -0.5)}, {f(TFunction::Gamma, 0.5), big(kInf)}},
       P},
      {"gamma(x)",
       {-3.5, -2.5},
       {{big(-kInf), -gammaLeast2}, {f(TFunction::Gamma, -3.5), big(kInf)}},
       P},
      {"gamma(x)", {-2, -1}, {{gammaLeast1, big(kInf)}}, P},
      {"gamma(x)", {-2, -2}, {}, N},
      {"gamma(x)", {171, 172}, {{f(TFunction::Gamma, 171), big(kInf)}}, C},
      {"x!", {-0.5, 3}, {{gammaLeast, big(6)}}, C},
      // The jumps of the whole-number functions keep the values apart.
      {"floor(x)", {0.5, 2}, {{big(0), big(0)}, {big(1), big(1)}, {big(2), big(2)}}, D},
      {"floor(x)", {2, 2.5}, {{big(2), big(2)}}, C},
      {"floor(x)", {-0x1p60, 0x1p60}, {{big(-0x1p60), big(0x1p60)}}, D},
      {"ceil(x)", {2, 2.5}, {{big(2), big(2)}, {big(3), big(3)}}, D},
      {"round(x)", {-2.5, -1.5}, {{big(-3), big(-3)}, {big(-2), big(-2)}}, D},
      {"round(x)", {0.5, 1.4999}, {{big(1), big(1)}}, C},
      {"frac(x)", {0.75, 1.25}, {{big(0), big(0.25)}, {big(0.75), big(1)}}, D},
      {"frac(x)", {-1.25, -0.75}, {{big(-1), big(-0.75)}, {big(-0.25), big(0)}}, D},
      {"frac(x)", {-0.5, 0.5}, {{big(-0.5), big(0.5)}}, C},
      {"frac(x)", {1, 1.5}, {{big(0), big(0.5)}}, C},
      {"sign(x)", {-1, 0}, {{big(-1), big(-1)}, {big(0), big(0)}}, D},
      {"sign(x)", {0x1p-1074, 3}, {{big(1), big(1)}}, C},
      // atan2(y, x): across the negative x half-axis the angle jumps from
      // -pi to pi, and it takes pi on it.
      {"atan2(x, -1)", {-1, 1}, {{-pi, angle(-1, -1)}, {angle(1, -1), pi}}, D},
      {"atan2(x, -1)", {0, 1}, {{angle(1, -1), pi}}, C},
      {"atan2(x, -1)", {-1e-300, 0}, {{-pi, angle(-1e-300, -1)}, {pi, pi}}, D},
      {"atan2(1, x)", {-1, 1}, {{angle(1, 1), angle(1, -1)}}, C},
      {"atan2(x, 0)", {-1, 1}, {{-pi / TBig(2), -pi / TBig(2)}, {pi / TBig(2), pi / TBig(2)}}, P},
      {"atan2(x, 0)", {0, 0}, {}, N},
      {"root(3, x)", {-8, 27}, {{big(-2), big(3)}}, C},
      {"root(4, x)", {-16, 16}, {{big(0), big(2)}}, P},
      {"root(4, x)", {-16, -1}, {}, N},
      {"root(x, 64)", {2, 3}, {{big(4), big(4)}, {big(8), big(8)}}, P},
      {"root(x, 64)", {2.2, 2.8}, {}, N},
      {"mod(x, 1.5)", {1, 2}, {{big(0), big(0.5)}, {big(1), big(1.5)}}, D},
      {"mod(x, -2)", {0.5, 1}, {{big(-1.5), big(-1)}}, C},
      {"mod(-1e-20, x)", {1, 1}, {{TBig(1) - TBig(1e-20), TBig(1) - TBig(1e-20)}}, C},
      {"mod(1, x)", {0, 0}, {}, N},
      {"min(x, 2)", {1, 3}, {{big(1), big(2)}}, C},
      {"max(x, 2)", {1, 3}, {{big(2), big(3)}}, C},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " over [" + enginetest::Exact(c.x.Lo) + ", " +
                 enginetest::Exact(c.x.Hi) + "]");
    const TEnclosure e = Over(Standard(c.text), c.x);
    EXPECT_EQ(e.Decoration(), c.decoration) << Show(e);
    ASSERT_EQ(e.Pieces(), static_cast<int>(c.range.size())) << Show(e);
    for (std::size_t i = 0; i < c.range.size(); ++i) {
      const TInterval piece = e.Piece(static_cast<int>(i));
      const auto& [lo, hi] = c.range[i];
      EXPECT_TRUE(Encloses(piece, lo) && Encloses(piece, hi)) << Show(e);
      // No more than a few doubles beyond the exact range.
      if (std::isfinite(piece.Lo)) {
        EXPECT_LE(Ulps(piece.Lo, lo.ToDouble(MPFR_RNDD)), 4);
      }
      if (std::isfinite(piece.Hi)) {
        EXPECT_LE(Ulps(hi.ToDouble(MPFR_RNDU), piece.Hi), 4);
      }
    }
  }
}

TEST(IntervalStandardRange, GammaBeyondTheTurnsItKnowsStaysBelowTheLeastDouble) {
  const TPostfixProgram gamma = Standard("gamma(x)");
  // Between the poles, the values are of the order of 2^-1100 and less.
  for (const TInterval box : {TInterval{-171.75, -171.25}, TInterval{-1000.5, -1000.5},
                              TInterval{-1e6 - 0.9, -1e6 - 0.1}}) {
    const TEnclosure e = Over(gamma, box);
    EXPECT_EQ(e.Decoration(), C);
    EXPECT_LE(std::fabs(e.Hull().Lo), 0x1p-1020) << Show(e);
    EXPECT_LE(std::fabs(e.Hull().Hi), 0x1p-1020) << Show(e);
    for (double x : {box.Lo, box.Lo / 2 + box.Hi / 2, box.Hi}) {
      EXPECT_TRUE(Encloses(e, Gamma(TBig(x)))) << x << ": " << Show(e);
    }
  }
  // Up to a pole, unbounded on its side.
  const TEnclosure e = Over(gamma, {-172, -171.5});
  EXPECT_EQ(e.Decoration(), P);
  EXPECT_EQ(e.Hull().Hi, kInf);
  // Beyond 2^52 every double is whole, but the reals between them are not.
  EXPECT_EQ(Over(gamma, {-0x1p60, -0x1p60}).Decoration(), N);
  EXPECT_EQ(Over(gamma, {-0x1p60, -0x1p59}).Hull(), TInterval::Entire());
}

// ---- each item's domain and jumps at every decoration of its operands

TEST(IntervalStandardDecoration, EachItemAtEveryOperandDecoration) {
  struct TCase {
    const char* name;
    std::uint8_t kind;
    TInterval a, b;   // b only for the operators
    TDecoration own;  // the item's on these operands
  };
  const TInterval none = TInterval::Point(0);
  const std::vector<TCase> cases = {
      {"log10", fnLog10, {1, 2}, none, C},
      {"log10 from 0", fnLog10, {0, 2}, none, P},
      {"log10 of negatives", fnLog10, {-2, 0}, none, N},
      {"log2 below the threshold of sampling", fnLog2, {1e-20, 1e-18}, none, C},
      {"cbrt", fnCbrt, {-kInf, kInf}, none, C},
      {"sinh", fnSinh, {-1000, 1000}, none, C},
      {"cosh", fnCosh, {-3, 2}, none, C},
      {"tanh", fnTanh, {-kInf, 1}, none, C},
      {"asinh", fnArSinh, {-1, 1}, none, C},
      {"acosh", fnArCosh, {1, 3}, none, C},
      {"acosh below 1", fnArCosh, {0, 3}, none, P},
      {"acosh of nothing", fnArCosh, {0, 0.5}, none, N},
      {"atanh", fnArTanh, {-0.5, 0.5}, none, C},
      {"atanh to 1", fnArTanh, {0, 1}, none, P},
      {"atanh at -1", fnArTanh, {-1, -1}, none, N},
      {"gamma", fnGamma, {0.1, 5}, none, C},
      {"gamma over a pole", fnGamma, {-1.5, -0.5}, none, P},
      {"gamma at a pole", fnGamma, {-3, -3}, none, N},
      {"floor", fnFloor, {1, 1.5}, none, C},
      {"floor over a jump", fnFloor, {0.5, 1}, none, D},
      {"ceil", fnCeil, {0.5, 1}, none, C},
      {"ceil over a jump", fnCeil, {1, 1.5}, none, D},
      {"round", fnRound, {-1.4, -0.6}, none, C},
      {"round over a jump", fnRound, {-2.5, -2.4}, none, D},
      {"frac through 0", fnFrac, {-0.5, 0.5}, none, C},
      {"frac up to a whole number below 0", fnFrac, {-2.5, -2}, none, C},
      {"frac over a jump below 0", fnFrac, {-2, -1.5}, none, D},
      {"sign", fnSign, {1, 2}, none, C},
      {"sign over 0", fnSign, {0, 2}, none, D},
      {"atan2", opAtan2, {1, 2}, {-1, 1}, C},
      {"atan2 across the cut", opAtan2, {-1, 1}, {-2, -1}, D},
      {"atan2 on the cut from above", opAtan2, {0, 1}, {-2, -1}, C},
      {"atan2 around the origin", opAtan2, {-1, 1}, {-1, 1}, P},
      {"atan2 at the origin", opAtan2, {0, 0}, {0, 0}, N},
      {"root", opRoot, {3, 3}, {-8, 8}, C},
      {"root of an even degree from below 0", opRoot, {2, 2}, {-1, 4}, P},
      {"root of an even degree of negatives", opRoot, {4, 4}, {-3, -1}, N},
      {"root of degree 0", opRoot, {0, 0}, {1, 2}, N},
      {"root of several degrees", opRoot, {2, 3}, {1, 2}, P},
      {"mod", opMod, {0.5, 1}, {2, 2}, C},
      {"mod over a jump", opMod, {1.5, 2.5}, {2, 2}, D},
      {"mod by 0", opMod, {1, 2}, {0, 0}, N},
      {"mod by values around 0", opMod, {1, 2}, {-1, 1}, P},
      {"min", opMin, {1, 2}, {0, 3}, C},
      {"max", opMax, {-kInf, 2}, {0, 3}, C},
      {"<", opLess, {1, 2}, {3, 4}, C},
      {"< undecided", opLess, {1, 3}, {2, 4}, D},
      {"<=", opLessEqual, {1, 2}, {2, 4}, C},
      {"<= undecided", opLessEqual, {1, 2.5}, {2, 4}, D},
      {">", opGreater, {1, 2}, {2, 4}, C},
      {"> undecided", opGreater, {1, 3}, {2, 4}, D},
      {">=", opGreaterEqual, {2, 3}, {1, 2}, C},
      {">= undecided", opGreaterEqual, {1, 3}, {2, 4}, D},
      {"=", opEqual, {2, 2}, {2, 2}, C},
      {"= apart", opEqual, {1, 2}, {3, 4}, C},
      {"= undecided", opEqual, {1, 3}, {2, 2}, D},
      {"!=", opNotEqual, {1, 2}, {3, 4}, C},
      {"!= undecided", opNotEqual, {2, 2}, {1, 3}, D},
      {"then", opThen, {1, 2}, {3, 4}, C},
  };
  std::vector<std::uint8_t> covered;
  for (const TCase& c : cases) {
    const interval::TIntervalOperation* operation = interval::IntervalOperationOf(c.kind);
    ASSERT_NE(operation, nullptr) << c.name;
    covered.push_back(c.kind);
    for (TDecoration given : {C, D, P, N}) {
      for (int side = 0; side < (operation->Binary != nullptr ? 2 : 1); ++side) {
        SCOPED_TRACE(std::string(c.name) + ", operand " + std::to_string(side) + " decorated " +
                     std::to_string(static_cast<int>(given)));
        const auto operand = [given](TInterval piece, bool decorated) {
          if (!decorated) return TEnclosure(piece, C);
          return given == N ? TEnclosure() : TEnclosure(piece, given);
        };
        const TEnclosure a = operand(c.a, side == 0);
        const TEnclosure b = operand(c.b, side == 1);
        const TEnclosure result =
            operation->Binary != nullptr ? operation->Binary(a, b) : operation->Unary(a);
        TDecoration expected = std::min(given, c.own);
        // then's first operand only lends its domain: a jump of it does
        // not reach the result.
        if (c.kind == opThen && side == 0 && given == D) expected = c.own;
        EXPECT_EQ(result.Decoration(), expected) << Show(result);
        EXPECT_EQ(result.IsEmpty(), expected == N);
      }
    }
  }
  for (const interval::TIntervalOperation& operation : interval::kStandardIntervalOperations) {
    EXPECT_NE(std::find(covered.begin(), covered.end(), operation.Kind), covered.end())
        << operation.Name;
  }
}

}  // namespace
