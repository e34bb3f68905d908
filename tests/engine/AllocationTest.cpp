// The evaluator runs once per sample and must not allocate. The counting
// allocator replaces the global allocation functions, so this is a test
// program of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineTestSupport.h"
#include "Expression.h"
#include "Standard.h"

namespace {

// Where the string below goes, so that no optimiser may leave out its
// allocation (clang at -O3 does for a string that nothing reads).
std::string* volatile escaped = nullptr;

TEST(Allocation, CounterSeesAnAllocation) {
  // Without this the test below could pass by counting nothing.
  EXPECT_GE(AllocationsDuring([] {
              std::string s(100, 'x');
              escaped = &s;
              escaped = nullptr;
            }),
            1);
}

TEST(Allocation, EvaluationAllocatesNothing) {
  // Results, domain messages (the longest among them), malformed programs,
  // a long power and the pass-through of a conversion message.
  const char* texts[] = {"-x^2+3*sin(x)/exp(x)",
                         "arccos(x/4)-arcsin(x/4)+fa(3)",
                         "2^0,5",
                         "x^100",
                         "0^(-1)",
                         "1/0",
                         "ln(0)",
                         "fa(2,5)",
                         "2x",
                         "x+",
                         "()",
                         "sin x",
                         "1..2"};
  std::vector<TPostfixProgram> programs;
  std::vector<std::string> compileErrors;
  for (const char* text : texts) {
    programs.push_back(enginetest::Sentinel());
    compileErrors.emplace_back();
    ToPostfix(text, compileErrors.back(), programs.back());
  }
  enginetest::Variables vars;
  std::string error;
  error.reserve(64);  // the caller's share: room for the longest message

  const long count = AllocationsDuring([&] {
    for (std::size_t i = 0; i < programs.size(); ++i) {
      for (double x : {-3.0, 0.0, 0.5, 2.0}) {
        vars.X = x;
        error = compileErrors[i];  // fits: "Chybny vyraz" or "Chybne cislo" at most
        EvaluatePostfix(programs[i], error, vars.Pointers());
      }
    }
  });
  EXPECT_EQ(count, 0);
  EXPECT_EQ(error, "Chybne cislo");  // the last one passed through
}

// The standard notation's programs too, with their jumps, slots and
// refusals, in both forms of the evaluation.
TEST(Allocation, TheStandardNotationsEvaluationAllocatesNothing) {
  std::vector<TStandardProgram> programs;
  for (const char* text : {"{x < 0: -x, x > 1: ln x}", "log10(x) + sinh x + mod(x, 3)",
                           "f''(x) + f(2x)", "min(x, 1 - x, floor x) + atanh(x)"}) {
    programs.push_back(CompileStandard(text, {"f(x) = x^3 e^(-x)"}));
    ASSERT_FALSE(programs.back().Error) << text;
  }
  enginetest::Variables vars;
  std::string error;
  error.reserve(64);
  TRefusalSite site;
  const long count = AllocationsDuring([&] {
    for (const TStandardProgram& compiled : programs) {
      for (double x : {-3.0, 0.0, 0.5, 2.0}) {
        vars.X = x;
        EvaluatePostfix(compiled.Program, error, vars.Pointers());
        EvaluatePostfix(compiled.Program, error, vars.Pointers(), site);
      }
    }
  });
  EXPECT_EQ(count, 0);
}

}  // namespace
