// The functions with a fast double-double path (sin, cos, tan, arctan, exp,
// ln, arcsin, arccos and the real power x^y, and the standard notation's
// log10 and sinh), each alone, through the
// evaluator against the reference evaluator, bit for bit with messages and
// faults, on many arguments per function: random over the whole double
// range, random within the range where the fast evaluation applies, dense
// around the edges of that range, and arguments whose results lie close to
// a rounding boundary of the doubles (found by search), where the fast
// path's test must hand over to the extended path.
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
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "EngineTestSupport.h"
#include "EvaluationConstants.h"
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

// One function. The power's arguments are x and y ("X, Y, ^"): its edges and
// magnitudes are those of the exponent u = y ln x, and x is drawn from
// [1e-15, 1e300] first.
struct TFunction {
  const char* name;
  std::uint8_t kind;
  Extended (*extended)(Extended, Extended);  // the extended value, for the boundary search
  std::vector<double> edges;                 // where the fast path's range or method changes
  double low, high;                          // the magnitudes where the fast path applies
};

Extended Sin(Extended x, Extended) { return SinReal(x); }
Extended Cos(Extended x, Extended) { return CosReal(x); }
Extended Tan(Extended x, Extended) { return SinReal(x) / CosReal(x); }
Extended ArcTan(Extended x, Extended) { return ArcTanReal(x); }
Extended Exp(Extended x, Extended) { return ExpReal(x); }
Extended Ln(Extended x, Extended) { return LnReal(x); }
Extended ArcSin(Extended x, Extended) { return ArcTanReal(x / SqrtReal(1.0L - x * x)); }
Extended ArcCos(Extended x, Extended) { return kPiHalfExtended - ArcSin(x, 0); }
Extended Power(Extended x, Extended y) { return ExpReal(y * LnReal(x)); }
Extended Log10(Extended x, Extended) { return log10l(x); }
Extended Sinh(Extended x, Extended) { return sinhl(x); }

// |u| = 1000 log 2, where the power leaves its fast path.
constexpr double kPowerEdge = 693.14718055994530942;

const std::vector<TFunction>& Functions() {
  static const std::vector<TFunction> functions = {
      {"sin",
       fnSin,
       Sin,
       {0x1p19, 0x1p-500, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 0x1p-24,
        0.78539816339744828, 1.0 / 128, 3.0 / 128},
       0x1p-30,
       0x1p19},
      {"cos",
       fnCos,
       Cos,
       {0x1p19, 0x1p-500, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 0x1p-24,
        0.78539816339744828, 1.0 / 128, 3.0 / 128},
       0x1p-30,
       0x1p19},
      {"tan",
       fnTan,
       Tan,
       {0x1p19, 0x1p-500, 1.5707963267948966, 3.141592653589793, 4.71238898038469, 0x1p-24,
        0.78539816339744828, 1.0 / 128, 3.0 / 128},
       0x1p-30,
       0x1p19},
      {"arctan",
       fnArcTan,
       ArcTan,
       {0x1p50, 0x1p-500, 1.0, 1.0 / 128, 3.0 / 128, 0.5, 2.0, 64.0, 128.0 / 3},
       0x1p-30,
       0x1p50},
      {"exp",
       fnExp,
       Exp,
       {700.0, 0x1p-500, 708.0, 709.782712893384, 710.0, 745.1, 11356.0, 1.0 / 128, 1.0},
       0x1p-30,
       700.0},
      {"ln",
       fnLn,
       Ln,
       {1.0, 1e-15, 0.75, 1.5, 2.0, 0.5, 1.0 + 1.0 / 128, 1.0 - 1.0 / 128, 0x1p-1022},
       1e-15,
       1e300},
      {"arcsin",
       fnArcSin,
       ArcSin,
       {0.999, 1.0, 0x1p-500, 0.70710678118654752, 0.5, 1.0 / 128, 3.0 / 128, 0.9, 0.99},
       0x1p-30,
       1.0},
      {"arccos",
       fnArcCos,
       ArcCos,
       {0.999, 1.0, 0x1p-500, 0.70710678118654752, 0.5, 1.0 / 128, 3.0 / 128, 0.9, 0.99},
       0x1p-30,
       1.0},
      {"power",
       '^',
       Power,
       {kPowerEdge, 0x1p-500, 709.782712893384, 745.1, 1.0 / 128, 1.0, 0.5, 2.0, 0.01},
       0x1p-30,
       750.0},
      {"log10",
       fnLog10,
       Log10,
       {1.0, 1e-15, 0.75, 1.5, 2.0, 10.0, 1000.0, 1.0 + 1.0 / 128, 0x1p-1022},
       1e-15,
       1e300},
      {"sinh",
       fnSinh,
       Sinh,
       {0.5, 0x1p-500, 40.0, 700.0, 710.4758600739439, 1.0 / 128, 1.0, 22.0, 0x1p-32},
       0x1p-30,
       700.0},
  };
  return functions;
}

