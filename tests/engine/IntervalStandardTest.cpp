// The interval evaluation of the standard notation's items against values
// computed independently at 256 bits (MPFR): the functions at hard
// arguments, the turns of Gamma, each item's enclosure over intervals and
// its decoration at every decoration of its operands, the evaluator's own
// values inside the enclosures of whole programs written in the standard
// notation, and the walk of their jumps and slots.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BigReal.h"
#include "EngineTestSupport.h"
#include "Fault.h"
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
// The tests treat these as an ordered scale, N below P below D below C: std::min of two gives the
// weaker claim, and EXPECT_LE(..., P) accepts P or N. C is relative to the box, so floor over [2,
// 2.5] is C although floor jumps at 2 when approached from the left, outside the box.
constexpr TDecoration C = TDecoration::Continuous;
constexpr TDecoration D = TDecoration::Defined;
constexpr TDecoration P = TDecoration::Partial;
constexpr TDecoration N = TDecoration::Nowhere;

// A compile error is recorded as a non-fatal failure, so the caller goes on with whatever program
// came back; look for this message first when later checks of the same text fail too.
TPostfixProgram Standard(const std::string& text, const std::vector<std::string>& definitions = {},
                         int derivative = 0) {
  TStandardOptions options;
  options.Derivative = derivative;
  const TStandardProgram compiled = CompileStandard(text, definitions, options);
  EXPECT_FALSE(compiled.Error) << text << ": " << EnglishText(compiled.Error);
  return compiled.Program;
}

// Sets x alone. The other variables keep what TIntervalVariables starts with, so a program passed
// here should depend on x and constants only.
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
  // Digamma rises from minus to plus infinity between neighbouring poles, so its sign tells which
  // half holds the zero: lo keeps a value at or below 0, hi one above. For x > 0 the ends 1 and 2
  // give about -0.58 and 0.42. The loop evaluates the middles, not the ends themselves.
  TBig lo = left, hi = right;
  // Each step halves a bracket of length about 1, so 240 steps leave about 2^-240, far finer than
  // the spacing of doubles there.
  for (int i = 0; i < 240; ++i) {
    const TBig middle = (lo + hi) / TBig(2);
    (Digamma(middle) <= TBig(0) ? lo : hi) = middle;
  }
  // Gamma is flat at its turn, so taking lo instead of the true zero changes the value only by the
  // square of that tiny distance, up to a factor.
  return lo;
}

// ---- the functions at a point

TEST(IntervalStandardPointValue, EnclosesEachFunctionAtHardArguments) {
  struct TCase {
    TFunction f;
    std::vector<double> arguments;
  };
  const double tiny = std::numeric_limits<double>::denorm_min();
  // Some arguments sit on either side of a critical point: 1.4616321449683622 and
  // 1.4616321449683625 lie around the turn of Gamma, and cosh is finite at 710.4 but beyond the
  // doubles at 711.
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
      // Both ways to the value are held to the same exact number. The label does more than name
      // the path in a message: its first letter selects the width allowed below, so renaming it
      // changes the check.
      const std::vector<std::pair<const char*, TInterval>> paths = {
          {"point", interval::PointValue(c.f, x)}, {"library", interval::LibraryValue(c.f, x)}};
      for (const auto& [path, value] : paths) {
        EXPECT_TRUE(Encloses(value, exact))
            << path << ": [" << enginetest::Exact(value.Lo) << ", " << enginetest::Exact(value.Hi)
            << "] for " << exact.Text();
        // At an overflowing argument such as sinh(711) the exact value exceeds kMax and the
        // enclosure has to reach infinity. Counting doubles up to such an end says nothing about
        // tightness, so the width is checked on the other enclosures alone.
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
    // Equality with a point demands Lo == Hi == value. An enclosure of 24 that reached one double
    // to either side would satisfy the checks above and fail here.
    EXPECT_EQ(interval::PointValue(e.f, e.x), TInterval::Point(e.value)) << e.x;
  }
}

