// The standard notation's programs against the plain reference evaluator
// (tests/reference), bit for bit on both of the evaluator's arithmetic
// paths: every text of its tests at a spread of x, derivatives of a table of
// definitions (which also agree with a central difference of their
// function), and a million generated programs of its items, seeded so that
// a failure repeats.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "EvaluationPaths.h"
#include "ReferenceEvaluator.h"
#include "StandardTestSupport.h"

namespace {

using enginetest::Capture;
using enginetest::Captured;
using enginetest::Exact;
using enginetest::ProgramText;

// Handed to the reference with each program: one that would need more power steps than these 65536
// ends in TBudgetExceeded, and Compare then returns nothing instead of letting a huge power hold
// up the run.
constexpr std::uint64_t kPowerSteps = 1 << 16;

// Both paths against the reference at X = T = x; the reference's outcome,
// or nothing when it would exceed the power budget.
std::optional<Captured> Compare(const TPostfixProgram& program, double x) {
  enginetest::Variables vars;
  vars.X = x;
  vars.T = x;
  const TVariables pointers = vars.Pointers();
  Captured expected;
  try {
    // The reference runs first, so a program over the budget leaves before either arithmetic path
    // has run and counts as neither agreement nor failure.
    expected = Capture([&](std::string& error) {
      return reference::EvaluatePostfix(program, error, pointers, kPowerSteps);
    });
  } catch (const reference::TBudgetExceeded&) {
    return std::nullopt;
  }
  for (TArithmetic arithmetic : {TArithmetic::FusedMultiplyAdd, TArithmetic::ExtendedOnly}) {
    const Captured got = Capture([&](std::string& error) {
      return EvaluatePostfixWith(arithmetic, program, error, pointers);
    });
    // EXPECT and not ASSERT: ASSERT needs a function returning void, and this way both paths
    // report on the same program. Callers that loop look at HasFailure afterwards.
    EXPECT_EQ(got, expected) << (arithmetic == TArithmetic::ExtendedOnly ? "extended" : "fused")
                             << " path\n  program " << ProgramText(program)
                             << "\n  x = " << Exact(x);
  }
  return expected;
}

// The string literals of the standard notation's test sources.
std::set<std::string> StandardTestTexts() {
  std::set<std::string> texts;
  // The iterator's order is unspecified and it does not enter subdirectories. Collecting into a
  // set gives the texts a fixed order and drops repeats.
  for (const auto& entry : std::filesystem::directory_iterator(GRAPH2D_ENGINE_TEST_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("Standard", 0) != 0) continue;
    std::ifstream file(entry.path());
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string source = buffer.str();
    // A small scanner instead of a parser. Each branch leaves i on the last character it consumed,
    // and the loop's ++i steps past it.
    for (std::size_t i = 0; i < source.size(); ++i) {
      // Comments are skipped first, so that a quote or an apostrophe inside one does not open a
      // literal. Without a closing newline, find gives npos, which min turns into the end of the
      // source.
      if (source.compare(i, 2, "//") == 0) {
        i = std::min(source.find('\n', i), source.size());
        continue;
      }
      // Character literals are skipped so that '"' does not open a string. The search for the
      // closing quote starts at i + 2, past the one character, or at i + 3 after a backslash: in
      // '\'' the quote at i + 2 is the escaped one and the one at i + 3 closes.
      if (source[i] == '\'') {
        i = std::min(source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2)), source.size());
        continue;
      }
      if (source[i] != '"') continue;
      std::string text;
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        // The backslash is dropped and the next character kept as it stands, so an escaped quote
        // joins the text without ending it.
        if (source[i] == '\\') ++i;
        text += source[i];
      }
      texts.insert(text);
    }
  }
  return texts;
}

