// The evaluator runs once per sample and must not allocate. The counting
// allocator replaces the global allocation functions, so this is a test
// program of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "EngineTestSupport.h"
#include "Expression.h"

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

}  // namespace