TEST(IntervalStandardPointValue, AngleAndRootsAtHardArguments) {
  const TBig pi = bigtest::Pi();
  struct TAngle {
    double y, x;
    TBig exact;
  };
  // Many rows sit at the edges of the quadrants: y = 0 with x < 0 gives pi, a tiny y beside a
  // negative x tells by its sign which side of the cut is meant, and two infinite arguments give
  // the diagonal, 3 pi / 4, as the C library's atan2 does.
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
  // Negative radicands stand with odd degrees alone: 5, 3 and 1e15 + 1, which a double still holds
  // exactly. The huge degrees bring the root close to 1 or -1: for degree 2^40 and radicand 3 the
  // logarithm of the root is only about 1e-12.
  const std::vector<TRoot> roots = {{5, -32},    {4, 16},     {7, 1e-300},      {2, 2},
                                    {3, -1e300}, {0x1p40, 3}, {0x1p40, 1e-300}, {1e15 + 1, -7}};
  for (const TRoot& r : roots) {
    // The logarithm needs a positive argument, so the reference takes the root of |x| and puts the
    // sign back afterwards, which is the real root as long as n is odd.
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
  // Piece -1 is the branch x > 0, and piece k >= 0 is the stretch between the poles -k - 1 and -k,
  // so 2 means (-3, -2).
  for (int piece : {-1, 0, 1, 2, 7, 60, 170}) {
    SCOPED_TRACE(piece);
    interval::TGammaTurn turn;
    ASSERT_TRUE(interval::GammaTurn(piece, turn));
    // Neighbouring doubles leave no double between them, so within the piece |Gamma| falls on the
    // doubles up to Left and rises from Right on.
    EXPECT_EQ(turn.Right, NextUp(turn.Left));
    // digamma <= 0 at the left double and > 0 at the right one.
    EXPECT_LE(Digamma(TBig(turn.Left)), TBig(0));
    EXPECT_GT(Digamma(TBig(turn.Right)), TBig(0));
    const TBig left = piece < 0 ? TBig(1) : TBig(-piece - 1) + TBig(1e-30);
    const TBig right = piece < 0 ? TBig(2) : TBig(-piece) - TBig(1e-30);
    // Gamma is negative on every other piece below 0, so the turn is compared by magnitude.
    const TBig least = bigtest::fabs(Gamma(GammaTurnAt(left, right)));
    // Least has to be a lower bound, or an enclosure built on it could miss the true extreme. The
    // next check keeps it within a relative 2^-50 of that extreme, so it is not merely a small
    // number.
    EXPECT_LE(TBig(turn.Least), least);
    EXPECT_GE(TBig(turn.Least), least * (TBig(1) - TBig(0x1p-50)));
  }
  // Piece 170 is accepted above and 171 refused, so a caller must look at the result before it
  // reads turn.
  interval::TGammaTurn turn;
  EXPECT_FALSE(interval::GammaTurn(171, turn));
}

// ---- enclosures over intervals

TEST(IntervalStandardRange, EachItemOverIntervalsEnclosesItsRangePieceByPiece) {
  const TBig pi = bigtest::Pi();
  const auto big = [](double v) { return TBig(v); };
  const auto f = [](TFunction function, double x) { return ExactValue(function, x); };
  // The turns used in the table lie on (1, 2), on (-2, -1), where Gamma is positive, and on (-3,
  // -2), where it is negative. The third is therefore taken by magnitude and written with a minus
  // sign below.
  const TBig gammaLeast = Gamma(GammaTurnAt(TBig(1), TBig(2)));
  const TBig gammaLeast1 = Gamma(GammaTurnAt(TBig(-2) + TBig(1e-30), TBig(-1) - TBig(1e-30)));
  const TBig gammaLeast2 =
      bigtest::fabs(Gamma(GammaTurnAt(TBig(-3) + TBig(1e-30), TBig(-2) - TBig(1e-30))));
  const auto angle = [](double y, double x) { return TBig::Binary<mpfr_atan2>(TBig(y), TBig(x)); };
  struct TCase {
    const char* text;  // in the standard notation
    TInterval x;
    // An empty list stands for a box on which the item has no value and goes with N. Otherwise
    // each pair is a closed piece, so an end may be a limit that is not reached: frac over [0.75,
    // 1.25] lists [0.75, 1] although frac stays below 1.
    std::vector<std::pair<TBig, TBig>> range;  // piece by piece, exactly
    TDecoration decoration;
  };
  // Gamma over [-3.5, -2.5] splits at the pole -3: to its right Gamma is negative and climbs from
  // -infinity to its turn, to its left it is positive and rises from Gamma(-3.5) to infinity. mod
  // takes the sign of the divisor, so 0.5 to 1 modulo -2 gives -1.5 to -1. root(x, 64) over [2, 3]
  // has values at the whole degrees 2 and 3 alone, 8 and 4. floor over [-2^60, 2^60] has far too
  // many jumps to keep apart and is expected as one piece.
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
    // The loop below indexes the pieces by the expected count, so a different count has to end the
    // test here. The table lists the pieces in ascending order of their values, and they are
    // matched by position.
    ASSERT_EQ(e.Pieces(), static_cast<int>(c.range.size())) << Show(e);
    for (std::size_t i = 0; i < c.range.size(); ++i) {
      const TInterval piece = e.Piece(static_cast<int>(i));
      const auto& [lo, hi] = c.range[i];
      // A piece is a connected interval, so one that holds both exact ends holds everything
      // between them.
      EXPECT_TRUE(Encloses(piece, lo) && Encloses(piece, hi)) << Show(e);
      // No more than a few doubles beyond the exact range.
      if (std::isfinite(piece.Lo)) {
        // The exact end is rounded outward first, down here and up for the upper end, so the count
        // starts at the tightest end doubles allow and measures the excess alone. An infinite end
        // has no such distance and is skipped.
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
    // A bound on the magnitude leaves the sign open: an enclosure that reaches across 0 passes as
    // long as it stays tiny. The exact values sampled below must still lie inside it.
    EXPECT_LE(std::fabs(e.Hull().Lo), 0x1p-1020) << Show(e);
    EXPECT_LE(std::fabs(e.Hull().Hi), 0x1p-1020) << Show(e);
    for (double x : {box.Lo, box.Lo / 2 + box.Hi / 2, box.Hi}) {
      EXPECT_TRUE(Encloses(e, Gamma(TBig(x)))) << x << ": " << Show(e);
    }
  }
  // Up to a pole, unbounded on its side.
  const TEnclosure e = Over(gamma, {-172, -171.5});
  // The pole -172 is an end of the box, which makes the result partial. Gamma is positive between
  // -172 and -171 and grows without bound towards that pole, hence the infinite upper end.
  EXPECT_EQ(e.Decoration(), P);
  EXPECT_EQ(e.Hull().Hi, kInf);
  // Beyond 2^52 every double is whole, but the reals between them are not.
  EXPECT_EQ(Over(gamma, {-0x1p60, -0x1p60}).Decoration(), N);
  // The box spans many poles, with Gamma negative and positive in turn between them, so no finite
  // bound holds on either side.
  EXPECT_EQ(Over(gamma, {-0x1p60, -0x1p59}).Hull(), TInterval::Entire());
}

// ---- each item's domain and jumps at every decoration of its operands

TEST(IntervalStandardDecoration, EachItemAtEveryOperandDecoration) {
  struct TCase {
    const char* name;
    std::uint8_t kind;
    TInterval a, b;   // b only for the operators
    // The decoration earned on operands that are themselves C. What a weaker operand makes of it
    // is derived in the loop below, so the table needs one row per situation, not one per
    // decoration.
    TDecoration own;  // the item's on these operands
  };
  const TInterval none = TInterval::Point(0);
  // Which end touches a jump matters: frac over [-2.5, -2] runs from -0.5 up to 0 and is
  // continuous, while over [-2, -1.5] it is 0 at -2 and close to -1 just after it. A comparison is
  // C once it has one answer for every pair: no value of [1, 2] exceeds one of [2, 4], so > is C
  // although the boxes share 2.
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
      // A binary item runs twice for each decoration, with the weakened operand first on the left
      // and then on the right while the other stays C. A unary item has side 0 alone.
      for (int side = 0; side < (operation->Binary != nullptr ? 2 : 1); ++side) {
        SCOPED_TRACE(std::string(c.name) + ", operand " + std::to_string(side) + " decorated " +
                     std::to_string(static_cast<int>(given)));
        // An operand that is nowhere defined has no values, so N is passed as the empty enclosure
        // and the row's interval is dropped.
        const auto operand = [given](TInterval piece, bool decorated) {
          if (!decorated) return TEnclosure(piece, C);
          return given == N ? TEnclosure() : TEnclosure(piece, given);
        };
        const TEnclosure a = operand(c.a, side == 0);
        const TEnclosure b = operand(c.b, side == 1);
        const TEnclosure result =
            operation->Binary != nullptr ? operation->Binary(a, b) : operation->Unary(a);
        // The result can claim no more than the operand or the item does: a D operand of log10
        // over [0, 2], where the item itself is P, gives P.
        TDecoration expected = std::min(given, c.own);
        // then's first operand only lends its domain: a jump of it does
        // not reach the result.
        if (c.kind == opThen && side == 0 && given == D) expected = c.own;
        EXPECT_EQ(result.Decoration(), expected) << Show(result);
        // Emptiness and N have to coincide: values marked N, or no values under a better
        // decoration, would contradict each other.
        EXPECT_EQ(result.IsEmpty(), expected == N);
      }
    }
  }
  // Guards the table above: an item added to kStandardIntervalOperations without a row there fails
  // here with its name.
  for (const interval::TIntervalOperation& operation : interval::kStandardIntervalOperations) {
    EXPECT_NE(std::find(covered.begin(), covered.end(), operation.Kind), covered.end())
        << operation.Name;
  }
}