TEST(StandardReference, EveryTextOfTheTestsAtASpreadOfX) {
  const std::set<std::string> texts = StandardTestTexts();
  // With no sources found, the loops below would compare nothing and pass.
  ASSERT_GT(texts.size(), 300U) << "the test sources were not found or read";
  std::size_t compiled = 0;
  for (const std::string& text : texts) {
    for (bool degrees : {false, true}) {
      const TStandardProgram program =
          CompileStandard(text, standardtest::Definitions(), standardtest::Options(degrees));
      // The literals also include header names, messages and texts that are meant to be refused;
      // whatever does not compile is passed over here.
      if (program.Error) continue;
      ++compiled;
      // Both zeros are there because the comparison is of bits, 30 and 90 suit the runs in
      // degrees, and 1.5707963267948966 is the double nearest to pi/2. At 171.5 the gamma function
      // is close to the top of the double range, and e^-x at -710 is beyond it.
      for (double x : {0.0, -0.0, 1.0, -1.0, 0.5, -2.5, 3.0, 7.25, 1e-16, -1e-300, 1e300, 30.0,
                       90.0, 1.5707963267948966, 171.5, -710.0}) {
        Compare(program.Program, x);
        // One disagreement is enough; going on could repeat it for many more texts and points.
        if (HasFailure()) return;
      }
    }
  }
  // A text counts once in radians and once in degrees, so passing takes at least 151 different
  // texts that compile.
  EXPECT_GT(compiled, 300U);
}

// --- Derivatives ------------------------------------------------------------------------

struct Derivable {
  const char* definition;  // of f, in terms of x
  // Points where f, f' and f'' all exist, also a step h to either side.
  std::vector<double> xs;
  bool degrees = false;
};

// GoogleTest prints a case's parameter through this operator, so a failure shows the definition.
std::ostream& operator<<(std::ostream& os, const Derivable& c) {
  return os << "«" << c.definition << "»" << (c.degrees ? " in degrees" : "");
}

class Derivatives : public testing::TestWithParam<Derivable> {};

// f' and f'' as the evaluator computes them are what the reference
// evaluator makes of the same programs, and a central difference of f and
// of f' agrees with them.
TEST_P(Derivatives, AgreeWithTheReferenceAndACentralDifference) {
  const Derivable& c = GetParam();
  // s is defined for every case, so that a definition can call another function or its derivative.
  // The letters k and b come from Options as 3 and 0.5.
  const std::vector<std::string> definitions = {"f(x) = " + std::string(c.definition),
                                                "s(x) = sin x + x^2"};
  const TStandardOptions options = standardtest::Options(c.degrees);
  const TStandardProgram f = CompileStandard("f(x)", definitions, options);
  const TStandardProgram first = CompileStandard("f'(x)", definitions, options);
  const TStandardProgram second = CompileStandard("f''(x)", definitions, options);
  for (const TStandardProgram* program : {&f, &first, &second}) {
    ASSERT_FALSE(program->Error) << EnglishText(program->Error);
  }
  // A refusal at a neighbouring point fails the test with its message, instead of its value
  // slipping into the difference quotient unnoticed.
  auto value = [](const TStandardProgram& program, double x) {
    const standardtest::Evaluation out = standardtest::Evaluate(program, x);
    EXPECT_EQ(out.error, "") << "at x = " << x << ": " << out.message;
    return out.value;
  };
  for (double x : c.xs) {
    const std::optional<Captured> d1 = Compare(first.Program, x);
    const std::optional<Captured> d2 = Compare(second.Program, x);
    // Compare gives nothing for a program over the power budget, and both results are dereferenced
    // below.
    ASSERT_TRUE(d1 && d2);
    // The step grows with x: 1e-5 at x = 0.5, 0.002 at x = 200. A central difference errs by about
    // h^2 from truncation and by rounding error divided by h, and this size keeps both far below
    // the tolerance of 1e-6.
    const double h = 1e-5 * std::max(1.0, std::fabs(x));
    const double slope = (value(f, x + h) - value(f, x - h)) / (2 * h);
    // Taken from f', which the slope has just checked. A second difference of f would divide its
    // rounding error by h^2, about 1e-10, and lose too many digits.
    const double bend = (value(first, x + h) - value(first, x - h)) / (2 * h);
    const double d1Value = std::bit_cast<double>(d1->bits);
    const double d2Value = std::bit_cast<double>(d2->bits);
    // The tolerance is relative, so a difference of exactly 0 asks for a derivative of exactly 0.
    // This happens for the piece 2x at x = 0.5, where f' is 2 on both sides and f'' must be 0.
    EXPECT_NEAR(d1Value, slope, 1e-6 * std::fabs(slope)) << "f' at x = " << x;
    EXPECT_NEAR(d2Value, bend, 1e-6 * std::fabs(bend)) << "f'' at x = " << x;
  }
}

