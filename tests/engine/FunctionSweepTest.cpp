// sin, cos, tan, arctan, exp and ln, each alone, through the evaluator against the
// reference evaluator, bit for bit with messages and faults, on many
// arguments per function: random over the whole double range, random within
// the range where the fast double-double evaluation applies, dense around
// the edges of that range, and arguments whose results lie close to a
// rounding boundary of the doubles (found by search), where the fast path's
// test must hand over to the extended path.
//
// GRAPH2D_SWEEP_COUNT sets the arguments per function (default 300000);
// GRAPH2D_SWEEP_FUNCTIONS, a list such as "exp,ln", picks functions (all by
// default), so that a long run can be split over several processes.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "EngineTestSupport.h"
#include "EvaluationPaths.h"
#include "Expression.h"
#include "ReferenceEvaluator.h"

namespace {

using enginetest::Exact;

std::uint64_t SweepCount() {
  const char* text = std::getenv("GRAPH2D_SWEEP_COUNT");
  return text != nullptr ? std::strtoull(text, nullptr, 10) : 300'000;
}

// Whether GRAPH2D_SWEEP_FUNCTIONS is unset or lists the function.
bool Picked(std::string_view name) {
  const char* only = std::getenv("GRAPH2D_SWEEP_FUNCTIONS");
  if (only == nullptr) return true;
  for (std::string_view list(only);;) {
    const std::size_t comma = list.find(',');
    if (list.substr(0, comma) == name) return true;
    if (comma == std::string_view::npos) return false;
    list.remove_prefix(comma + 1);
  }
}

struct TFunction {
  const char* name;
  std::uint8_t kind;
  Extended (*extended)(Extended);  // the extended value, for the boundary search
  std::vector<double> edges;       // where the fast path's range or method changes
  double low, high;                // the magnitudes where the fast path applies
};

Extended Ln(Extended x) { return LnReal(x); }
Extended Tan(Extended x) { return SinReal(x) / CosReal(x); }

const std::vector<TFunction>& Functions() {
  static const std::vector<TFunction> functions = {
      {"sin", fnSin, SinReal,
       {0x1p19, 0x1p-500, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 0x1p-24,
        0.78539816339744828, 1.0 / 128, 3.0 / 128},
       0x1p-30, 0x1p19},
      {"cos", fnCos, CosReal,
       {0x1p19, 0x1p-500, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 0x1p-24,
        0.78539816339744828, 1.0 / 128, 3.0 / 128},
       0x1p-30, 0x1p19},
      {"tan", fnTan, Tan,
       {0x1p19, 0x1p-500, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 0x1p-24,
        0.78539816339744828, 1.0 / 128, 3.0 / 128},
       0x1p-30, 0x1p19},
      {"arctan", fnArcTan, ArcTanReal,
       {0x1p50, 0x1p-500, 1.0, 1.0 / 128, 3.0 / 128, 0.5, 2.0, 64.0, 128.0 / 3},
       0x1p-30, 0x1p50},
      {"exp", fnExp, ExpReal,
       {700.0, 0x1p-500, 708.0, 709.782712893384, 710.0, 745.1, 11356.0, 1.0 / 128, 1.0},
       0x1p-30, 700.0},
      {"ln", fnLn, Ln,
       {1.0, 1e-15, 0.75, 1.5, 2.0, 0.5, 1.0 + 1.0 / 128, 1.0 - 1.0 / 128, 0x1p-1022},
       1e-15, 1e300},
  };
  return functions;
}

struct TOutcome {
  std::uint64_t bits = 0;
  std::string error;
  int fault = -1;
  bool operator==(const TOutcome&) const = default;
};

template <typename Evaluate>
TOutcome Capture(Evaluate&& evaluate) {
  TOutcome out;
  try {
    out.bits = std::bit_cast<std::uint64_t>(evaluate(out.error));
  } catch (const FloatingPointFault& fault) {
    out.fault = static_cast<int>(fault.Kind());
  }
  return out;
}

// Whether the extended value of f lies within 2^-6 ulp of a midpoint between
// two doubles: the hard cases for a fast evaluation.
bool NearRoundingBoundary(const TFunction& f, double x) {
  const Extended value = f.extended(x);
  const auto stored = static_cast<double>(value);
  if (!std::isfinite(stored) || stored == 0) return false;
  const double toward = value > static_cast<Extended>(stored) ? INFINITY : -INFINITY;
  const Extended midpoint =
      (static_cast<Extended>(stored) + static_cast<Extended>(std::nextafter(stored, toward))) / 2;
  const Extended ulp = std::fabs(static_cast<Extended>(std::nextafter(stored, toward)) -
                                 static_cast<Extended>(stored));
  return std::fabs(value - midpoint) < ulp / 64;
}

class TSweep {
 public:
  explicit TSweep(const TFunction& f) : f_(f), random_(0x5EED0000ULL + f.kind) {
    program_.fill({kindEnd, 0.0});
    program_[0] = {'X', 0.0};
    program_[1] = {f.kind, 0.0};
  }