// ---- the evaluator's values lie in the enclosures

TEST(IntervalStandardContainment, EvaluatorValuesOfStandardProgramsLieInTheirEnclosures) {
  struct TProgram {
    std::string text;
    std::vector<std::string> definitions;
    // The order for the whole text, passed to the compiler as an option. A prime inside the text,
    // as in f'(x), differentiates a definition instead.
    int derivative = 0;
  };
  const std::vector<std::string> f = {"f(x) = sin(x) ln(x)"};
  const std::vector<std::string> cubic = {"f(x) = x^3 - 2x"};
  const std::vector<std::string> piecewise = {"p(x) = {x < 0: -x, x^2}"};
  const std::vector<std::string> shared = {"s(x) = sqrt(x^2 + 1)", "a = 2"};
  const std::vector<TProgram> programs = {
      {"log10 x + log2(x + 1)", {}},
      {"cbrt(x) - sinh(x) + cosh(x/2)", {}},
      {"tanh(3x) * asinh(x^2)", {}},
      {"acosh(x + 2) + atanh(x/5)", {}},
      {"gamma(x)", {}},
      {"x! / 2", {}},
      {"floor(x) + ceil(2x) - round(3x)", {}},
      {"frac(x) * sign(x - 1)", {}},
      {"atan2(x, -1) + atan2(1, x) + atan2(x, x^2 - 1)", {}},
      {"root(3, x) + root(4, x) + root(5, x - 1)", {}},
      {"mod(x, 1.5) + mod(3, x) + mod(x, -0.7)", {}},
      {"min(x, 1 - x) * max(sin x, cos x)", {}},
      {"{x < 0: -x, x^2}", {}},
      {"{x < -1: 1/x, x < 1: x, ln x}", {}},
      {"{0 < x < 1 or x > 2: sqrt x}", {}},
      {"{not x > 0: 0, sin(1/x)}", {}},
      {"{x = 0: 1, sin(x)/x}", {}},
      {"{floor(x) = 2: 5, x >= 3 and x < 3.5: -1, x}", {}},
      {"|x| + 2 floor(x)", {}},
      {"s(x) + s(x)^2 + a s(x - 1)", shared},
      {"p(x) - p(x - 1)", piecewise},
      {"f'(x)", f},
      {"f''(x)", cubic},
      {"p'(x)", piecewise},
      {"|x|", {}, 1},
      {"max(x, x^2)", {}, 1},
      {"floor(x) + sqrt(x)", {}, 1},
      {"e^(-x^2) sin(3x)", {}, 2},
  };
  // The fixed boxes include stretches around 0, 1 and -1, where several programs have a pole, a
  // jump or the end of their domain. The last one is a single point, so its 201 samples coincide.
  std::vector<TInterval> boxes = {{-4, 4},    {-1, 1},    {0.99, 1.01}, {-0.01, 0.01}, {2, 2.1},
                                  {-3, -2.5}, {1.5, 1.6}, {3.2, 3.4},   {-1.2, -0.8},  {0, 0}};
  // And boxes of every width from 1e-12 to 8 anywhere in [-5, 5], the same
  // ones on every run.
  std::mt19937_64 random(38);
  std::uniform_real_distribution<double> centre(-5, 5);
  // The exponent is drawn evenly, not the width, so boxes near 1e-12 come up as readily as those
  // near 1. log10(8) is about 0.903, which makes 8 the greatest width. The centre is what is drawn
  // from [-5, 5], so an end can reach up to 4 beyond.
  std::uniform_real_distribution<double> decades(-12, std::log10(8.0));
  for (int i = 0; i < 60; ++i) {
    const double c = centre(random);
    const double width = std::pow(10.0, decades(random));
    boxes.push_back({c - width / 2, c + width / 2});
  }
  enginetest::Variables vars;
  for (const TProgram& p : programs) {
    const TPostfixProgram program = Standard(p.text, p.definitions, p.derivative);
    // Needed for the containment check to mean anything: a malformed program is given the entire
    // line as its enclosure, which would contain every sampled value.
    ASSERT_EQ(CheckIntervalProgram(program), TIntervalProgram::Ready) << p.text;
    for (const TInterval& box : boxes) {
      const TEnclosure e = Over(program, box);
      bool someValue = false;
      bool noValue = false;
      for (int i = 0; i <= 200; ++i) {
        // The last sample takes box.Hi itself, because Lo + (Hi - Lo) may round to a double just
        // outside the box, where the enclosure promises nothing.
        vars.X = i == 200 ? box.Hi : box.Lo + (box.Hi - box.Lo) * i / 200;
        std::string error;
        double value = 0;
        try {
          value = EvaluatePostfix(program, error, vars.Pointers());
        } catch (const FloatingPointFault&) {
          continue;  // beyond the double range, where the enclosure is unbounded
        }
        // The other refusals include the rules of sampling (1e-15).
        if (!error.empty()) {
          // Of the refusals, msgNoValue alone is taken as evidence that the function is undefined
          // at this point. After any other message the point is left out, since the function may
          // still have a value there.
          noValue |= error == msgNoValue;
          continue;
        }
        someValue = true;
        EXPECT_TRUE(e.Contains(value)) << p.text << " at " << enginetest::Exact(vars.X) << " = "
                                       << enginetest::Exact(value) << ", enclosure " << Show(e);
      }
      // N claims that no point of the box has a value, so a single computed value refutes it.
      if (someValue) {
        EXPECT_NE(e.Decoration(), N) << p.text;
      }
      if (noValue) {
        // In the same way a single undefined point rules out C and D, which claim a value at every
        // point of the box.
        EXPECT_LE(e.Decoration(), P) << p.text << " over " << Show({box, C});
      }
    }
  }
}

