// + - * / and the square root are computed in double arithmetic where that
// gives the bits of the rule (the exact result rounded to the extended type,
// then stored as a double), and by the rule itself elsewhere. These tests
// hold the evaluator to the rule, written out below: at cases where two
// roundings in a row differ from one, at the edges of the double range, and
// at many operands drawn at random, with more of them where the rounding is
// close.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "EvaluationConstants.h"
#include "Expression.h"
#include "StoredArithmetic.h"

namespace {

// What one operation gives: the value's bits, or a message, or a fault.
struct Outcome {
  std::uint64_t bits = 0;
  std::string message;
  const char* fault = nullptr;
  bool operator==(const Outcome& other) const {
    return bits == other.bits && message == other.message &&
           (fault == nullptr) == (other.fault == nullptr) &&
           (fault == nullptr || std::string(fault) == other.fault);
  }
};

std::string Describe(const Outcome& outcome) {
  if (outcome.fault != nullptr) return outcome.fault;
  if (!outcome.message.empty()) return outcome.message;
  char text[40];
  std::snprintf(text, sizeof text, "%a", std::bit_cast<double>(outcome.bits));
  return text;
}

template <typename Compute>
Outcome Catching(Compute compute) {
  Outcome outcome;
  try {
    outcome.bits = std::bit_cast<std::uint64_t>(compute());
  } catch (const FloatingPointFault& fault) {
    outcome.fault = fault.what();
  }
  return outcome;
}

// The rule, for a op b ('r': the square root of a).
Outcome Rule(char op, double a, double b) {
  const auto x = static_cast<Extended>(a);
  const auto y = static_cast<Extended>(b);
  switch (op) {
    case '+':
      return Catching([&] { return StoreReal(x + y); });
    case '-':
      return Catching([&] { return StoreReal(x - y); });
    case '*':
      return Catching([&] { return StoreReal(x * y); });
    case '/':
      if (std::fabs(y) < kZeroThreshold) return {0, std::string(msgDivisionByZero), nullptr};
      return Catching([&] { return StoreReal(x / y); });
    default:
      if (x < 0) return {0, std::string(msgNegativeRoot), nullptr};
      return Catching([&] { return StoreReal(SqrtReal(x)); });
  }
}

// One double rounding, as the hardware does it without the extended type.
double Direct(char op, double a, double b) {
  switch (op) {
    case '+':
      return a + b;
    case '-':
      return a - b;
    case '*':
      return a * b;
    case '/':
      return a / b;
    default:
      return std::sqrt(a);
  }
}

// A text compiled once and evaluated with X = a and Y = b.
class Compiled {
 public:
  explicit Compiled(const char* text) {
    ToPostfix(text, error_, program_);
    EXPECT_EQ(error_, "") << text;
    error_.reserve(64);
  }
  Outcome operator()(double a, double b) {
    vars_.X = a;
    vars_.Y = b;
    Outcome outcome = Catching([&] { return EvaluatePostfix(program_, error_, vars_.Pointers()); });
    if (!error_.empty()) outcome = {0, error_, nullptr};
    return outcome;
  }