// A new point should keep away from zeros of f' and f'', unless the difference cancels exactly
// there: the tolerance shrinks with the slope while the rounding noise in it does not.
INSTANTIATE_TEST_SUITE_P(
    Elementary, Derivatives,
    testing::Values(Derivable{"x^3 - 2x + 1", {-1.5, 0.7, 2}},
                    Derivable{"sin(x) cos(2x)", {-1, 0.3, 2}},
                    Derivable{"e^(-x^2)", {-1.2, 0.4, 2}}, Derivable{"ln(x^2 + 1)", {-2, 0.5, 3}},
                    Derivable{"sqrt(x^2 + 1)", {-2, 0.5, 3}}, Derivable{"x^x", {0.5, 1.5, 3}},
                    Derivable{"1/(1 + x^2)", {-2, 0.4, 3}},
                    Derivable{"(x^2 - 1)/(x + 3)", {-1, 0.5, 2}},
                    Derivable{"e^x/x", {0.5, 2, -1.5}}, Derivable{"x sin(1/x)", {0.3, 1, 2}},
                    Derivable{"2^x", {-1, 0.5, 3}}, Derivable{"x^2.5", {0.5, 2}},
                    Derivable{"10^(x/2)", {-1, 0.5, 2}}, Derivable{"x^-2", {-1.5, 0.5, 2}},
                    Derivable{"(sin x)^x", {0.5, 1.2, 2.5}}, Derivable{"sin^2 x", {0.3, 1, 2}}));

// The points stay inside each domain with room for the step: asin(x/2) reaches 0.6 and atanh(x/2)
// reaches 0.75. root(3, x) is also taken at -2, where an odd root is real.
INSTANTIATE_TEST_SUITE_P(
    Functions, Derivatives,
    testing::Values(Derivable{"tan x", {-1, 0.4, 1.2}}, Derivable{"cot x", {0.5, 2}},
                    Derivable{"sec x", {0.3, 2}}, Derivable{"csc x", {0.5, 2}},
                    Derivable{"atan(2x)", {-1, 0.3, 2}}, Derivable{"asin(x/2)", {-1, 0.3, 1.2}},
                    Derivable{"acos(x/3)", {-2, 0.5, 2.5}}, Derivable{"atan2(x, 2)", {-2, 0.5, 3}},
                    Derivable{"atan2(1, x)", {-2, 0.5, 3}}, Derivable{"x ln x", {0.5, 2, 5}},
                    Derivable{"log(x^2 + 1)", {-2, 0.5, 3}},
                    Derivable{"log2(x^2 + 1)", {-2, 0.5, 3}}, Derivable{"log(3, x)", {0.5, 2, 9}},
                    Derivable{"cbrt(x^2 + 1)", {-2, 0.5, 3}},
                    Derivable{"root(4, x^2 + 1)", {-2, 0.5, 3}},
                    Derivable{"root(3, x)", {-2, 0.5, 3}}, Derivable{"sinh x", {-1, 0.5, 2}},
                    Derivable{"cosh(x/2)", {-1, 0.5, 2}}, Derivable{"tanh(2x)", {-1, 0.3, 0.8}},
                    Derivable{"asinh x", {-1, 0.5, 2}}, Derivable{"acosh(x + 3)", {-1, 0, 2}},
                    Derivable{"atanh(x/2)", {-1, 0.5, 1.5}},
                    Derivable{"exp(sin x)", {-1, 0.5, 2}}));