// ---- jumps and slots

// The program of items, an end marker behind them.
TPostfixProgram Items(std::initializer_list<TPostfixItem> items) {
  // The list must be shorter than the fixed-size array, or no end marker is left behind it.
  TPostfixProgram program;
  program.fill({kindEnd, 0.0});
  std::size_t i = 0;
  for (const TPostfixItem& item : items) program[i++] = item;
  return program;
}

TPostfixItem Num(double v) { return {kindNumber, v}; }
// For a jump, value is the distance from the jump itself, so length 1 leads to the next item. For
// a store or a load it is the number of the slot.
TPostfixItem Op(std::uint8_t kind, double value = 0) { return {kind, value}; }
const TPostfixItem kX = {'X', 0.0};

// Searches the whole array, also behind an end marker. The tests use it to make sure that the
// compiler produced the items they are about; without them a test could pass and show nothing
// about jumps, slots or then.
bool HasKind(const TPostfixProgram& program, std::uint8_t kind) {
  return std::any_of(program.begin(), program.end(),
                     [kind](const TPostfixItem& item) { return item.Kind == kind; });
}

TEST(IntervalControl, APiecewiseDefinitionTakesTheBranchItsConditionDecides) {
  // sin x is stored once, compared, and loaded again in the pieces.
  const TPostfixProgram program = Standard("{sin x < 0: -sin x, (sin x)^2} + sin x");
  for (std::uint8_t kind : {kindJumpUnless, kindJump, kindStore, kindLoad}) {
    ASSERT_TRUE(HasKind(program, kind)) << static_cast<int>(kind);
  }
  const auto s = [](double x) { return bigtest::sin(TBig(x)); };
  struct TCase {
    TInterval x;
    TBig lo, hi;
    TDecoration decoration;
  };
  // On [4, 4.5] sin falls from about -0.757 to -0.978. The walk adds [0.757, 0.978] and [-0.978,
  // -0.757] without seeing that they cancel, so about [-0.221, 0.221] is expected, not 0. On [3,
  // 3.3] each branch runs over the whole box, not just where its condition holds: -sin x + sin x
  // then gives about [-0.299, 0.299], which covers the smaller range of the other branch.
  const std::vector<TCase> cases = {
      // sin < 0 throughout: -sin x + sin x, enclosed as the sum of two
      // ranges.
      {{4, 4.5}, s(4.5) - s(4), s(4) - s(4.5), C},
      // sin > 0 and rising: sin^2 + sin.
      {{1, 1.5}, s(1) * s(1) + s(1), s(1.5) * s(1.5) + s(1.5), C},
      // Both: the values of either branch joined, the jump between them
      // possible (there is none here, but no interval can show it).
      {{3, 3.3}, s(3.3) - s(3), s(3) - s(3.3), D},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.x.Lo);
    const TEnclosure e = Over(program, c.x);
    EXPECT_EQ(e.Decoration(), c.decoration) << Show(e);
    const TInterval hull = e.Hull();
    EXPECT_TRUE(Encloses(hull, c.lo) && Encloses(hull, c.hi)) << Show(e);
    EXPECT_LE(Ulps(hull.Lo, c.lo.ToDouble(MPFR_RNDD)), 8) << Show(e);
    EXPECT_LE(Ulps(c.hi.ToDouble(MPFR_RNDU), hull.Hi), 8) << Show(e);
  }
}