 private:
  TPostfixProgram program_{};
  std::string error_;
  enginetest::Variables vars_;
};

// The texts that carry out a op b in each of the evaluator's ways: with the
// right operand applied as it is read, and with it taken off the stack (its
// negation in between, so the operation sees -b).
struct OperatorTexts {
  char op;
  const char* read;     // a op b
  const char* stacked;  // a op (-b)
};

constexpr OperatorTexts kOperators[] = {
    {'+', "x+y", "x+(-y)"}, {'-', "x-y", "x-(-y)"}, {'*', "x*y", "x*(-y)"}, {'/', "x/y", "x/(-y)"}};

const bool kHasFusedMultiplyAdd = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();

// The header's operations, both kinds, where the CPU allows them.
std::vector<Outcome> Stored(char op, double a, double b) {
  std::vector<Outcome> outcomes;
  auto both = [&](auto plain, auto fused) {
    outcomes.push_back(Catching(plain));
    if (kHasFusedMultiplyAdd) outcomes.push_back(Catching(fused));
  };
  switch (op) {
    case '+':
      outcomes.push_back(Catching([&] { return stored::Sum(a, b); }));
      break;
    case '-':
      outcomes.push_back(Catching([&] { return stored::Difference(a, b); }));
      break;
    case '*':
      both([&] { return stored::Product<false>(a, b); },
           [&] { return stored::Product<true>(a, b); });
      break;
    case '/':
      // Only divisors that passed the division test reach the quotient.
      if (std::fabs(b) >= kZeroThresholdDouble) {
        both([&] { return stored::Quotient<false>(a, b); },
             [&] { return stored::Quotient<true>(a, b); });
      }
      break;
    default:
      if (a >= 0) {
        both([&] { return stored::Root<false>(a); }, [&] { return stored::Root<true>(a); });
      }
      break;
  }
  return outcomes;
}

// --- Cases where one rounding and two differ -------------------------------------

struct RoundingCase {
  char op;  // + - * / or 'r' for the square root of a
  double a;
  double b;
  const char* why;
};

class DoubleRounding : public testing::TestWithParam<RoundingCase> {};

TEST_P(DoubleRounding, FollowsTheRuleNotTheHardware) {
  const RoundingCase& c = GetParam();
  const Outcome rule = Rule(c.op, c.a, c.b);
  // The case is only worth having where the hardware alone gives other bits.
  ASSERT_NE(
      Describe(rule),
      Describe(Catching([&] { return StoreReal(static_cast<Extended>(Direct(c.op, c.a, c.b))); })))
      << c.why;
  for (const Outcome& stored : Stored(c.op, c.a, c.b)) {
    EXPECT_EQ(Describe(stored), Describe(rule)) << c.why;
  }
  if (c.op == 'r') {
    EXPECT_EQ(Describe(Compiled("sqrt(x)")(c.a, 0)), Describe(rule)) << c.why;
    return;
  }
  for (const OperatorTexts& texts : kOperators) {
    if (texts.op != c.op) continue;
    EXPECT_EQ(Describe(Compiled(texts.read)(c.a, c.b)), Describe(rule))
        << texts.read << ": " << c.why;
    EXPECT_EQ(Describe(Compiled(texts.stacked)(c.a, -c.b)), Describe(rule))
        << texts.stacked << ": " << c.why;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleRounding,
    testing::Values(
        // 1 + 2^-53 + 2^-65: the extended rounding lands on the midpoint
        // 1 + 2^-53, whose tie goes to 1; one rounding gives 1 + 2^-52.
        RoundingCase{'+', 1.0, 0x1.001p-53, "just above a midpoint"},
        RoundingCase{'-', -1.0, 0x1.001p-53, "the same, negative"},
        // Below a power of two the neighbour is half as far: the midpoint
        // under 1 is 1 - 2^-54.
        RoundingCase{'+', 1.0, -0x1.001p-54, "just below the midpoint under a power of two"},
        // Operands 2^10 to 2^11 apart in magnitude: their sum can need 65
        // bits, one more than the extended type has.
        RoundingCase{'+', 0x1.ffffffffffffbp+0, 0x1.fffffffffffffp-11, "a sum of 65 bits"},
        // The midpoint between the largest double and 2^1024 rounds up:
        // Overflow, where one rounding stays at the largest double.
        RoundingCase{'+', 0x1.fffffffffffffp+1023, 0x1.ffep+969, "carried over the top"},
        RoundingCase{'*', 0x1.610d76846befp+0, 0x1.9cf6624dce29ap+0, "a product"},
        RoundingCase{'*', 0x1.08d443d641cfcp+0, 0x1.c1567c3a8e545p+0, "a product"},
        // A whole number of 12 bits times a full significand: 65 bits, one
        // more than the extended type holds.
        RoundingCase{'*', 3971, 0x1.ba9de637baf2bp+0, "a product of 65 bits"},
        RoundingCase{'*', 0x1.cb9bee067cd45p-530, 0x1.7bb9413096ecp-494,
                     "a product among the subnormals"},
        RoundingCase{'/', 0x1.a772b8c94ffecp+0, 0x1.6017b4e7bfeefp+0, "a quotient"},
        RoundingCase{'/', 0x1.9cb430a31c343p+0, 0x1.f99e832130b23p+0, "a quotient"},
        RoundingCase{'/', 0x1.547b269eb7cb3p-1015, 0x1.0108e6d02cbbcp-48,
                     "a quotient whose remainder falls among the subnormals"},
        RoundingCase{'/', 0x1.dce01e22782b5p-895, 0x1.7a2f12b1244cap+128,
                     "a quotient among the subnormals"},
        // The test reads the quotient's error through 1 / b, here subnormal.
        RoundingCase{'/', 0x1.219c728a374fdp+988, 0x1.98337eefcc9afp+1023,
                     "a quotient by a divisor whose reciprocal is subnormal"},
        RoundingCase{'/', 0x1.0fb96176d6b8cp+1002, 0x1.eadf58c3f8686p+1023,
                     "a quotient by a divisor whose reciprocal is subnormal"},
        RoundingCase{'r', 0x1.dea4d87cf1c54p+0, 0, "a square root"},
        RoundingCase{'r', 0x1.fffeb38874d8fp+0, 0, "a square root"},
        RoundingCase{'r', 0x1.138378f2c5c7ep-1020, 0,
                     "a root whose remainder falls among the subnormals"},
        RoundingCase{'r', 0x0.0000002a2bf71p-1022, 0, "the root of a subnormal"}));

// --- Many operands ------------------------------------------------------------------

// Operand pairs: uniform bit patterns (every size, subnormals, huge ones),
// significands in [1, 2) at moderate scales, where about one product or
// quotient in four thousand rounds differently twice, and sums built to
// land next to a midpoint, where it does most often.
std::vector<std::pair<double, double>> Operands() {
  std::mt19937_64 random(20260101);
  auto anyFinite = [&] {
    for (;;) {
      const double value = std::bit_cast<double>(random());
      if (std::isfinite(value)) return value;
    }
  };
  auto significand = [&] {
    return std::bit_cast<double>((std::uint64_t{0x3FF} << 52) | (random() >> 12));
  };
  auto scaled = [&] {
    const int exponent = static_cast<int>(random() % 80) - 40;
    const double sign = (random() & 1) != 0 ? -1.0 : 1.0;
    return sign * std::ldexp(significand(), exponent);
  };
  std::vector<std::pair<double, double>> pairs;
  for (int i = 0; i < 20000; ++i) pairs.emplace_back(anyFinite(), anyFinite());
  for (int i = 0; i < 150000; ++i) pairs.emplace_back(scaled(), scaled());
  for (int i = 0; i < 30000; ++i) {
    // s + e with |e| near half the spacing of the doubles at s (a quarter
    // below a power of two), up to four extended ulps off either way, in
    // steps of an eighth.
    double s = scaled();
    if (i % 8 == 0) s = std::ldexp(1.0, static_cast<int>(random() % 80) - 40);
    const double spacing = std::nextafter(std::fabs(s), INFINITY) - std::fabs(s);
    const double half = (i % 8 == 0 && (random() & 1) != 0) ? spacing / 4 : spacing / 2;
    const double offset = (static_cast<double>(random() % 64) - 32) / 8 * std::ldexp(half, -10);
    const double e = ((random() & 1) != 0 ? 1 : -1) * (half + offset);
    pairs.emplace_back(s, e);
  }
  return pairs;
}

TEST(StoredArithmetic, AgreesWithTheRuleOnManyOperands) {
  const std::vector<std::pair<double, double>> pairs = Operands();
  for (const OperatorTexts& texts : kOperators) {
    Compiled read(texts.read);
    Compiled stacked(texts.stacked);
    int mismatches = 0;
    for (const auto& [a, b] : pairs) {
      const Outcome rule = Rule(texts.op, a, b);
      std::vector<Outcome> outcomes = Stored(texts.op, a, b);
      outcomes.push_back(read(a, b));
      outcomes.push_back(stacked(a, -b));
      for (const Outcome& outcome : outcomes) {
        if (outcome == rule) continue;
        if (++mismatches <= 5) {
          ADD_FAILURE() << std::hexfloat << a << " " << texts.op << " " << b << ": "
                        << Describe(outcome) << ", the rule " << Describe(rule);
        }
        break;
      }
    }
    EXPECT_EQ(mismatches, 0) << texts.read;
  }

  Compiled root("sqrt(x)");
  Compiled square("sqr(x)");
  int mismatches = 0;
  for (const auto& [a, b] : pairs) {
    const double radicand = std::fabs(a);
    std::vector<Outcome> outcomes = Stored('r', radicand, 0);
    outcomes.push_back(root(radicand, 0));
    for (const Outcome& outcome : outcomes) mismatches += !(outcome == Rule('r', radicand, 0));
    mismatches += !(square(b, 0) == Rule('*', b, b));
  }
  EXPECT_EQ(mismatches, 0) << "sqrt(x), sqr(x)";
}

}  // namespace
