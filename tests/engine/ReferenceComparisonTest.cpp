// The evaluator against the plain reference evaluator (tests/reference), bit
// for bit: result, message and fault, on both of its arithmetic paths. First
// every text that the engine's tests write, at a spread of x values, then a
// few million generated programs, seeded so that a failure repeats.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "EvaluationPaths.h"
#include "Expression.h"
#include "ReferenceEvaluator.h"

namespace {

using enginetest::Exact;
using enginetest::ProgramText;

// Whole powers of a base near 1 take up to 2^31 multiplications by design;
// cases that would cost more than this are skipped, not compared.
constexpr std::uint64_t kPowerSteps = 1 << 16;

using enginetest::Capture;
using enginetest::Captured;

// Both paths against the reference at X = x; the reference's outcome, or
// nothing when it would exceed the power budget. Failures name the program.
std::optional<Captured> Compare(const TPostfixProgram& program, double x,
                                const std::string& errorAtEntry = "") {
  enginetest::Variables vars;
  vars.X = x;
  const TVariables pointers = vars.Pointers();
  Captured expected;
  try {
    expected = Capture([&](std::string& error) {
      error = errorAtEntry;
      return reference::EvaluatePostfix(program, error, pointers, kPowerSteps);
    });
  } catch (const reference::TBudgetExceeded&) {
    return std::nullopt;
  }
  for (TArithmetic arithmetic : {TArithmetic::FusedMultiplyAdd, TArithmetic::ExtendedOnly}) {
    const Captured got = Capture([&](std::string& error) {
      error = errorAtEntry;
      return EvaluatePostfixWith(arithmetic, program, error, pointers);
    });
    EXPECT_EQ(got, expected) << (arithmetic == TArithmetic::ExtendedOnly ? "extended" : "fused")
                             << " path, got " << got.Text() << ", expected " << expected.Text()
                             << "\n  program " << ProgramText(program) << "\n  x = " << Exact(x);
    if (got != expected) return expected;
  }
  return expected;
}

// Every string literal of the engine's test sources. Most are expression
// texts; the others are refused by both evaluators alike, which is cheap.
std::set<std::string> TestTexts() {
  std::set<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(GRAPH2D_ENGINE_TEST_DIR)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream file(entry.path());
    std::stringstream buffer;
    buffer << file.rdbuf();
    const std::string source = buffer.str();
    for (std::size_t i = 0; i < source.size(); ++i) {
      if (source.compare(i, 2, "//") == 0) {
        i = std::min(source.find('\n', i), source.size());
        continue;
      }
      if (source[i] == '\'') {  // a character literal, '"' among them
        i = std::min(source.find('\'', i + (source[i + 1] == '\\' ? 3 : 2)), source.size());
        continue;
      }
      if (source[i] != '"') continue;
      std::string text;
      for (++i; i < source.size() && source[i] != '"'; ++i) {
        if (source[i] == '\\') ++i;
        text += source[i];
      }
      texts.insert(text);
    }
  }
  return texts;
}

constexpr double kPiHalf = 1.5707963267948966;

const std::vector<double>& SpreadOfX() {
  static const std::vector<double> xs = {0.0,
                                         -0.0,
                                         1.0,
                                         -1.0,
                                         0.5,
                                         -0.5,
                                         2.0,
                                         -3.0,
                                         3.5,
                                         7.0,
                                         12.0,
                                         13.0,
                                         0.1,
                                         -0.7,
                                         1e-15,
                                         std::nextafter(1e-15, 0.0),
                                         -1e-15,
                                         1e-300,
                                         -1e-300,
                                         5e-324,
                                         1e300,
                                         -1e300,
                                         709.7,
                                         710.0,
                                         -745.0,
                                         kPiHalf,
                                         -kPiHalf,
                                         3.141592653589793,
                                         1e10,
                                         3e9,
                                         -3e9,
                                         2147483647.0,
                                         std::nextafter(1.0, 0.0),
                                         std::nextafter(1.0, 2.0),
                                         0x1p63,
                                         1e17};
  return xs;
}