TEST(IntervalControl, PathsThatMeetKeepWhatTheyCarriedFromBeforeTheyParted) {
  // Both pieces load the sin x stored before the condition: whichever is
  // taken, the value is sin x, continuous.
  const TPostfixProgram same = Standard("{sin x < 0: sin x, sin x}");
  const TEnclosure e = Over(same, {3, 3.3});
  EXPECT_EQ(e.Decoration(), C) << Show(e);
  // The comparison is exact: where two paths bring the same stored value, joining them must not
  // widen it by a single double.
  EXPECT_EQ(e.Hull(), Over(Standard("sin x"), {3, 3.3}).Hull());
  // Computed again in each piece, the same values may be different
  // functions for all the walk knows.
  EXPECT_EQ(Over(Standard("{x < 3.1: sin x, sin x}"), {3, 3.3}).Decoration(), D);
}

TEST(IntervalControl, RefusalsOnTheWayMakeTheResultPartialOrNowhere) {
  struct TCase {
    const char* text;
    TInterval x;
    TDecoration decoration;
    TInterval hull;
  };
  // Over [-1, 0.5] sqrt x reaches at most about 0.71, so the condition is decided and 2 is the
  // only value, while the part below 0 still makes the result P. Over [0.5, 4] the root runs from
  // about 0.71 to 2, the condition is undecided, and the hull spans both 2 and 3.
  const std::vector<TCase> cases = {
      // No otherwise: undefined where no piece applies.
      {"{x < 0: 1}", {-2, -1}, C, TInterval::Point(1)},
      {"{x < 0: 1}", {-1, 1}, P, TInterval::Point(1)},
      {"{x < 0: 1}", {1, 2}, N, TInterval::Empty()},
      // A condition that may be undefined: so is the result, whichever
      // branch it takes.
      {"{sqrt x < 1: 2, 3}", {-1, 0.5}, P, TInterval::Point(2)},
      {"{sqrt x < 1: 2, 3}", {-2, -1}, N, TInterval::Empty()},
      {"{sqrt x < 1: 2, 3}", {0.5, 4}, D, {2, 3}},
      // The derivative of |x| has none at 0.
      {"|x|'", {-1, 1}, P, {-1, 1}},
      {"|x|'", {0, 0}, N, TInterval::Empty()},
      {"|x|'", {0.5, 1}, C, TInterval::Point(1)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " over " + Show({c.x, C}));
    std::string text = c.text;
    int derivative = 0;
    // The trailing ' is a mark for this loop: it is cut off before compiling, and the order goes
    // to the compiler as an option.
    if (text.back() == '\'') {
      text.pop_back();
      derivative = 1;
    }
    const TEnclosure e = Over(Standard(text, {}, derivative), c.x);
    EXPECT_EQ(e.Decoration(), c.decoration) << Show(e);
    if (c.hull.IsEmpty()) {
      EXPECT_TRUE(e.IsEmpty()) << Show(e);
    } else {
      EXPECT_EQ(e.Hull(), c.hull) << Show(e);
    }
  }
}