using enginetest::Capture;
using enginetest::Captured;

// Whether the extended value of f lies within 2^-6 ulp of a midpoint between
// two doubles: the hard cases for a fast evaluation.
bool NearRoundingBoundary(const TFunction& f, double x, double y) {
  const Extended value = f.extended(static_cast<Extended>(x), static_cast<Extended>(y));
  const auto stored = static_cast<double>(value);
  if (!std::isfinite(stored) || stored == 0) return false;
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const double toward = value > static_cast<Extended>(stored) ? kInfinity : -kInfinity;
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
    if (IsPower()) {
      program_[1] = {'Y', 0.0};
      program_[2] = {'^', 0.0};
    } else {
      program_[1] = {f.kind, 0.0};
    }
  }

  struct TArguments {
    double x;
    double y = 0;  // the power's exponent
  };

  // One argument of the mix: a quarter each of the four kinds.
  TArguments Next() {
    switch (count_++ % 4) {
      case 0: {  // anywhere in the double range
        if (IsPower()) {
          // Exponents beyond 2^31 all fault alike: half of them below 2^40.
          const double x = Finite(std::bit_cast<double>(random_()));
          const double y = Finite(std::bit_cast<double>(random_()));
          if (y == 0 || random_() % 2) return {x, y};
          return {x, std::ldexp(y, 40 - std::ilogb(y) - static_cast<int>(Below(80)))};
        }
        return {Finite(std::bit_cast<double>(random_()))};
      }
      case 1:
        return Moderate();
      case 2: {  // next to an edge or a multiple of it, within a few thousand ulps
        const double edge = f_.edges[Below(f_.edges.size())];
        const double multiple = Below(4) == 0 ? static_cast<double>(Below(1000)) : 1.0;
        const double at = NearBits(edge * multiple * (random_() % 2 ? 1 : -1));
        if (!IsPower()) return {at};
        switch (Below(3)) {
          case 0: {  // u next to the edge for a moderate base
            const double x = Moderate().x;
            return {x, Finite(at / std::log(x))};
          }
          case 1:  // a base next to it, a moderate exponent
            return {std::fabs(at), Moderate().y};
          default:  // a whole exponent or next to one
            return {Moderate().x, NearBits(static_cast<double>(Below(64)) - 32)};
        }
      }
      default: {  // a result close to a rounding boundary
        for (;;) {
          const TArguments a = Moderate();
          if (NearRoundingBoundary(f_, a.x, a.y)) return a;
        }
      }
    }
  }

  // Compares at the arguments; false (with a failure) when the evaluator
  // differs.
  bool Compare(TArguments arguments) {
    enginetest::Variables vars;
    vars.X = arguments.x;
    vars.Y = arguments.y;
    const TVariables pointers = vars.Pointers();
    const Captured expected = Capture(
        [&](std::string& error) { return reference::EvaluatePostfix(program_, error, pointers); });
    const Captured got = Capture([&](std::string& error) {
      return EvaluatePostfixWith(TArithmetic::FusedMultiplyAdd, program_, error, pointers);
    });
    if (got == expected) return true;
    ADD_FAILURE() << f_.name << "(" << Exact(arguments.x) << ", " << Exact(arguments.y) << "): got "
                  << got.Text() << ", expected " << expected.Text();
    return false;
  }

 private:
  bool IsPower() const { return f_.kind == '^'; }

  std::uint64_t Below(std::uint64_t n) { return random_() % n; }

  static double Finite(double x) { return std::isfinite(x) ? x : 0.5; }

  // Within a few thousand ulps of x. Unsigned arithmetic on the bits: 0 - 1
  // wraps (into a NaN, replaced).
  double NearBits(double x) {
    const std::uint64_t offset = Below(8192) - 4096;
    return Finite(std::bit_cast<double>(std::bit_cast<std::uint64_t>(x) + offset));
  }

  // Uniform in the logarithm of the magnitude from low to high, with random
  // low bits (e^t itself has a logarithm next to a double).
  double Spread(double low, double high) {
    const double t = std::uniform_real_distribution<double>(0, 1)(random_);
    const double spread = std::exp(std::log(low) + t * (std::log(high) - std::log(low)));
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(spread) & ~0xFFFFFFFFULL) |
                                 (random_() & 0xFFFFFFFFULL));
  }

  // Arguments in the fast path's range, either sign (positive only for ln
  // and log10).
  // The arc sine and cosine take half of theirs uniformly from (-1, 1),
  // where their method changes at 1/sqrt 2; the power's base spreads over
  // [1e-15, 1e300] and its exponent makes |u| spread over the range.
  TArguments Moderate() {
    const double sign = random_() % 2 ? 1 : -1;
    if (IsPower()) {
      const double x = Spread(1e-15, 1e300);
      const double lnX = std::log(x);
      const double u = sign * Spread(f_.low, f_.high);
      return {x, lnX != 0 ? u / lnX : u};
    }
    if ((f_.kind == fnArcSin || f_.kind == fnArcCos) && random_() % 2) {
      return {std::uniform_real_distribution<double>(-1, 1)(random_)};
    }
    const double magnitude = Spread(f_.low, f_.high);
    return {f_.kind == fnLn || f_.kind == fnLog10 ? magnitude : sign * magnitude};
  }

  const TFunction& f_;
  std::mt19937_64 random_;
  TPostfixProgram program_;
  std::uint64_t count_ = 0;
};