// Kinks, jumps and pieces, away from where the derivative does not exist;
// other definitions, their derivatives, parameters and degrees.
INSTANTIATE_TEST_SUITE_P(
    PiecesAndNames, Derivatives,
    testing::Values(
        Derivable{"|x| + x^2", {-1.5, 0.5}}, Derivable{"{x < 0: -x^3, x^2}", {-1, 0.5, 2}},
        Derivable{"{x < 0 or x > 1: x^3, 2x}", {-1, 0.5, 2}},
        Derivable{"min(x^2, 2)", {-1, 0.5, 2}}, Derivable{"max(sin x, cos x)", {0, 1.5}},
        Derivable{"floor(x) + x^2", {0.5, 1.5}}, Derivable{"frac(x) x", {0.25, 1.5}},
        Derivable{"mod(x^2, 3)", {0.5, 1.2, 2}}, Derivable{"round(x) x", {0.2, 1.3}},
        Derivable{"sign(x) x^2", {-1, 2}}, Derivable{"s(x)^2 + s(2x)", {-1, 0.5, 2}},
        Derivable{"s'(x) x", {-1, 0.5, 2}}, Derivable{"s(s(x))", {-1, 0.5, 1}},
        Derivable{"k x^2 + b x", {-1, 0.5, 2}}, Derivable{"sin x", {10, 45, 200}, true},
        Derivable{"atan(x) + cos(x°)", {-2, 1, 3}, true}, Derivable{"sin(x°)", {10, 45, 200}}));

// A row's own derivative is the one of the function it would define, and
// the derivative of a program of the control panel's language the one of
// the same expression in this notation.
TEST(StandardReference, DerivativesOfRowsAndPrograms) {
  // The bodies write every product with *, so that both languages can read them.
  for (const char* body : {"x^3-2*x+1", "sin(x)*x", "exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)",
                           "sqrt(x*x+1)/(x+3)", "arctan(x)^2-x", "x^2.5"}) {
    for (int order = 1; order <= 3; ++order) {
      TStandardOptions options;
      options.Derivative = order;
      const TStandardProgram row = CompileStandard(body, {}, options);
      // One apostrophe for each order: order 2 asks for f''(x).
      const TStandardProgram named =
          CompileStandard("f" + std::string(static_cast<std::size_t>(order), '\'') + "(x)",
                          {"f(x) = " + std::string(body)});
      ASSERT_FALSE(row.Error || named.Error) << body;
      // Comparing the items is stricter than comparing values: both routes have to build the same
      // program, not just an equivalent one.
      EXPECT_EQ(ProgramText(row.Program), ProgramText(named.Program)) << body << ", " << order;
      // The panel's program: the same one where both languages write the
      // same items, the same values where they differ (-x^2/2 negates
      // x^2/2 there, x^2 here).
      TPostfixProgram classic;
      std::string error;
      ToPostfix(body, error, classic);
      ASSERT_EQ(error, "") << body;
      const TStandardProgram derived = DeriveProgram(classic, order);
      ASSERT_FALSE(derived.Error) << body << ": " << EnglishText(derived.Error);
      if (ProgramText(classic) == ProgramText(CompileStandard(body).Program)) {
        EXPECT_EQ(ProgramText(derived.Program), ProgramText(named.Program)) << body;
      }
      for (double x : {0.5, 1.5, 2.5}) {
        const double expected = standardtest::Evaluate(named, x).value;
        // Programs with different items may round differently, hence a relative tolerance here
        // where the other comparisons are exact.
        EXPECT_NEAR(standardtest::Evaluate(derived, x).value, expected, 1e-13 * std::fabs(expected))
            << body << ", " << order << " at x = " << x;
      }
    }
  }
  // Other letters are the program's variables, constant in x.
  TPostfixProgram classic;
  std::string error;
  ToPostfix("k*x^2+y", error, classic);
  // This is K * (2 * X). Y is constant in x and leaves no item behind, not even an added zero.
  EXPECT_EQ(ProgramText(DeriveProgram(classic, 1).Program), "K, $2, X, *, *, %");
  // fa has no derivative; nor has a program that does not read as one value.
  ToPostfix("fa(x)", error, classic);
  EXPECT_EQ(EnglishText(DeriveProgram(classic, 1).Error), "The derivative of fa cannot be formed");
  ToPostfix("2x", error, classic);
  EXPECT_EQ(EnglishText(DeriveProgram(classic, 1).Error),
            "The derivative of this expression cannot be formed");
  // The compiled program of a piecewise text is refused, while the derivative of a piecewise
  // definition, formed from its text, works in the Derivatives cases above.
  EXPECT_EQ(EnglishText(DeriveProgram(CompileStandard("{x < 0: x, 1}").Program, 1).Error),
            "The derivative of this expression cannot be formed");
  // Refusals name the function, its argument as u.
  ToPostfix("ln(x)", error, classic);
  const TStandardProgram logarithm = DeriveProgram(classic, 1);
  // 1/x alone would give -1 at x = -1, so the message shows that the derived program keeps the
  // domain of ln.
  EXPECT_EQ(standardtest::Evaluate(logarithm, -1).message, "ln is defined for u > 0 only (u = -1)");
  ToPostfix("abs(x)", error, classic);
  EXPECT_EQ(standardtest::Evaluate(DeriveProgram(classic, 1), 0).message,
            "abs has no derivative where x = 0");
}