TEST(IntervalControl, ADerivativeIsUndefinedWhereItsFunctionIs) {
  // f'(x) first evaluates f, which refuses x <= 0; its jump at 1 does not
  // make f' jump.
  const std::vector<std::string> definitions = {"f(x) = {x < 1: ln x, 2 ln x} + x^2"};
  const TPostfixProgram derivative = Standard("f'(x)", definitions);
  // then joins the two parts: f as first operand lends its domain, and the second gives the value.
  // By itself 1/x + 2x has values for x < 0, so the N expected over [-1, -0.5] has to come from f.
  ASSERT_TRUE(HasKind(derivative, opThen));
  EXPECT_EQ(Over(derivative, {-1, -0.5}).Decoration(), N);
  EXPECT_EQ(Over(derivative, {-0.5, 0.5}).Decoration(), P);
  EXPECT_EQ(Over(derivative, {0.25, 0.5}).Decoration(), C);
  // The derivative is about 2.91 at 0.9 by the first formula and about 4.02 at 1.1 by the second,
  // so the enclosure must hold values of both branches.
  const TEnclosure across = Over(derivative, {0.9, 1.1});
  EXPECT_EQ(across.Decoration(), D);
  // 1/x + 2x up to 1, 2/x + 2x from 1 on.
  EXPECT_TRUE(Encloses(across, TBig(1) / TBig(0.9) + TBig(1.8)));
  EXPECT_TRUE(Encloses(across, TBig(2) / TBig(1.1) + TBig(2.2)));
}

