// The standard notation read as people write it: each text's values at
// several x against the same formula computed here in C++, the messages
// about texts that do not read (with their columns), the messages about
// values that do not exist, definitions and their cycles, parameters and
// degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "StandardTestSupport.h"

namespace {

using standardtest::Definitions;
using standardtest::Evaluate;
using standardtest::Options;

// The double nearest to pi. The expected values with pi, the degree conversions and the pole of
// tan x at kPi / 2 all use it, and one message below prints that half in full as
// 1.5707963267948966, so a shorter literal here would break the test of that message.
constexpr double kPi = 3.141592653589793;

// --- Values --------------------------------------------------------------------

struct Reading {
  // Compiled with Definitions() and Options(), so names other than x can have a meaning: "a x^2"
  // is expected to give 2 * x * x, and "k x + b" to give 3 * x + 0.5.
  const char* text;
  std::vector<double> xs;
  // A plain function pointer, so the lambdas in the tables must not capture anything. A text
  // without x still gets one: such rows list the single value 0 and ignore the argument.
  double (*value)(double x);  // the formula, computed independently
};

// googletest finds this operator through the type's namespace and prints a failing row as its
// text; without it the parameter would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const Reading& c) { return os << "«" << c.text << "»"; }

// The fixture has no state of its own. It exists so that the INSTANTIATE_TEST_SUITE_P tables of
// Reading below can be run through the one body of TEST_P; a new reading rule is tested by adding
// a row, not a test.
class Reads : public testing::TestWithParam<Reading> {};

// Within a few roundings of the formula computed in plain C++ (the engine
// rounds each step of its own, from the extended type).
TEST_P(Reads, AsTheFormula) {
  const Reading& c = GetParam();
  // Compiled once for the row and then evaluated at every x, so the test also shows that
  // evaluating a program leaves it fit for the next evaluation.
  const TStandardProgram compiled = CompileStandard(c.text, Definitions(), Options());
  // ASSERT and not EXPECT: it leaves the test here, since a refused text has no program worth
  // evaluating and the loop would only add noise to the one message that matters.
  ASSERT_FALSE(compiled.Error) << EnglishText(compiled.Error);
  for (double x : c.xs) {
    const standardtest::Evaluation out = Evaluate(compiled, x);
    const double expected = c.value(x);
    // An empty error means that the value exists. It is checked apart from the value, so that a
    // number that happens to be right cannot hide a reported error.
    EXPECT_EQ(out.error, "") << "at x = " << x << ": " << out.message;
    // The tolerance is relative for large values and absolute below 1: 512 may be off by 5.12e-10,
    // while 0.5 and 0 may be off by 1e-12. Without the max, an expected 0, as from floor x at 0.5,
    // would demand an exact hit.
    EXPECT_NEAR(out.value, expected, 1e-12 * std::max(1.0, std::fabs(expected))) << "at x = " << x;
  }
}

// Both signs, whole and broken numbers, and the rows rely on what is left out. There is no 0, so
// sign(x) can be checked with two branches and ln |x| exists; nothing reaches 4, so sqrt(16-x*x)
// and 1/(x - 4) exist. The -1 sits on the edge of several piecewise conditions and tells < from
// <=.
const std::vector<double> kSpread = {-2.5, -1, -0.25, 0.5, 1.75, 3};
// For functions that need x > 0. The values lie below, at and above 1, so a logarithm comes out
// negative, zero and positive.
const std::vector<double> kPositive = {0.25, 1, 2.5, 7};
// Strictly between -1 and 1: asin and arccos would also take the ends, but artanh is infinite
// there.
const std::vector<double> kUnit = {-0.75, -0.2, 0.3, 0.9};

// What the users wrote, and what it means.
INSTANTIATE_TEST_SUITE_P(
    AsPeopleWrite, Reads,
    testing::Values(Reading{"2x+1", kSpread, [](double x) { return 2 * x + 1; }},
                    Reading{"3(x+1)", kSpread, [](double x) { return 3 * (x + 1); }},
                    Reading{"x^2 - 2", kSpread, [](double x) { return x * x - 2; }},
                    Reading{"  x ^ 2-2 ", kSpread, [](double x) { return x * x - 2; }},
                    Reading{"sin x", kSpread, [](double x) { return std::sin(x); }},
                    Reading{"e^x", kSpread, [](double x) { return std::exp(x); }},
                    Reading{"log(x)", kPositive, [](double x) { return std::log10(x); }},
                    Reading{"x^-1", {-2, 0.5, 4}, [](double x) { return 1 / x; }},
                    Reading{"2^-x", kSpread, [](double x) { return std::pow(2, -x); }},
                    Reading{"y = 2x", kSpread, [](double x) { return 2 * x; }},
                    Reading{"Y = 2X", kSpread, [](double x) { return 2 * x; }},
                    Reading{"|x|", kSpread, [](double x) { return std::fabs(x); }},
                    Reading{"2^3^2", {0}, [](double) { return 512.0; }},
                    Reading{"(x+1)(x−1)", kSpread, [](double x) { return (x + 1) * (x - 1); }},
                    Reading{"x sin(x)", kSpread, [](double x) { return x * std::sin(x); }},
                    Reading{"2pi", {0}, [](double) { return 2 * kPi; }},
                    Reading{"2π x", kSpread, [](double x) { return 2 * kPi * x; }},
                    Reading{"sin 2x", kSpread, [](double x) { return std::sin(2 * x); }},
                    Reading{"ln x^2", kSpread, [](double x) { return std::log(x * x); }},
                    Reading{"−x^2", kSpread, [](double x) { return -(x * x); }},
                    Reading{"-2^2", {0}, [](double) { return -4.0; }},
                    Reading{"Sin(x)", kSpread, [](double x) { return std::sin(x); }},
                    Reading{"SIN X", kSpread, [](double x) { return std::sin(x); }},
                    Reading{"f(x) = x^2 - 1", kSpread, [](double x) { return x * x - 1; }},
                    Reading{"g(x) = f(x − 2) + a", kSpread,
                            [](double x) { return (x - 2) * (x - 2) - 1 + 2; }},
                    Reading{"x!", {0, 1, 4.5, 10}, [](double x) { return std::tgamma(x + 1); }},
                    Reading{"5!", {0}, [](double) { return 120.0; }},
                    Reading{"sin 30°", {0}, [](double) { return 0.5; }},
                    Reading{"cos(x°)", kSpread, [](double x) { return std::cos(x * kPi / 180); }}));

// The functions of the notation, each as it is usually written.
INSTANTIATE_TEST_SUITE_P(
    Functions, Reads,
    testing::Values(
        Reading{"lg x", kPositive, [](double x) { return std::log10(x); }},
        Reading{"log10(x)", kPositive, [](double x) { return std::log10(x); }},
        Reading{"log2 x", kPositive, [](double x) { return std::log2(x); }},
        Reading{"log(2, x)", kPositive, [](double x) { return std::log2(x); }},
        Reading{"log(x, 100)", {0.5, 2, 10}, [](double x) { return 2 / std::log10(x); }},
        Reading{"ln x", kPositive, [](double x) { return std::log(x); }},
        Reading{"exp(-x)", kSpread, [](double x) { return std::exp(-x); }},
        Reading{"cbrt x", kSpread, [](double x) { return std::cbrt(x); }},
        Reading{"∛x", kSpread, [](double x) { return std::cbrt(x); }},
        Reading{"root(3, x)", kSpread, [](double x) { return std::cbrt(x); }},
        Reading{"root(4, x)", kPositive, [](double x) { return std::pow(x, 0.25); }},
        Reading{"root(5, x)", kSpread,
                [](double x) { return std::copysign(std::pow(std::fabs(x), 0.2), x); }},
        Reading{"sqrt x", kPositive, [](double x) { return std::sqrt(x); }},
        Reading{"√x + 1", kPositive, [](double x) { return std::sqrt(x) + 1; }},
        Reading{"√(x + 1)", kPositive, [](double x) { return std::sqrt(x + 1); }},
        Reading{"sqr x", kSpread, [](double x) { return x * x; }},
        Reading{"sign(x)", kSpread, [](double x) { return x > 0 ? 1.0 : -1.0; }},
        Reading{"sgn x", {0}, [](double) { return 0.0; }},
        Reading{"floor x", kSpread, [](double x) { return std::floor(x); }},
        Reading{"ceil x", kSpread, [](double x) { return std::ceil(x); }},
        Reading{"round(x)", {-2.5, -0.5, 0.5, 1.75, 2.5}, [](double x) { return std::round(x); }},
        Reading{"frac x", kSpread, [](double x) { return x - std::trunc(x); }},
        Reading{"mod(x, 3)", kSpread, [](double x) { return x - 3 * std::floor(x / 3); }},
        Reading{"mod(7, x)", {-3, 2, 4}, [](double x) { return 7 - x * std::floor(7 / x); }},
        Reading{"min(x, 1, x^2)", kSpread,
                [](double x) { return std::fmin(std::fmin(x, 1), x * x); }},
        Reading{"max(x, -x)", kSpread, [](double x) { return std::fabs(x); }},
        Reading{"min(x)", kSpread, [](double x) { return x; }},
        Reading{"cot x", {-2.5, -1, 0.5, 1.75}, [](double x) { return 1 / std::tan(x); }},
        Reading{"sec x", kSpread, [](double x) { return 1 / std::cos(x); }},
        Reading{"csc x", {-2.5, -1, 0.5, 1.75}, [](double x) { return 1 / std::sin(x); }},
        Reading{"asin x", kUnit, [](double x) { return std::asin(x); }},
        Reading{"arccos x", kUnit, [](double x) { return std::acos(x); }},
        Reading{"atan x", kSpread, [](double x) { return std::atan(x); }},
        Reading{"atan2(x, -1)", kSpread, [](double x) { return std::atan2(x, -1); }},
        Reading{"atan2(1, x)", kSpread, [](double x) { return std::atan2(1, x); }},
        Reading{"sinh x", kSpread, [](double x) { return std::sinh(x); }},
        Reading{"cosh x", kSpread, [](double x) { return std::cosh(x); }},
        Reading{"tanh x", kSpread, [](double x) { return std::tanh(x); }},
        Reading{"asinh x", kSpread, [](double x) { return std::asinh(x); }},
        Reading{"arcosh x", {1, 1.5, 10}, [](double x) { return std::acosh(x); }},
        Reading{"artanh x", kUnit, [](double x) { return std::atanh(x); }},
        Reading{"gamma(x)", {-2.5, -0.5, 0.5, 3, 7.25}, [](double x) { return std::tgamma(x); }},
        Reading{"fa(x)", {0, 3, 12, 13}, [](double x) { return std::tgamma(x + 1); }},
        Reading{"abs(x - 1)", kSpread, [](double x) { return std::fabs(x - 1); }},
        Reading{"tan x", kSpread, [](double x) { return std::tan(x); }},
        Reading{"arctan(x)", kSpread, [](double x) { return std::atan(x); }}));

// Implicit products, bare arguments, powers, signs and bars: the reading
// rules and their edges, as the README states them.
INSTANTIATE_TEST_SUITE_P(
    Rules, Reads,
    testing::Values(
        Reading{"sin x cos x", kSpread, [](double x) { return std::sin(x) * std::cos(x); }},
        Reading{"2 sin x cos x", kSpread, [](double x) { return 2 * std::sin(x) * std::cos(x); }},
        Reading{"sin x/2", kSpread, [](double x) { return std::sin(x) / 2; }},
        Reading{"sin x + 1", kSpread, [](double x) { return std::sin(x) + 1; }},
        Reading{"sin -x", kSpread, [](double x) { return std::sin(-x); }},
        Reading{"sin x^2", kSpread, [](double x) { return std::sin(x * x); }},
        Reading{"sin(x)^2", kSpread, [](double x) { return std::pow(std::sin(x), 2); }},
        Reading{"sin^2 x", kSpread, [](double x) { return std::pow(std::sin(x), 2); }},
        Reading{"sin²x + cos²x", kSpread, [](double) { return 1.0; }},
        Reading{"sin 2(x + 1)", kSpread, [](double x) { return std::sin(2 * (x + 1)); }},
        Reading{"sin sin x", kSpread, [](double x) { return std::sin(std::sin(x)); }},
        Reading{"sin 2 pi x", kSpread, [](double x) { return std::sin(2 * kPi * x); }},
        Reading{"x sin x", kSpread, [](double x) { return x * std::sin(x); }},
        Reading{"ln |x|", kSpread, [](double x) { return std::log(std::fabs(x)); }},
        Reading{"ln x + ln 2", kPositive, [](double x) { return std::log(x) + std::log(2); }},
        Reading{"sqrt x y", kPositive, [](double x) { return std::sqrt(x); }},  // y = 1
        Reading{"e^-x^2", kSpread, [](double x) { return std::exp(-(x * x)); }},
        Reading{"e^2x", kSpread, [](double x) { return std::exp(2) * x; }},
        Reading{"e^(2x)", kSpread, [](double x) { return std::exp(2 * x); }},
        Reading{"x e^x", kSpread, [](double x) { return x * std::exp(x); }},
        Reading{"2e", {0}, [](double) { return 2 * std::exp(1); }},
        Reading{"2e-3", {0}, [](double) { return 0.002; }},
        Reading{"2e - 3", {0}, [](double) { return 2 * std::exp(1) - 3; }},
        Reading{"2^x^2", {-1, 0.5, 2}, [](double x) { return std::pow(2, x * x); }},
        Reading{"10^x", kSpread, [](double x) { return std::pow(10, x); }},
        Reading{"x^(1/3)", kPositive, [](double x) { return std::pow(x, 1.0 / 3); }},
        Reading{"x^2.5", kPositive, [](double x) { return std::pow(x, 2.5); }},
        Reading{"x**3", kSpread, [](double x) { return x * x * x; }},
        Reading{"x²", kSpread, [](double x) { return x * x; }},
        Reading{"x³ - x", kSpread, [](double x) { return x * x * x - x; }},
        Reading{"2x²", kSpread, [](double x) { return 2 * x * x; }},
        Reading{"1/2x", kSpread, [](double x) { return x / 2; }},
        Reading{"1/(2x)", {-2, 0.5, 3}, [](double x) { return 1 / (2 * x); }},
        Reading{"x/2 + 1", kSpread, [](double x) { return x / 2 + 1; }},
        Reading{"8/4/2", {0}, [](double) { return 1.0; }},
        Reading{"5-3-1", {0}, [](double) { return 1.0; }},
        Reading{"2·x", kSpread, [](double x) { return 2 * x; }},
        Reading{"2×x ÷ 4", kSpread, [](double x) { return 2 * x / 4; }},
        Reading{"2 * -3", {0}, [](double) { return -6.0; }},
        Reading{"x - -1", kSpread, [](double x) { return x + 1; }},
        Reading{"--x", kSpread, [](double x) { return x; }},
        Reading{"+x", kSpread, [](double x) { return x; }},
        Reading{"|x - 1| + |x + 1|", kSpread,
                [](double x) { return std::fabs(x - 1) + std::fabs(x + 1); }},
        Reading{"| |x| - 1 |", kSpread, [](double x) { return std::fabs(std::fabs(x) - 1); }},
        Reading{"|x||x|", kSpread, [](double x) { return x * x; }},
        Reading{"2|x|", kSpread, [](double x) { return 2 * std::fabs(x); }},
        Reading{"[x + 1](x - 1)", kSpread, [](double x) { return (x + 1) * (x - 1); }},
        Reading{"0.5x", kSpread, [](double x) { return 0.5 * x; }},
        Reading{".5x", kSpread, [](double x) { return 0.5 * x; }},
        Reading{"1e3 x", kSpread, [](double x) { return 1000 * x; }},
        Reading{"3x^2 - 2x + 5", kSpread, [](double x) { return 3 * x * x - 2 * x + 5; }},
        Reading{"(x^2 + 1)/(x - 4)", kSpread, [](double x) { return (x * x + 1) / (x - 4); }},
        Reading{"sin(pi x)/(pi x)",
                {-2.5, 0.5, 3},
                [](double x) { return std::sin(kPi * x) / (kPi * x); }},
        Reading{"x!^2", {2, 3}, [](double x) { return std::pow(std::tgamma(x + 1), 2); }},
        Reading{"2^3!", {0}, [](double) { return 64.0; }},
        Reading{"3!!", {0}, [](double) { return 720.0; }}));

// Piecewise definitions, comparisons and their combinations.
INSTANTIATE_TEST_SUITE_P(
    Piecewise, Reads,
    testing::Values(
        Reading{"{x < 0: −x, x ≥ 0: x^2}", kSpread, [](double x) { return x < 0 ? -x : x * x; }},
        Reading{"{x < 0: -x, x^2}", kSpread, [](double x) { return x < 0 ? -x : x * x; }},
        Reading{"{x <= 1: 1, x > 1: 2}", kSpread, [](double x) { return x <= 1 ? 1.0 : 2.0; }},
        Reading{"{0 < x < 1: 1, 0}",
                {-1, 0, 0.5, 1, 2},
                [](double x) { return 0 < x && x < 1 ? 1.0 : 0.0; }},
        Reading{"{x < -1 or x > 1: x, 0}", kSpread,
                [](double x) { return x < -1 || x > 1 ? x : 0.0; }},
        Reading{"{x > -1 and x < 1: 1, 0}", kSpread,
                [](double x) { return x > -1 && x < 1 ? 1.0 : 0.0; }},
        Reading{"{not x > 0: 1, 2}", kSpread, [](double x) { return x > 0 ? 2.0 : 1.0; }},
        Reading{"{x = 1: 5, x != 1: 6}", {0, 1, 2}, [](double x) { return x == 1 ? 5.0 : 6.0; }},
        Reading{"{x ≠ 1: 6, 5}", {0, 1, 2}, [](double x) { return x == 1 ? 5.0 : 6.0; }},
        Reading{"{x < 1: 1, x < 2: 2, 3}", kSpread,
                [](double x) { return x < 1   ? 1.0
                                      : x < 2 ? 2.0
                                              : 3.0; }},
        // A piece not taken keeps its domain to itself.
        Reading{"{x > 0: ln x, x < 0: ln(-x), 0}", kSpread,
                [](double x) { return std::log(std::fabs(x)); }},
        Reading{"{x > 0 and ln x > 0: 1, 0}", kSpread, [](double x) { return x > 1 ? 1.0 : 0.0; }},
        Reading{"{x < 0 or sqrt x > 1: 1, 0}", kSpread,
                [](double x) { return x < 0 || x > 1 ? 1.0 : 0.0; }},
        Reading{"{(x < 0 or x > 2) and x > -2: 1, 0}", kSpread,
                [](double x) { return (x < 0 || x > 2) && x > -2 ? 1.0 : 0.0; }},
        Reading{"1 + {x < 0: 1, 2}", kSpread, [](double x) { return x < 0 ? 2.0 : 3.0; }},
        Reading{"{x < 0: {x < -1: -2, -1}, 1}", kSpread,
                [](double x) { return x < 0 ? (x < -1 ? -2.0 : -1.0) : 1.0; }},
        Reading{"{x^2 < 2: x^2, 2}", kSpread, [](double x) { return std::fmin(x * x, 2); }},
        Reading{"p(x) + p(-x)", kSpread, [](double x) {
                  // The definition p written out again, so that both calls can be computed. For x
                  // other than 0 the two arguments have opposite signs and take different pieces.
                  auto p = [](double u) { return u < 0 ? -u : u * u; };
                  // For x = 3 this is 9 + 3 = 12, and for x = -2.5 it is 2.5 + 6.25 = 8.75. A
                  // compiler that chose the piece once, from the row's x and not from the argument
                  // of the call, would miss both.
                  return p(x) + p(-x);
                }}));

// Definitions, constants and parameters; the README's table of the control
// panel's language as this notation reads it (2^3^2 groups from the right
// here).
INSTANTIATE_TEST_SUITE_P(
    NamesAndTheLanguagesTable, Reads,
    testing::Values(
        Reading{"f(x)", kSpread, [](double x) { return x * x - 1; }},
        Reading{"f(2x) + f(x)", kSpread, [](double x) { return 4 * x * x - 1 + x * x - 1; }},
        Reading{"g(x)", kSpread, [](double x) { return (x - 2) * (x - 2) + 1; }},
        Reading{"f(g(x))", kSpread,
                [](double x) {
                  // g is f(x - 2) + a with f(x) = x^2 - 1 and a = 2, so the constants fold to + 1:
                  // (x - 2)^2 - 1 + 2.
                  const double g = (x - 2) * (x - 2) + 1;
                  // The outer f applied to the value of g. At x = 3, g is 2 and the result is 3;
                  // applying the two in the other order would give f(3) = 8 and then g(8) = 37.
                  return g * g - 1;
                }},
        Reading{"h(x)", kSpread, [](double x) { return x * std::sin(x); }},
        Reading{"a x^2", kSpread, [](double x) { return 2 * x * x; }},
        Reading{"k x + b", kSpread, [](double x) { return 3 * x + 0.5; }},
        Reading{"c x", kSpread, [](double x) { return x; }},
        Reading{"sq(x) + 1", kPositive, [](double x) { return std::sqrt(x) + 1; }},
        Reading{"a = 2", {0}, [](double) { return 2.0; }},
        Reading{"w(t) = t^3", kSpread, [](double x) { return x * x * x; }},
        Reading{"-x^2+3", kSpread, [](double x) { return -(x * x) + 3; }},
        Reading{"sin(x)^2", kSpread, [](double x) { return std::pow(std::sin(x), 2); }},
        Reading{"exp(-x^2/2)", kSpread, [](double x) { return std::exp(-(x * x) / 2); }},
        Reading{"x^(-1)", {-2, 0.5, 4}, [](double x) { return 1 / x; }},
        Reading{"1.5*sqrt(abs(x))", kSpread,
                [](double x) { return 1.5 * std::sqrt(std::fabs(x)); }},
        Reading{"(x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x)", kSpread,
                [](double x) {
                  // The values of kSpread stay within 3 of zero, so the root is taken of 7 or
                  // more, and the denominator is at least 2.
                  return (x * x + std::fabs(x) - 6) / (x * x + std::fabs(x) + 2) -
                         std::sqrt(16 - x * x);
                }},
        Reading{"exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)", kSpread,
                [](double x) {
                  // C++ negates x before multiplying while the notation squares first, but (-x) *
                  // x and -(x * x) are the same number, so the exponent agrees: -4.5 at x = 3
                  // either way.
                  return std::exp(-x * x / 2) * std::cos(3 * x) + std::log(std::fabs(x) + 1);
                }},
        Reading{"(x*x*x-2*x+1)/(x*x+1)", kSpread,
                [](double x) { return (x * x * x - 2 * x + 1) / (x * x + 1); }},
        Reading{"007", {0}, [](double) { return 7.0; }},
        Reading{"arcsin(x)+arccos(x)", kUnit, [](double) { return kPi / 2; }}));

// Every example of the README's table of the notation reads (with the
// definitions of f and a that its last rows use).
TEST(StandardNotation, TheReadmesExamplesRead) {
  // Reads the real README from the source tree, two levels above the test directory, so editing
  // its table can fail this test. A file that does not open is not checked here: it leaves the
  // text empty, and the assertion on the end marker below catches that.
  std::ifstream file(std::string(GRAPH2D_ENGINE_TEST_DIR) + "/../../README.md");
  std::stringstream buffer;
  buffer << file.rdbuf();
  const std::string readme = buffer.str();
  // The part to read runs from this heading to the bold phrase that follows the table. If the
  // heading is missing, from is npos, and a search that starts at npos finds nothing, so the one
  // check of to covers both markers.
  const std::size_t from = readme.find("### The standard notation");
  const std::size_t to = readme.find("**A function without brackets**", from);
  // Must stop the test: substr with a from of npos would throw out_of_range instead of saying what
  // is wrong.
  ASSERT_NE(to, std::string::npos) << "the README's part on the notation was not found";
  std::istringstream table(readme.substr(from, to - from));
  // Counted so that the test cannot pass by finding nothing to check.
  int examples = 0;
  for (std::string line; std::getline(table, line);) {
    // rfind with position 0 asks whether the line starts with this text. It keeps the table rows
    // whose first cell opens with code and skips prose, the table's head and its rule.
    if (line.rfind("| `", 0) != 0) continue;
    // The first cell, without the "| " before it. The row "| `a` | b |" has its first " | " at 5,
    // so 3 characters are taken from 2 on: "`a`". A bar inside an example is written \| and has a
    // backslash before it, so it does not end the cell.
    const std::string cell = line.substr(2, line.find(" | ") - 2);
    // Walks the pairs of backticks in the cell, since one cell can hold several examples. The step
    // looks for the closing backtick of the current pair and then for the next one after it;
    // looking just after open would take the text between two examples for an example.
    for (std::size_t open = cell.find('`'); open != std::string::npos;
         open = cell.find('`', cell.find('`', open + 1) + 1)) {
      // The text between the two backticks: for "`2x`" open is 0 and the closing one is at 3, so 3
      // - 0 - 1 = 2 characters are taken from 1 on.
      std::string example = cell.substr(open + 1, cell.find('`', open + 1) - open - 1);
      // A Markdown table needs its bars escaped, so |x| stands there as \|x\| and must be restored
      // before compiling. Each replacement makes the text one character shorter, so the loop ends.
      for (std::size_t bar; (bar = example.find("\\|")) != std::string::npos;) {
        example.replace(bar, 2, "|");
      }
      // The two definitions are given here and not taken from Definitions(), so the README's
      // examples depend on nothing but what this test shows.
      const TStandardProgram compiled =
          CompileStandard(example, {"f(x) = x^2 - 1", "a = 2"}, Options());
      // EXPECT and not ASSERT, so that one run lists all the examples that fail to read.
      EXPECT_FALSE(compiled.Error) << "«" << example << "»: " << EnglishText(compiled.Error);
      ++examples;
    }
  }
  // Guards the loop above: a change to the table's layout that made the filters skip its rows
  // would otherwise leave a test that passes without compiling anything. Removing many examples
  // from the README means lowering this number.
  EXPECT_GT(examples, 60);
}

// Results the notation gives exactly, bit for bit.
TEST(StandardNotation, ExactResults) {
  struct Case {
    const char* text;
    // Given as 0 where the text has no x.
    double x;
    double expected;
  };
  // The type is spelled out because nested braces alone give the loop nothing to deduce a type
  // from. The rows also fix the conventions for negative numbers: round takes halves away from
  // zero, frac keeps the sign, and mod takes the sign of its divisor, so mod(-7, 3) = -7 + 9 = 2
  // and mod(7, -3) = 7 - 9 = -2.
  for (const Case& c : std::initializer_list<Case>{{"log(1000)", 0, 3},
                                                   {"log x", 1e-5, -5},
                                                   {"log2(1024)", 0, 10},
                                                   {"log(2, 8)", 0, 3},
                                                   {"log(10, 1e6)", 0, 6},
                                                   {"20!", 0, 2432902008176640000.0},
                                                   {"0!", 0, 1},
                                                   {"e^x", 1, std::exp(1.0)},
                                                   {"2^3^2", 0, 512},
                                                   {"floor(-0.5)", 0, -1},
                                                   {"round(-2.5)", 0, -3},
                                                   {"frac(-1.25)", 0, -0.25},
                                                   {"mod(-7, 3)", 0, 2},
                                                   {"mod(7, -3)", 0, -2},
                                                   {"root(3, -27)", 0, -3},
                                                   {"cbrt(-8)", 0, -2},
                                                   {"-0", 0, -0.0}}) {
    const TStandardProgram compiled = CompileStandard(c.text, {}, Options());
    // Leaves the whole test, so the rows after a refused text are not tried in that run.
    ASSERT_FALSE(compiled.Error) << c.text << ": " << EnglishText(compiled.Error);
    const standardtest::Evaluation out = Evaluate(compiled, c.x);
    EXPECT_EQ(out.error, "") << c.text;
    // Both sides go through Exact because == on doubles is too weak here: it holds for 0.0 and
    // -0.0, so the last row could not tell whether the sign was kept.
    EXPECT_EQ(enginetest::Exact(out.value), enginetest::Exact(c.expected)) << c.text;
  }
}

// The control panel's language's own texts, where both read them alike, give the
// same bits: the same operations in the same order.
TEST(StandardNotation, SameBitsAsThePanelsLanguage) {
  // The list must stay within what both languages group alike. 2^3^2 does not belong here: this
  // notation reads it as 2^9 = 512, and the other groups it from the left.
  for (const char* text : {"sin(x)^2", "exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)", "x^(-1)", "-x^2+3",
                           "(x*x*x-2*x+1)/(x*x+1)", "sqrt(abs(x))*arctan(x)", "tan(x)/x",
                           "arcsin(x/4)+arccos(x/4)", "x^2.5", "sqr(x)-pi"}) {
    TPostfixProgram classic;
    std::string error;
    // Fills both the error and the program; an empty error is taken as success by the check that
    // follows.
    ToPostfix(text, error, classic);
    ASSERT_EQ(error, "") << text;
    const TStandardProgram compiled = CompileStandard(text, {}, Options());
    ASSERT_FALSE(compiled.Error) << text;
    // All below 4 in size, so that x/4 stays in the domain of arcsin and arccos (3.9/4 = 0.975),
    // and none is 0, so x^(-1) and tan(x)/x exist. The negative ones are outside the domain of
    // x^2.5, which brings the errors into the comparison too.
    for (double x : {-3.5, -0.7, 0.1, 0.5, 2.0, 3.9}) {
      enginetest::Variables vars;
      vars.X = x;
      // Declared inside the loop, so the error of one x cannot be left over for the next.
      std::string classicError;
      const double expected = EvaluatePostfix(classic, classicError, vars.Pointers());
      const standardtest::Evaluation out = Evaluate(compiled, x);
      // Compared with the other evaluator's error and not with "": where a value does not exist,
      // both must refuse it, and with the same error.
      EXPECT_EQ(out.error, classicError) << text << " at " << x;
      EXPECT_EQ(enginetest::Exact(out.value), enginetest::Exact(expected)) << text << " at " << x;
    }
  }
}

// --- Texts that do not read ---------------------------------------------------------

struct Refusal {
  // Compiled as a row, together with Definitions() and Options().
  const char* text;
  // Compared whole, so a change of wording, of quotation marks or of dashes in a message has to be
  // made here as well.
  const char* message;  // in English, its arguments filled in
  // Columns start at 1 and both ends are included: the bracket in "x)" is 2 to 2. An empty text
  // has no columns and gives 0 and 0. The range can be wider than the one the message prints: for
  // sin() the message says 1–3, while the marked range is 1–5, the whole call.
  int first;
  int last;
  // Left out in the tables below, where the fault lies in the row itself: -1 stands for the row's
  // own text, and 0 is the first definition.
  int definition = -1;  // the index of the definition the columns are in
};

std::ostream& operator<<(std::ostream& os, const Refusal& c) { return os << "«" << c.text << "»"; }

// Like Reads, a fixture without state, here for the tables of Refusal. Its rows must fail while
// compiling; a text that compiles and then has no value belongs to SaysWhy.
class Refuses : public testing::TestWithParam<Refusal> {};

TEST_P(Refuses, WithTheMessageAndItsPlace) {
  const Refusal& c = GetParam();
  const TStandardProgram compiled = CompileStandard(c.text, Definitions(), Options());
  // Stops here if the text compiled, because the fields of the error compared below would say
  // nothing then.
  ASSERT_TRUE(compiled.Error) << "compiled";
  // The error holds its parts, not a sentence; EnglishText forms the sentence. The columns are
  // compared on their own below, since the marked range is not always the one in the text.
  EXPECT_EQ(EnglishText(compiled.Error), c.message);
  EXPECT_EQ(compiled.Error.First, c.first);
  EXPECT_EQ(compiled.Error.Last, c.last);
  EXPECT_EQ(compiled.Error.Definition, c.definition);
}

// Several rows fix which of two possible messages wins. An unclosed bracket is reported at its
// opening one, and in "((x) + 1" that is the outer, as the inner is closed. "x * (" reports the
// bracket and not the missing factor. A comma between digits suggests a decimal point, even in
// sin(1,5), where the count of arguments is wrong too; the comma in "x, 1" is merely unexpected.
INSTANTIATE_TEST_SUITE_P(
    Reading, Refuses,
    testing::Values(
        Refusal{"sinx", "Unknown word ‘sinx’ at 1–4: write sin x or sin(x)", 1, 4},
        Refusal{"2 pix", "Unknown word ‘pix’ at 3–5: write pi x", 3, 5},
        Refusal{"xy + 1", "Unknown word ‘xy’ at 1–2: write x y", 1, 2},
        Refusal{"if x < 0",
                "Unknown word ‘if’ at 1–2: write a piecewise definition as "
                "{x < 0: -x, x ≥ 0: x^2}",
                1, 2},
        Refusal{"sin(", "Missing ‘)’ for the ‘(’ at 4", 4, 4},
        Refusal{"(x + 1", "Missing ‘)’ for the ‘(’ at 1", 1, 1},
        Refusal{"((x) + 1", "Missing ‘)’ for the ‘(’ at 1", 1, 1},
        Refusal{"|x", "Missing ‘|’ for the ‘|’ at 1", 1, 1},
        Refusal{"{x < 0: -x", "Missing ‘}’ for the ‘{’ at 1", 1, 1},
        Refusal{"x)", "‘)’ at 2 has no ‘(’ before it", 2, 2},
        Refusal{"x^2 +", "Something is missing after ‘+’ at 5", 5, 5},
        Refusal{"x * (", "Missing ‘)’ for the ‘(’ at 5", 5, 5},
        Refusal{"()", "Empty brackets at 1–2", 1, 2}, Refusal{"", "The expression is empty", 0, 0},
        Refusal{"   ", "The expression is empty", 0, 0},
        Refusal{"x @ 2", "Unknown character ‘@’ at 3", 3, 3},
        Refusal{"1.2.3 x", "‘1.2.3’ at 1–5 is no number", 1, 5},
        Refusal{"1e400", "The number ‘1e400’ at 1–5 is too large", 1, 5},
        Refusal{"2 3",
                "Two numbers side by side at 1–3: write 2*3 for their product, or leave "
                "out the space",
                1, 3},
        Refusal{"x2",
                "A number after ‘x’ at 2: write the number first for a product (2x), or "
                "^ for a power (x^2)",
                2, 2},
        Refusal{"(x+1)2",
                "A number after ‘(x+1)’ at 6: write the number first for a product "
                "(2x), or ^ for a power (x^2)",
                6, 6},
        Refusal{"1,5*sqrt(abs(x))",
                "A comma at 2 separates the arguments of a function: write "
                "1.5 for a decimal number",
                2, 2},
        Refusal{"sin(1,5)",
                "A comma at 6 separates the arguments of a function: write 1.5 "
                "for a decimal number",
                6, 6},
        Refusal{"x, 1", "Unexpected ‘,’ at 2", 2, 2}, Refusal{"x : 1", "Unexpected ‘:’ at 3", 3, 3},
        Refusal{"sin", "sin at 1–3 needs an argument: write sin x or sin(x)", 1, 3},
        Refusal{"sin + 1", "sin at 1–3 needs an argument: write sin x or sin(x)", 1, 3},
        Refusal{"sin()", "sin at 1–3 needs an argument: write sin x or sin(x)", 1, 5},
        Refusal{"sin(x, 2)", "sin at 1–3 takes one argument, not 2", 1, 9},
        Refusal{"log(1, 2, 3)", "log at 1–3 takes 1–2 arguments, not 3", 1, 12},
        Refusal{"root x", "root at 1–4 takes its arguments in brackets: root(n, x)", 1, 4},
        Refusal{"max x", "max at 1–3 takes its arguments in brackets: max(a, b, …)", 1, 3},
        Refusal{"sin^-1 x",
                "sin^-1 at 1–6 would be read as 1/sin: write asin x for the "
                "inverse function",
                1, 6},
        Refusal{"sin^x x", "The power of sin at 1–4 must be a number: write (sin x)^n", 1, 4},
        Refusal{"x < 0",
                "x < 0 is a condition, not a value: use it in a piecewise definition "
                "{x < 0: …}",
                1, 5},
        Refusal{"(x < 0) + 1",
                "(x < 0) is a condition, not a value: use it in a piecewise "
                "definition {(x < 0): …}",
                1, 7},
        Refusal{"{x: 1}", "x is a value, not a condition: compare it, as in x > 0", 2, 2},
        Refusal{"{x < 0 and 2: 1}", "2 is a value, not a condition: compare it, as in 2 > 0", 12,
                12},
        Refusal{"{1, x < 0: 2}",
                "Only the last piece of the definition at 1–3 may go without a condition: "
                "write condition: value",
                1, 3},
        Refusal{"{}", "Empty braces at 1–2", 1, 2}, Refusal{"x'", "Unexpected ‘'’ at 2", 2, 2},
        Refusal{"sin'(x)",
                "Only a defined function has a derivative here: define f(x) = sin(x) "
                "and write f'(x)",
                1, 4},
        Refusal{"u'(x)", "u at 1 is not defined: define u(x) = … to use its derivative", 1, 2},
        Refusal{"a'(x)", "a at 1 is a constant: only a function has a derivative", 1, 2},
        Refusal{"f''''(x)", "f at 1–5: derivatives up to the third, f'''(x), can be formed", 1, 5},
        Refusal{"f", "f at 1 is a function: write f(x)", 1, 1},
        Refusal{"f(x, 1)", "f at 1 takes one argument, not 2", 1, 7}));

// What may stand before ‘=’. The last row is a cycle of one: the row defines f and uses it at
// 8–15, so the place is in the row's own text, with no index of a definition, although
// Definitions() has an f as well.
INSTANTIATE_TEST_SUITE_P(
    LeftSides, Refuses,
    testing::Values(
        Refusal{"y =", "Nothing after ‘=’ at 3", 3, 3},
        Refusal{"x = 2", "x = … is not a function of x: write y = … or f(x) = …", 1, 1},
        Refusal{"2x = y",
                "The left side of ‘=’ at 4 must be y, a name, or a name with its "
                "letter, as in f(x)",
                1, 2},
        Refusal{"y = x = 2",
                "A second ‘=’ at 7: compare inside a piecewise definition, as in "
                "{x = 0: 1, 0}",
                7, 7},
        Refusal{"sin(x) = x", "sin is a word of the notation and cannot be defined", 1, 3},
        Refusal{"pi = 3", "pi is a word of the notation and cannot be defined", 1, 2},
        Refusal{"f(t) = t + x", "x at 12 is not a variable here: the variable is t", 12, 12},
        Refusal{"f(x) = f(x - 1) + 1", "f is defined through itself: f → f", 8, 15}));

// A definition's own message, in its own text, and the cycles between them.
TEST(StandardNotation, DefinitionsThatDoNotRead) {
  struct Case {
    const char* text;
    // The whole list given to the compiler, in this order; the index below counts in it from 0.
    std::vector<std::string> definitions;
    const char* message;
    // The definition in whose text the fault stands, which need not be the one the row names; -1
    // when the columns are in the row.
    int definition;
    int first;
    int last;
  };
  // A cycle is reported at the use that closes it. With f(x) = g(x) and g(x) = f(x) + 1, the row
  // enters f, f enters g, and the f at 8–11 in g is the fault, so the index is 1 while the chain
  // is told from f. A name defined twice is reported at its use in the row instead, hence -1. The
  // last two rows fail only because a derivative is asked for: gamma(x) and x! read well by
  // themselves.
  for (const Case& c : std::initializer_list<Case>{
           {"f(x) + 1",
            {"f(x) = x +"},
            "In the definition of f: Something is missing after ‘+’ at 10",
            0,
            10,
            10},
           {"f(x)",
            {"f(x) = sinx"},
            "In the definition of f: Unknown word ‘sinx’ at 8–11: write sin x or sin(x)",
            0,
            8,
            11},
           {"f(x)",
            {"f(x) = x @ 1"},
            "In the definition of f: Unknown character ‘@’ at 10",
            0,
            10,
            10},
           {"f(x)",
            {"f(x) = g(x)", "g(x) = f(x) + 1"},
            "In the definition of g: f is defined through itself: f → g → f",
            1,
            8,
            11},
           {"h(1)",
            {"f(x) = g(x)", "g(x) = h(x)", "h(x) = f'(x)"},
            "In the definition of g: h is defined through itself: h → f → g → h",
            1,
            8,
            11},
           {"a",
            {"a = b + 1", "b = a"},
            "In the definition of b: a is defined through itself: a → b → a",
            1,
            5,
            5},
           {"f(x)", {"f(x) = x", "f(x) = 2x"}, "f at 1–4 is defined more than once", -1, 1, 4},
           {"a + 1",
            {"a = 2x"},
            "In the definition of a: The constant a cannot depend on x: write a(x) = … for a "
            "function",
            0,
            6,
            6},
           {"f(x)",
            {"f(t) = t x"},
            "In the definition of f: x at 10 is not a variable here: the "
            "variable is t",
            0,
            10,
            10},
           {"v'(x)",
            {"v(x) = gamma(x)"},
            "In the definition of v: The derivative of gamma(x) at 8–15 cannot be formed",
            0,
            8,
            15},
           {"v'(x)",
            {"v(x) = x!"},
            "In the definition of v: The derivative of x! at 8–9 cannot be formed",
            0,
            8,
            9}}) {
    const TStandardProgram compiled = CompileStandard(c.text, c.definitions, Options());
    // Without an error there is nothing to compare, so the test ends; the text in the message
    // tells which row it was.
    ASSERT_TRUE(compiled.Error) << c.text;
    EXPECT_EQ(EnglishText(compiled.Error), c.message) << c.text;
    EXPECT_EQ(compiled.Error.Definition, c.definition) << c.text;
    EXPECT_EQ(compiled.Error.First, c.first) << c.text;
    EXPECT_EQ(compiled.Error.Last, c.last) << c.text;
  }
}

// Definitions that are not used cannot refuse a row, however they read.
TEST(StandardNotation, UnusedDefinitionsAreNotRead) {
  // Four definitions that would each be refused if used: an unknown word, a function defined
  // through itself, and one name defined twice. The row names none of them, which lets a user
  // leave a half-written definition in the list without losing the other rows.
  const TStandardProgram compiled =
      CompileStandard("2x", {"f(x) = sinx", "g(x) = g(x)", "h(x) = x", "h(x) = 2x"}, Options());
  EXPECT_FALSE(compiled.Error) << EnglishText(compiled.Error);
  // Being given to the compiler is not being used: the list must stay empty, not merely the error.
  EXPECT_TRUE(compiled.DefinitionsUsed.empty());
}

TEST(StandardNotation, TooLongAndTooDeep) {
  std::string sum = "x";
  // One x and 127 times "+x" make 128 operands and 127 additions, exactly 255 items, the longest
  // program accepted.
  for (int i = 0; i < 127; ++i) sum += "+x";
  EXPECT_FALSE(CompileStandard(sum).Error);  // 255 items
  // One more "+x" adds an operand and an addition, so the count goes from 255 to 257 and passes
  // the limit.
  const TStandardProgram longer = CompileStandard(sum + "+x");
  EXPECT_EQ(EnglishText(longer.Error),
            "The expression is too long to compile: it needs more than 255 steps");
  const TStandardProgram deep =
      CompileStandard(std::string(300, '(') + "x" + std::string(300, ')'));
  // Column 101 is the 101st opening bracket: the reader gives up there, well before the x at 301,
  // so the depth it can reach does not grow with the text.
  EXPECT_EQ(EnglishText(deep.Error), "The expression is nested too deeply at 101");
  // Signs nest as brackets do, but have nothing to close. That the call returns at all is half of
  // the test, so the message is left open.
  EXPECT_TRUE(CompileStandard(std::string(100000, '-') + "x").Error);
  // Definitions nest without bound: a chain of 2000 of them, each one
  // deeper than the one it uses, is refused before it exhausts the stack.
  auto name = [](int n) {
    // The prefix gives number 0 a name, as the loop adds no letter for it.
    std::string letters = "q";
    // Writes n in base 26, lowest digit first: 1 gives "qb" and 26 gives "qab". Different numbers
    // get different names, which matters because a name defined twice would be refused for that
    // reason instead of for the depth.
    for (; n > 0; n /= 26) letters += static_cast<char>('a' + n % 26);
    return letters;
  };
  std::vector<std::string> chain;
  // Definition n uses definition n + 1, as in q(x) = -qb(x^2). The sign and the square add nesting
  // and items at every link.
  for (int n = 0; n < 2000; ++n) chain.push_back(name(n) + "(x) = -" + name(n + 1) + "(x^2)");
  // Ends the chain. Without it the last link would use an undefined name, and that could be the
  // error reported.
  chain.push_back(name(2000) + "(x) = x");
  // Asks for the derivative, so that forming derivatives through the chain is held to the limit as
  // well as reading it.
  const TStandardProgram chained = CompileStandard(name(0) + "'(x)", chain);
  // Looks for the phrase only, as the full message also says where the limit was met, and that is
  // no part of the promise.
  EXPECT_NE(EnglishText(chained.Error).find("nested too deeply"), std::string::npos)
      << EnglishText(chained.Error);
  // A shorter chain is only too long.
  chain.resize(150);
  // The cut removed the definition that closed the chain, and link 149 uses name(150), so that
  // name has to be defined anew.
  chain.push_back(name(150) + "(x) = x");
  // Calls are replaced by the bodies they name, so the 150 squares alone bring 300 items, a
  // constant and a power each, which is over 255. The depth of 150 links is still allowed; the
  // length is what refuses it.
  EXPECT_EQ(EnglishText(CompileStandard(name(0) + "(x)", chain).Error),
            "The expression is too long to compile: it needs more than 255 steps");
}

// --- Values that do not exist ------------------------------------------------------

struct Undefined {
  const char* text;
  // A point where the text, which compiles, has no value.
  double x;
  const char* message;
  // The part of the text that has no value, not the whole row: in "1 + ln(x - 2)" it is 5–13.
  // Columns count characters and not bytes, so "√(1 - x)" ends at 8 although its first sign takes
  // three bytes in UTF-8.
  int first;
  int last;
  // The index of the definition the columns are in, or -1 for the row. The sq(x) row gives 5 and
  // 9–15, a place in the text of sq, not in the five characters of the row.
  int definition = -1;
};

// Prints the point too, because here the fault depends on x and not on the text alone.
std::ostream& operator<<(std::ostream& os, const Undefined& c) {
  return os << "«" << c.text << "» at " << c.x;
}

// The third fixture without state, for texts that compile and are refused at a certain x. The
// evaluation reports an error, and a description built from it gives the sentence and the place.
class SaysWhy : public testing::TestWithParam<Undefined> {};

TEST_P(SaysWhy, WithTheFunctionAndItsArgument) {
  const Undefined& c = GetParam();
  const TStandardProgram compiled = CompileStandard(c.text, Definitions(), Options());
  // These faults depend on x, so compiling must succeed; a refusal at this stage would be a
  // different error.
  ASSERT_FALSE(compiled.Error) << EnglishText(compiled.Error);
  const standardtest::Evaluation out = Evaluate(compiled, c.x);
  // Prints the value that came out instead, which is the first thing to know when a domain check
  // has stopped working.
  ASSERT_NE(out.error, "") << "gave " << out.value;
  EXPECT_EQ(out.message, c.message);
  // The place comes from the description of the evaluation's error, not from compiled.Error, which
  // is empty here.
  EXPECT_EQ(out.described.First, c.first);
  EXPECT_EQ(out.described.Last, c.last);
  EXPECT_EQ(out.described.Definition, c.definition);
}

// Messages quote the argument as it was typed, followed by its value, so ln(x - 2) at 1 speaks of
// x - 2 = -1. Values very near a forbidden 0 count as 0: 1/x and log x refuse 1e-16 and say that
// it is too close, and tan x refuses the double nearest to its pole, where the computed cosine is
// tiny but not 0. In a definition the message uses the definition's own letter, u for sq.
INSTANTIATE_TEST_SUITE_P(
    Domains, SaysWhy,
    testing::Values(
        Undefined{"ln x", -1, "ln is defined for x > 0 only (x = -1)", 1, 4},
        Undefined{"ln(x)", 0, "ln is defined for x > 0 only (x = 0)", 1, 5},
        Undefined{"1 + ln(x - 2)", 1, "ln is defined for x - 2 > 0 only (x - 2 = -1)", 5, 13},
        Undefined{"log x", 1e-16, "log is defined for x > 0 only (x = 1e-16, too close to 0)", 1,
                  5},
        Undefined{"log2(x)", -3, "log2 is defined for x > 0 only (x = -3)", 1, 7},
        Undefined{"sqrt x", -4, "sqrt is defined for x ≥ 0 only (x = -4)", 1, 6},
        Undefined{"√(1 - x)", 2, "sqrt is defined for 1 - x ≥ 0 only (1 - x = -1)", 1, 8},
        Undefined{"1/x", 0, "Division by zero: x = 0", 1, 3},
        Undefined{"1/(x - 1)", 1, "Division by zero: x - 1 = 0", 1, 9},
        Undefined{"2/x", 1e-16, "Division by zero: x = 1e-16, too close to 0", 1, 3},
        Undefined{"tan x", kPi / 2,
                  "tan is not defined at x = 1.5707963267948966, where the cosine is 0", 1, 5},
        Undefined{"cot x", 0, "cot x is not defined at x = 0", 1, 5},
        Undefined{"csc(x)", 0, "csc(x) is not defined at x = 0", 1, 6},
        Undefined{"asin x", 2, "asin is defined for -1 ≤ x ≤ 1 only (x = 2)", 1, 6},
        Undefined{"arccos(2x)", 1, "arccos is defined for -1 ≤ 2x ≤ 1 only (2x = 2)", 1, 10},
        Undefined{"acosh x", 0, "acosh is defined for x ≥ 1 only (x = 0)", 1, 7},
        Undefined{"atanh x", 1, "atanh is defined for -1 < x < 1 only (x = 1)", 1, 7},
        Undefined{"gamma(x)", -2,
                  "gamma is not defined at 0 and the negative whole numbers "
                  "(x = -2)",
                  1, 8},
        Undefined{"x!", -1, "x! is not defined for the negative whole numbers (x = -1)", 1, 2},
        Undefined{"x^(1/3)", -8,
                  "A power with the exponent 0.3333333333333333 needs a base > 0 "
                  "(x = -8): write root(n, x) for a root of a negative number",
                  1, 7},
        Undefined{"x^-1", 0, "0 has no negative power (x = 0, exponent -1)", 1, 4},
        Undefined{"root(x, 8)", 2.5, "root(n, x) needs a whole number n ≥ 1 (n = 2.5)", 1, 10},
        Undefined{"root(4, x)", -16, "An even root is defined for x ≥ 0 only (x = -16)", 1, 10},
        Undefined{"root(2, x)", -1, "An even root is defined for x ≥ 0 only (x = -1)", 1, 10},
        Undefined{"atan2(x, x)", 0, "atan2(y, x) is not defined for y = x = 0", 1, 11},
        Undefined{"mod(1, x)", 0, "mod(a, b) needs b ≠ 0 (x = 0)", 1, 9},
        Undefined{"log(x, 8)", 1, "The base of a logarithm must not be 1 (x = 1)", 1, 9},
        Undefined{"{x < 0: -x}", 1, "No piece of the definition at 1–11 applies at x = 1", 1, 11},
        Undefined{"2 + {x < 0: -x, x > 1: x}", 0.5,
                  "No piece of the definition at 5–25 applies at x = 0.5", 5, 25},
        Undefined{"sq(x)", -1, "In the definition of sq: sqrt is defined for u ≥ 0 only (u = -1)",
                  9, 15, 5}));

// Where a derivative does not exist, and where its function does not: the
// message is about the definition's text.
TEST(StandardNotation, DerivativesSayWhy) {
  // The order matters: the last number of each row below is an index into this list, and the
  // columns are counted in these texts, not in the row that asks for the derivative.
  const std::vector<std::string> definitions = {"f(x) = |x|", "l(x) = 1 + ln(x)", "g(x) = sqrt x",
                                                "q(x) = floor x", "r(x) = min(x, 1)"};
  // The derivative of 1 + ln(x) is 1/x, which has a value at -1, but the function has none there,
  // so the derivative is refused too, with the message of ln. The second derivative keeps that
  // rule. The other rows are points where the function exists and its slope does not: the corner
  // of |x| at 0, the vertical tangent of sqrt x at 0, the jump of floor x at 2 and the tie of
  // min(x, 1) at 1.
  for (const Undefined& c : std::initializer_list<Undefined>{
           {"f'(x)", 0, "In the definition of f: |x| has no derivative where x = 0", 8, 10, 0},
           {"l'(x)", -1, "In the definition of l: ln is defined for x > 0 only (x = -1)", 12, 16,
            1},
           {"l''(x)", 0, "In the definition of l: ln is defined for x > 0 only (x = 0)", 12, 16, 1},
           {"g'(x)", 0, "In the definition of g: sqrt x has no derivative where x = 0", 8, 13, 2},
           {"q'(x)", 2,
            "In the definition of q: floor x has no derivative at its jump, where x = 2", 8, 14, 3},
           {"r'(x)", 1,
            "In the definition of r: min(x, 1) has no derivative where its arguments are equal "
            "(x = 1)",
            8, 16, 4}}) {
    const TStandardProgram compiled = CompileStandard(c.text, definitions, Options());
    // Forming the derivative succeeds for all of these; what is missing is its value at one point.
    // Functions whose derivative cannot be formed at all are refused by the compiler instead.
    ASSERT_FALSE(compiled.Error) << c.text << ": " << EnglishText(compiled.Error);
    const standardtest::Evaluation out = Evaluate(compiled, c.x);
    EXPECT_EQ(out.message, c.message) << c.text;
    EXPECT_EQ(out.described.First, c.first) << c.text;
    EXPECT_EQ(out.described.Last, c.last) << c.text;
    EXPECT_EQ(out.described.Definition, c.definition) << c.text;
  }
}

TEST(StandardNotation, DescribesOnlyRefusals) {
  // Compiled with the default definitions and options, as nothing but x is read.
  const TStandardProgram compiled = CompileStandard("ln x");
  const standardtest::Evaluation out = Evaluate(compiled, 2);
  EXPECT_EQ(out.error, "");
  // A description goes with an error. At x = 2, ln x has a value, so the description must test as
  // false and not carry a place or a message.
  EXPECT_FALSE(out.described);
}

// --- What a row is, and what it reads -------------------------------------------------

TEST(StandardNotation, FormsNamesAndWhatARowReads) {
  // The letter of the left side becomes the variable, so t does not count among the parameters
  // here, while k does.
  const TStandardProgram function = CompileStandard("f(t) = t^2 + k", {}, Options());
  EXPECT_EQ(function.Form, TStandardForm::FunctionDefinition);
  EXPECT_EQ(function.Name, "f");
  EXPECT_EQ(function.Letter, 't');
  EXPECT_TRUE(function.ReadsVariable);
  // One flag for each letter from a to z. The empty braces set them all to false, so comparing
  // whole arrays also proves that no other letter is marked.
  std::array<bool, 26> expected{};
  expected['k' - 'a'] = true;
  EXPECT_EQ(function.ParametersRead, expected);

  // No variable on the right makes this a constant and not a function. The name is kept in lower
  // case, which is how Area and area come to be the same name.
  const TStandardProgram constant = CompileStandard("Area = 2", {}, Options());
  EXPECT_EQ(constant.Form, TStandardForm::ConstantDefinition);
  EXPECT_EQ(constant.Name, "area");
  EXPECT_FALSE(constant.ReadsVariable);

  const TStandardProgram row = CompileStandard("y = g(x) + b + t", Definitions(), Options());
  ASSERT_FALSE(row.Error) << EnglishText(row.Error);
  // "y =" in front does not define anything: the row is a plain expression and not a definition of
  // y.
  EXPECT_EQ(row.Form, TStandardForm::Expression);
  // The row names g alone; f and a come in through the body of g. Whoever watches this list for
  // changes must see such indirect uses too, or a row would keep its old values after f was
  // edited.
  EXPECT_EQ(row.DefinitionsUsed, (std::vector<int>{0, 1, 2}));
  // Clears the k of the first part before the array is used again.
  expected = {};
  expected['b' - 'a'] = true;
  // The same t was the variable in the first row of this test; here the variable is x, so t is an
  // ordinary parameter.
  expected['t' - 'a'] = true;  // every letter but x, e and the names is a parameter
  EXPECT_EQ(row.ParametersRead, expected);
  // 1 + 0.5 + 1: g(2) is -1 + 2 = 1, b is 0.5 and t is 1. Halves and whole numbers are exact in
  // binary, so plain equality is fair.
  EXPECT_EQ(Evaluate(row, 2).value, 1 + 0.5 + 1);  // g(2) = f(0) + a
}

TEST(StandardNotation, ParametersAreWrittenWithTheirValues) {
  TStandardOptions options;
  // The array is indexed by letter from 0; the difference is 0 and is written out to show which
  // letter is meant.
  options.Parameters['a' - 'a'] = 0.25;
  const TStandardProgram compiled = CompileStandard("a x", {}, options);
  // The program holds the number 0.25 and no trace of the letter a, so a parameter that changes
  // later needs a new compilation. The space between a and x has become a multiplication.
  EXPECT_EQ(enginetest::ProgramText(compiled.Program), "$0.25, X, *, %");
}

TEST(StandardNotation, AnotherVariable) {
  TStandardOptions options = Options();
  // From here on t is what x was. Options() also supplies k, so the row below still has one letter
  // that is a parameter.
  options.Variable = 't';
  const TStandardProgram compiled = CompileStandard("cos t + k", {"f(x) = x^2"}, options);
  ASSERT_FALSE(compiled.Error);
  // The variable appears as T and the parameter k as its value, $3, with operands before the
  // operation that uses them.
  EXPECT_EQ(enginetest::ProgramText(compiled.Program), "T, 0xC9, $3, +, %");
  // With t as the variable, x does not turn into a parameter: it is refused, so a row written for
  // the wrong variable cannot quietly take a fixed value.
  EXPECT_EQ(EnglishText(CompileStandard("x + t", {}, options).Error),
            "x at 1 is not a variable here: the variable is t");
  // A definition's own letter is its own, whatever the row's.
  EXPECT_EQ(enginetest::ProgramText(CompileStandard("f(t)", {"f(x) = x^2"}, options).Program),
            "T, $2, ^, %");
}

TEST(StandardNotation, Degrees) {
  // The same options with the angles in degrees.
  const TStandardOptions degrees = Options(true);
  struct Case {
    const char* text;
    double x;
    double expected;
  };
  // Degrees apply to what goes into sin, cos, tan and cot and to what comes out of asin, acos,
  // atan and atan2, but not to sinh. The degree sign must change nothing in this mode: sin 30°
  // stays 0.5 and x° at 90 stays 90, where a second conversion would give about 1.57.
  for (const Case& c : std::initializer_list<Case>{{"sin x", 30, 0.5},
                                                   {"cos x", 60, 0.5},
                                                   {"tan 45", 0, 1},
                                                   {"asin 1", 0, 90},
                                                   {"acos(0.5)", 0, 60},
                                                   {"atan x", 1, 45},
                                                   {"atan2(1, -1)", 0, 135},
                                                   {"sin 30°", 0, 0.5},
                                                   {"cot 45°", 0, 1},
                                                   {"sinh x", 1, std::sinh(1.0)},
                                                   {"x°", 90, 90}}) {
    const TStandardProgram compiled = CompileStandard(c.text, {}, degrees);
    ASSERT_FALSE(compiled.Error) << c.text;
    // An absolute tolerance: conversion by pi rounds, so values such as 0.5 and 135 need not come
    // out to the last bit.
    EXPECT_NEAR(Evaluate(compiled, c.x).value, c.expected, 1e-13) << c.text;
  }
  // In radians the degree sign converts.
  EXPECT_NEAR(Evaluate(CompileStandard("x°", {}, Options()), 180).value, kPi, 1e-15);
}

}  // namespace