// --- Generated programs ----------------------------------------------------------------

constexpr std::array<std::uint8_t, 35> kFunctions = {
    fnLog10, fnLog2,  fnCbrt,  fnSinh,  fnCosh,  fnTanh,   fnArSinh, fnArCosh, fnArTanh,
    fnGamma, fnFloor, fnCeil,  fnRound, fnFrac,  fnSign,   opNeg,    fnSin,    fnCos,
    fnExp,   fnLn,    fnSqrt,  fnSqr,   fnAbs,   fnTan,    fnArcTan, fnArcSin, fnArcCos,
    fnLog10, fnSinh,  fnFloor, fnGamma, fnRound, fnArTanh, fnFrac,   fnSign};
// Each of these takes two values and leaves one, which Generate relies on when it lowers depth by
// one. opRoot and opMod are listed twice and so drawn twice as often as the others; kFunctions
// weights some of its entries in the same way.
constexpr std::array<std::uint8_t, 19> kOperators = {
    opAtan2, opRoot,     opMod,  opMin, opMax, opLess, opLessEqual, opGreater, opGreaterEqual,
    opEqual, opNotEqual, opThen, '+',   '-',   '*',    '/',         '^',       opRoot,
    opMod};

double EdgeValue(std::mt19937_64& random) {
  constexpr std::array<double, 24> kEdges = {0.0,   -0.0,  1.0,  -1.0,   2.0,  0.5,   1e-15, 1e-16,
                                             3.0,   -3.0,  4.0,  2.5,    -2.5, 1e300, 171.6, 172.0,
                                             0.999, 1.001, 1000, -1e-20, 64.0, 63.0,  254.0, 7.0};
  switch (random() % 4) {
    case 0:
      return kEdges[random() % kEdges.size()];
    case 1:
      // Halves from -5 to 5. The cast to int comes before the subtraction, which would wrap around
      // in unsigned arithmetic.
      return static_cast<double>(static_cast<int>(random() % 21) - 10) / 2;
    case 2: {
      // Any bit pattern, so every magnitude and the subnormals can occur; infinities and NaNs
      // become 1.
      const double value = std::bit_cast<double>(random());
      return std::isfinite(value) ? value : 1.0;
    }
    default:
      // Magnitudes below 2^9 = 512, since the exponent runs from -6 to 9.
      return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(random),
                        static_cast<int>(random() % 16) - 6);
  }
}