  // One argument of the mix: a quarter each of the four kinds.
  double Next() {
    switch (count_++ % 4) {
      case 0: {  // anywhere in the double range
        const double x = std::bit_cast<double>(random_());
        return std::isfinite(x) ? x : 0.5;
      }
      case 1: return Moderate();
      case 2: {  // next to an edge or a multiple of it, within a few thousand ulps
        const double edge = f_.edges[random_() % f_.edges.size()];
        const double multiple = random_() % 4 == 0 ? static_cast<double>(random_() % 1000) : 1.0;
        const double base = edge * multiple * (random_() % 2 ? 1 : -1);
        // Unsigned arithmetic on the bits: 0 - 1 wraps (into a NaN, skipped).
        const std::uint64_t offset = random_() % 8192 - 4096;
        const double x = std::bit_cast<double>(std::bit_cast<std::uint64_t>(base) + offset);
        return std::isfinite(x) ? x : 0.5;
      }
      default: {  // a result close to a rounding boundary
        for (;;) {
          const double x = Moderate();
          if (NearRoundingBoundary(f_, x)) return x;
        }
      }
    }
  }

  // Compares at x; false (with a failure) when the evaluator differs.
  bool Compare(double x) {
    enginetest::Variables vars;
    vars.X = x;
    const TVariables pointers = vars.Pointers();
    const TOutcome expected = Capture(
        [&](std::string& error) { return reference::EvaluatePostfix(program_, error, pointers); });
    const TOutcome got = Capture([&](std::string& error) {
      return EvaluatePostfixWith(TArithmetic::FusedMultiplyAdd, program_, error, pointers);
    });
    if (got == expected) return true;
    ADD_FAILURE() << f_.name << "(" << Exact(x) << "): got " << Exact(std::bit_cast<double>(got.bits))
                  << " «" << got.error << "» fault " << got.fault << ", expected "
                  << Exact(std::bit_cast<double>(expected.bits)) << " «" << expected.error
                  << "» fault " << expected.fault;
    return false;
  }

 private:
  // Uniform in the logarithm of the magnitude over the fast path's range,
  // either sign (positive only for ln).
  double Moderate() {
    const double t = std::uniform_real_distribution<double>(0, 1)(random_);
    const double spread = std::exp(std::log(f_.low) + t * (std::log(f_.high) - std::log(f_.low)));
    // Random low bits: e^t itself has a logarithm next to a double.
    const double magnitude = std::bit_cast<double>(
        (std::bit_cast<std::uint64_t>(spread) & ~0xFFFFFFFFULL) | (random_() & 0xFFFFFFFFULL));
    return f_.kind == fnLn || random_() % 2 ? magnitude : -magnitude;
  }

  const TFunction& f_;
  std::mt19937_64 random_;
  TPostfixProgram program_;
  std::uint64_t count_ = 0;
};

TEST(FunctionSweep, EachFunctionAgreesWithTheReference) {
  if (!HasFusedMultiplyAdd()) GTEST_SKIP() << "no fused multiply-add: one path only";
  const std::uint64_t count = SweepCount();
  for (const TFunction& f : Functions()) {
    if (!Picked(f.name)) continue;
    TSweep sweep(f);
    const auto start = std::chrono::steady_clock::now();
    std::uint64_t failures = 0;
    for (std::uint64_t n = 0; n < count && failures < 10; ++n) {
      if (!sweep.Compare(sweep.Next())) ++failures;
    }
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    std::printf("  %-4s %llu arguments, %.1f s\n", f.name, static_cast<unsigned long long>(count),
                seconds.count());
    std::fflush(stdout);
  }
}

}  // namespace