TEST(IntervalControl, JumpsPastAnEndMarkerAndProgramsNowhereDefined) {
  // X 0 < JumpUnless>6 | 1 Jump>... | '%' | 2 '%' : a jump may pass an end
  // marker, and the paths that end at different markers are joined.
  const TPostfixProgram passing =
      Items({kX, Num(0), Op(opLess), Op(kindJumpUnless, 3), Num(1), Op(kindEnd), Num(2)});
  // The conditional jump is item 3, and its length 3 leads to item 6, the number 2. A negative x
  // goes on to item 4, the number 1, and ends at the marker in item 5.
  EXPECT_EQ(CheckIntervalProgram(passing), TIntervalProgram::Ready);
  EXPECT_EQ(Over(passing, {-2, -1}).Hull(), TInterval::Point(1));
  EXPECT_EQ(Over(passing, {1, 2}).Hull(), TInterval::Point(2));
  const TEnclosure both = Over(passing, {-1, 1});
  EXPECT_EQ(both.Pieces(), 2);
  EXPECT_EQ(both.Decoration(), D);
  // NoValue alone: nowhere defined, and proved so.
  const TPostfixProgram nothing = Items({Op(kindNoValue)});
  EXPECT_EQ(CheckIntervalProgram(nothing), TIntervalProgram::Ready);
  EXPECT_EQ(Over(nothing, {-1, 1}).Decoration(), N);
}

TEST(IntervalControl, MalformedControlItemsAreRefusedBeforeTheWalk) {
  struct TCase {
    const char* name;
    TPostfixProgram program;
  };
  // In the first program the jump from item 3 reaches item 5 with nothing on the stack, while the
  // other path arrives there with 1 on it. In the last one the store leaves its value on the stack
  // and the load adds a second, so two remain at the end.
  const std::vector<TCase> cases = {
      {"paths meet with different depths",
       Items({kX, Num(0), Op(opLess), Op(kindJumpUnless, 2), Num(1), Num(2)})},
      {"a slot loaded on a path that did not store it",
       Items({kX, Num(0), Op(opLess), Op(kindJumpUnless, 4), Num(1), Op(kindStore, 5),
              Op(kindJump, 2), Num(2), Op(kindLoad, 5), Op('+')})},
      {"a jump beyond the program", Items({Num(1), Op(kindJump, 255)})},
      {"a jump of no whole length", Items({Num(1), Op(kindJump, 1.5), Num(2)})},
      {"a conditional jump with no value", Items({Op(kindJumpUnless, 1), Num(1)})},
      {"a slot beyond 63", Items({Num(1), Op(kindStore, 64)})},
      {"a store with no value", Items({Op(kindStore, 0), Num(1)})},
      {"two values at the end", Items({Num(1), Op(kindStore, 0), Op(kindLoad, 0)})},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(CheckIntervalProgram(c.program), TIntervalProgram::Malformed) << c.name;
    // Evaluation is asked for all the same and must fall back on the entire line with P, which
    // claims neither a bound nor a value at every point.
    const TEnclosure e = Over(c.program, {0, 1});
    EXPECT_EQ(e.Hull(), TInterval::Entire()) << c.name;
    EXPECT_EQ(e.Decoration(), P) << c.name;
  }
  // An unknown kind behind a jump is still found.
  EXPECT_EQ(CheckIntervalProgram(Items({Num(1), Op(kindJump, 1), Op(0x01)})),
            TIntervalProgram::Unsupported);
}