// A program of up to 32 items that mostly keeps one value on the stack at
// its end, as a compiled one does (jumps aside): values, the notation's
// functions and operators, and control items whose Values mostly make
// sense; now and then a kind that no compilation writes.
TPostfixProgram Generate(std::mt19937_64& random) {
  TPostfixProgram program;
  // Every place not written below stays an end item, so the program is closed wherever the writing
  // stops.
  program.fill({kindEnd, 0.0});
  const std::size_t length = 1 + random() % 32;
  // The number of values on the stack if no jump is taken. A jump at run time can make it wrong,
  // which is one way to reach the malformed programs that the test wants to see.
  std::size_t depth = 0;
  std::size_t i = 0;
  // Half of the values are X, three in eight are numbers and one in eight is a load. Loads and
  // stores mostly share the slots 0 to 3, so that a load often finds something stored.
  auto value = [&] {
    const auto roll = random() % 8;
    if (roll < 4) {
      program[i++] = {'X', 0.0};
    } else if (roll < 7) {
      program[i++] = {kindNumber, EdgeValue(random)};
    } else {
      program[i++] = {kindLoad,
                      random() % 16 ? static_cast<double>(random() % 4) : EdgeValue(random)};
    }
    ++depth;
  };
  while (i < length) {
    const auto roll = random() % 100;
    // An empty stack forces a value. At depth 1, rolls below 40 give a value too, and rolls 40 to
    // 59 fail the operator's test on depth and fall through to the jumps. Functions are therefore
    // drawn only at depth 2 or more, where they take 35 rolls in 100 and operators 25.
    if (depth == 0 || (depth == 1 && roll < 40)) {
      value();
    } else if (roll < 35) {
      program[i++] = {kFunctions[random() % kFunctions.size()], 0.0};
    } else if (roll < 60 && depth >= 2) {
      program[i++] = {kOperators[random() % kOperators.size()], 0.0};
      --depth;
    } else if (roll < 70) {
      // Mostly a short jump of 1 to 6; one in sixteen gets an edge value, which may be negative,
      // fractional or huge.
      const double offset =
          random() % 16 ? static_cast<double>(1 + random() % 6) : EdgeValue(random);
      const bool conditional = random() % 2 == 0;
      program[i++] = {conditional ? kindJumpUnless : kindJump, offset};
      // The conditional jump takes its condition off the stack, the plain one takes nothing.
      if (conditional) --depth;
    } else if (roll < 80) {
      // A store is counted as leaving its value on the stack, so depth stays as it is.
      program[i++] = {kindStore,
                      random() % 16 ? static_cast<double>(random() % 4) : EdgeValue(random)};
    } else if (roll < 82) {
      program[i++] = {kindNoValue, 0.0};
    } else if (roll < 83) {
      // Any byte may come up as the kind, even one that pushes or takes values; depth ignores
      // that, so the count may be off from here on.
      program[i++] = {static_cast<std::uint8_t>(random() % 256), EdgeValue(random)};
    } else {
      value();
    }
  }
  // Operators fold the remaining values into one. They come on top of length: 32 values in a row
  // get 31 operators, 63 items in all, well under the bound of 255.
  while (depth > 1 && i < 255) {
    program[i++] = {kOperators[random() % kOperators.size()], 0.0};
    --depth;
  }
  return program;
}

TEST(StandardReference, GeneratedPrograms) {
  std::mt19937_64 random(20270106);
  std::map<std::string, std::size_t> seen;
  constexpr int kPrograms = 1'000'000;
  for (int n = 0; n < kPrograms; ++n) {
    const TPostfixProgram program = Generate(random);
    // x is drawn from the same generator after the program, so one more or one fewer draw in
    // Generate changes every later case.
    const std::optional<Captured> outcome = Compare(program, EdgeValue(random));
    if (HasFailure()) return;
    if (!outcome) {
      ++seen["skipped"];
    } else if (outcome->fault >= 0) {
      ++seen["fault " + std::to_string(outcome->fault)];
    } else {
      ++seen[outcome->error.empty() ? "value" : outcome->error];
    }
  }
  // Guards the generator itself: if a change of its weights made one of these outcomes rare, the
  // comparisons would still pass but hardly test it. Looking up a missing message inserts it with
  // a count of 0.
  for (std::string_view message : {msgMalformedProgram, msgOutsideDomain, msgNoValue,
                                   msgDivisionByZero, msgNegativeRoot, msgBadLogArgument}) {
    EXPECT_GT(seen[std::string(message)], 100U) << message;
  }
  // More than 100,000 of the million programs must end in a value, or most of the run would only
  // compare refusals.
  EXPECT_GT(seen["value"], static_cast<std::size_t>(kPrograms / 10));
  // The counts are printed on a passing run too, as a guide when the weights in Generate are
  // changed.
  for (const auto& [kind, count] : seen) std::printf("  %-46s %zu\n", kind.c_str(), count);
}

}  // namespace