TEST(ReferenceComparison, EveryTextOfTheEngineTestsAtASpreadOfX) {
  const std::set<std::string> texts = TestTexts();
  ASSERT_GT(texts.size(), 200U) << "the test sources were not found or read";
  std::size_t compared = 0;
  for (const std::string& text : texts) {
    TPostfixProgram program = enginetest::Sentinel();
    std::string error;
    try {
      ToPostfix(text, error, program);
    } catch (const FloatingPointFault&) {
      continue;  // a number beyond the range: nothing to evaluate
    }
    for (double x : SpreadOfX()) {
      if (Compare(program, x, error)) ++compared;
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(compared, texts.size() * SpreadOfX().size() / 2);
}

// Entry messages of the conversion pass through; any other text is emptied.
TEST(ReferenceComparison, ErrorTextAtEntry) {
  TPostfixProgram program = enginetest::Sentinel();
  std::string error;
  ToPostfix("x+1", error, program);
  for (const char* entry : {"Chybny vyraz", "Chybne cislo", "Chybný výraz", "stale"}) {
    Compare(program, 2.0, entry);
  }
}

// --- Generated programs ------------------------------------------------------

// Doubles that sit on the edges the evaluation cares about, and random ones.
class TValueSource {
 public:
  explicit TValueSource(std::mt19937_64& random) : random_(random) {}

  double Next() {
    switch (random_() % 8) {
      case 0:
      case 1:
        return Pick(kEdges);
      case 2:
        return static_cast<double>(static_cast<int>(random_() % 41) - 20);
      case 3:
        return static_cast<double>(static_cast<int>(random_() % 81) - 40) / 8;
      case 4: {  // anywhere in the double range, any sign
        const double value = std::bit_cast<double>(random_());
        return std::isfinite(value) ? value : 1.0;
      }
      case 5: {  // a neighbour of an edge
        const double edge = Pick(kEdges);
        return std::nextafter(edge, random_() % 2 ? 1e308 : -1e308);
      }
      default: {  // moderate magnitudes with all their bits
        const double unit = std::uniform_real_distribution<double>(-1, 1)(random_);
        return std::ldexp(unit, static_cast<int>(random_() % 24) - 8);
      }
    }
  }

 private:
  static constexpr std::array<double, 26> kEdges = {0.0,
                                                    -0.0,
                                                    1.0,
                                                    -1.0,
                                                    2.0,
                                                    0.5,
                                                    1e-15,
                                                    -1e-15,
                                                    1e-16,
                                                    1e-300,
                                                    5e-324,
                                                    1e308,
                                                    -1e308,
                                                    700.0,
                                                    709.782712893384,
                                                    710.0,
                                                    -745.2,
                                                    kPiHalf,
                                                    3.141592653589793,
                                                    12.0,
                                                    13.0,
                                                    2147483647.0,
                                                    -2147483648.0,
                                                    3e9,
                                                    0x1p63,
                                                    1e-8};

  double Pick(const std::array<double, 26>& values) { return values[random_() % values.size()]; }

  std::mt19937_64& random_;
};

constexpr std::array<std::uint8_t, 5> kOperators = {'+', '-', '*', '/', '^'};
constexpr std::array<std::uint8_t, 14> kUnary = {opNeg,    fnSin,    fnCos,  fnExp,  fnLn,
                                                 fnArcTan, fnTan,    fnSqr,  fnSqrt, fnAbs,
                                                 fnArcSin, fnArcCos, fnFact, fnSqr};

// A program of up to 24 items that mostly keeps one value on the stack at
// its end; now and then it leaves values over, runs short of operands, or
// holds a kind that no conversion writes.
TPostfixProgram Generate(std::mt19937_64& random, TValueSource& values) {
  TPostfixProgram program;
  program.fill({kindEnd, 0.0});
  const std::size_t length = 1 + random() % 24;
  std::size_t depth = 0;
  std::size_t i = 0;
  auto value = [&] {
    if (random() % 3 == 0) {
      program[i++] = {kindNumber, std::fabs(values.Next())};
    } else {
      constexpr std::string_view kOthers = "KNRSTYZ";
      const char letter = random() % 16 ? 'X' : kOthers[random() % kOthers.size()];
      program[i++] = {static_cast<std::uint8_t>(letter), 0.0};
    }
    ++depth;
  };
  while (i < length) {
    const auto roll = random() % 100;
    if (roll == 0) {
      program[i++] = {static_cast<std::uint8_t>(random() % 256), values.Next()};
    } else if (depth == 0 && roll > 2) {
      value();
    } else if (roll < 40 || (depth < 2 && roll < 75)) {
      if (depth < 2 && roll >= 40) {
        value();
      } else {
        program[i++] = {kUnary[random() % kUnary.size()], 0.0};
      }
    } else if (depth >= 2 || roll > 97) {
      program[i++] = {kOperators[random() % kOperators.size()], 0.0};
      depth = depth > 0 ? depth - 1 : 0;
    } else {
      value();
    }
  }
  while (depth > 1 && i < 255 && random() % 8) {
    program[i++] = {kOperators[random() % kOperators.size()], 0.0};
    --depth;
  }
  if (random() % 64 == 0) program.back() = {'X', 0.0};  // no end marker at all
  return program;
}

TEST(ReferenceComparison, GeneratedPrograms) {
  std::mt19937_64 random(20261216);
  TValueSource values(random);
  std::map<std::string, std::size_t> seen;  // outcomes by kind, to show the spread
  constexpr int kPrograms = 2'000'000;
  for (int n = 0; n < kPrograms; ++n) {
    const TPostfixProgram program = Generate(random, values);
    const std::optional<Captured> outcome = Compare(program, values.Next());
    if (HasFailure()) return;
    if (!outcome) {
      ++seen["skipped"];
    } else if (outcome->fault >= 0) {
      ++seen["fault " + std::to_string(outcome->fault)];
    } else {
      ++seen[outcome->error.empty() ? "value" : outcome->error];
    }
  }
  // Every message and fault was met many times, so no part of the evaluator
  // went untried.
  for (std::string_view message :
       {msgMalformedProgram, msgDivisionByZero, msgBadPowerBase, msgBadLogArgument,
        msgUndefinedTangent, msgNegativeRoot, msgBadArcSin, msgBadArcCos, msgBadFactorial}) {
    EXPECT_GT(seen[std::string(message)], 100U) << message;
  }
  for (int fault = 0; fault < 3; ++fault) {
    EXPECT_GT(seen["fault " + std::to_string(fault)], 10U) << "fault " << fault;
  }
  EXPECT_GT(seen["value"], kPrograms / 4);
  for (const auto& [kind, count] : seen) std::printf("  %-40s %zu\n", kind.c_str(), count);
}

}  // namespace