const TFunction& FunctionNamed(std::string_view name) {
  for (const TFunction& f : Functions()) {
    if (name == f.name) return f;
  }
  throw std::invalid_argument(std::string(name));
}

// Hand-picked arguments of the functions built from others: results that
// are exact or lie exactly on a midpoint, and the edges where the fast
// path's method or range changes.
TEST(FunctionSweep, HardCasesAgreeWithTheReference) {
  if (!HasFusedMultiplyAdd()) GTEST_SKIP() << "no fused multiply-add: one path only";
  struct TCase {
    const char* function;
    double x;
    double y;
  };
  const double belowOne = std::nextafter(1.0, 0.0);
  const TCase cases[] = {
      // (2^18 - 1)^3 is odd and lies between 2^53 and 2^54: exactly halfway
      // between two doubles.
      {"power", 68718952449.0, 1.5},
      {"power", 4.0, 0.5},
      {"power", 0.25, 1.5},
      {"power", 1.0, 0.5},
      {"power", 1.0, -2.5},
      {"power", std::nextafter(1.0, 2.0), 0.5},
      {"power", belowOne, -0.5},
      // |u| = 1000 is where the fast path ends: 2^999.5 and 2^1000.5.
      {"power", 2.0, 999.5},
      {"power", 2.0, 1000.5},
      {"power", 2.0, -999.5},
      {"power", 2.0, -1000.5},
      {"power", 1e-15, -46.5},  // beyond the double range: Overflow
      {"power", 1e-15, 0x1p-600},
      {"power", 1e300, 2.5},
      {"arcsin", 0.999, 0},
      {"arcsin", std::nextafter(0.999, 1.0), 0},
      {"arcsin", 0.70710678118654746, 0},  // the double below 1/sqrt 2
      {"arcsin", 0.70710678118654757, 0},  // and above it
      {"arcsin", belowOne, 0},
      {"arcsin", -belowOne, 0},
      {"arcsin", 0x1p-500, 0},
      {"arcsin", std::nextafter(0x1p-500, 0.0), 0},
      {"arcsin", -0.5, 0},
      {"arccos", 0.999, 0},
      {"arccos", -0.999, 0},
      {"arccos", 0.70710678118654746, 0},
      {"arccos", -0.70710678118654757, 0},
      {"arccos", belowOne, 0},
      {"arccos", -belowOne, 0},
      {"arccos", 0x1p-500, 0},
      {"arccos", -0.0, 0},
      {"arccos", 0.5, 0},
  };
  for (const TCase& c : cases) {
    TSweep sweep(FunctionNamed(c.function));
    sweep.Compare({c.x, c.y});
  }
}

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