TEST(IntervalControl, MorePathsAtOnceThanTheWalkHasRoomForProveNothing) {
  // count undecided conditions x < 0 in a row, each jumping where it fails
  // to a piece of its own behind them, which gives its number: count + 1
  // paths at once over a box through 0.
  const auto fan = [](int count) {
    TPostfixProgram program;
    program.fill({kindEnd, 0.0});
    const auto n = static_cast<std::size_t>(count);
    // Each condition takes 4 items, then come the number 0 and its jump, then the pieces of 2
    // items each. With n = 3 the pieces start at item 14, and end is item 20, just behind the last
    // of them.
    const std::size_t pieces = 4 * n + 2;
    const std::size_t end = pieces + 2 * n;
    std::size_t i = 0;
    for (std::size_t k = 0; k < n; ++k, ++i) {
      program[i++] = kX;
      program[i++] = Num(0);
      program[i++] = Op(opLess);
      // With n = 3 the first of these jumps is item 3 and gets the length 14 - 3 = 11, the second
      // is item 7 and gets 16 - 7 = 9. The ++i of the loop then steps past the jump, so i must not
      // be advanced here.
      program[i] = Op(kindJumpUnless, static_cast<double>(pieces + 2 * k - i));
    }
    // Reached when every condition holds: the value is 0, and the jump leads over the pieces to
    // the common end.
    program[i++] = Num(0);
    program[i] = Op(kindJump, static_cast<double>(end - i));
    for (std::size_t k = 1; k <= n; ++k) {
      program[pieces + 2 * (k - 1)] = Num(static_cast<double>(k));
      // The last piece jumps by 1, onto an end marker left by the fill. Every path thus arrives at
      // the same item with exactly one value, as the check for matching depths demands.
      program[pieces + 2 * k - 1] = Op(kindJump, static_cast<double>(end - (pieces + 2 * k - 1)));
    }
    return program;
  };
  // 15 conditions open 16 paths, which the walk still has room for; the 16 conditions below open
  // 17, which it does not.
  for (int count : {3, 15}) {
    SCOPED_TRACE(count);
    const TPostfixProgram program = fan(count);
    ASSERT_EQ(CheckIntervalProgram(program), TIntervalProgram::Ready);
    // Over [1, 2] the first condition already fails, so the walk goes straight to piece 1 and no
    // second path opens. Over [-2, -1] every condition holds and the result is 0.
    EXPECT_EQ(Over(program, {1, 2}).Hull(), TInterval::Point(1));
    EXPECT_EQ(Over(program, {-2, -1}).Hull(), TInterval::Point(0));
    // Over a box through 0 no condition is decided, so each path contributes its own number, and
    // the hull runs from 0 to count.
    const TEnclosure e = Over(program, {-1, 1});
    EXPECT_EQ(e.Decoration(), D);
    EXPECT_EQ(e.Hull(), (TInterval{0, static_cast<double>(count)})) << Show(e);
  }
  // When the room runs out, the walk gives up any bound instead of dropping a path, since the
  // value of a dropped path could lie outside the enclosure.
  const TEnclosure crowded = Over(fan(16), {-1, 1});
  EXPECT_EQ(crowded.Hull(), TInterval::Entire());
  EXPECT_EQ(crowded.Decoration(), P);
}

}  // namespace
