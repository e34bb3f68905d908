/*
 * Supplies the sample points and the formulas that the benchmarks time and the check compares.
 * Each formula comes as text for the evaluator and for muparser, and as two C++ functions: one in
 * plain double, one that follows the evaluator's roundings and refusals. CheckEvaluators demands
 * that the second kind match the evaluator to the bit, so the order of operations and the places
 * where a value is stored as a double are part of the result. The table at the end joins texts,
 * functions and samples, and the callers reach everything through it or through DrawSamples.
 */
#include "Formulas.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "EvaluationConstants.h"
#include "Expression.h"
#include "Numeric.h"

// PrepareDraw compares these values bit for bit with the x of a real Draw, so they must be formed
// by the same steps, not merely come close. They are computed once, on the first call.
const TSamples& DrawSamples() {
  static const TSamples samples = [] {
    TSamples xs{};
    const double xMin = -4.0;
    const double xMax = 4.0;
    const Extended range = static_cast<Extended>(xMax) - static_cast<Extended>(xMin);
    // 8 / 800 = 0.01, which has no exact binary form; it is rounded to a double once, before the
    // additions start.
    const double step = StoreReal(DivideReal(range, static_cast<Extended>(800)));
    double x = xMin;
    std::size_t count = 0;
    do {
      xs[count++] = x;
      // Each x grows from the one before and is rounded again, so the small errors add up.
      // Computing -4 + i * 0.01 instead would give other last bits at some samples.
      x = StoreReal(static_cast<Extended>(x) + static_cast<Extended>(step));
    } while (x <= xMax && count < kSampleCount);
    // Both conditions are needed: the loop also stops when the array is full, and an x still
    // within the range then means that a Draw would go on to further samples.
    if (count != kSampleCount || x <= xMax) {
      std::fprintf(stderr, "the default Draw should make %zu samples, not %zu\n", kSampleCount,
                   count);
      std::exit(1);
    }
    return xs;
  }();
  return samples;
}

const TSamples& PositiveSamples() {
  static const TSamples samples = [] {
    TSamples xs{};
    for (std::size_t i = 0; i < kSampleCount; ++i) {
      // Counting from i + 1 keeps 0 out, where the logarithms and the power refuse; the last
      // sample is exactly 8.
      xs[i] = 8.0 * static_cast<double>(i + 1) / static_cast<double>(kSampleCount);
    }
    return xs;
  }();
  return samples;
}

namespace {

// The hand-written code is called once per sample, as the evaluator is, and
// lives in its own translation unit: the compiler can neither inline it into
// the timing loop nor spread one formula over several samples.

// ---- The evaluator's rules, one operation at a time.
using E = Extended;

// Stands for a sample the formula has no value at. Its bits equal those of no finite result, so
// the check fails if the evaluator gives a number there.
constexpr double kRefused = std::numeric_limits<double>::quiet_NaN();

// Each operation is done in extended precision and stored as a double at once. Joining two
// operations before storing would skip a rounding and could change the last bit.
double Add(double a, double b) { return StoreReal(static_cast<E>(a) + static_cast<E>(b)); }
double Sub(double a, double b) { return StoreReal(static_cast<E>(a) - static_cast<E>(b)); }
double Mul(double a, double b) { return StoreReal(static_cast<E>(a) * static_cast<E>(b)); }
// Only for divisors that may come near zero; a constant divisor needs no test.
bool Divides(double b) { return !(std::fabs(static_cast<E>(b)) < kZeroThreshold); }
double Div(double a, double b) { return StoreReal(static_cast<E>(a) / static_cast<E>(b)); }

// ---- sin(x)
[[gnu::noinline]] double SinNative(double x) { return std::sin(x); }
[[gnu::noinline]] double SinExtended(double x) { return StoreReal(SinReal(static_cast<E>(x))); }

// ---- (x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x)
[[gnu::noinline]] double RationalRootNative(double x) {
  return (x * x + std::fabs(x) - 6) / (x * x + std::fabs(x) + 2) - std::sqrt(16 - x * x);
}
// At x = 2 the square is 4, the numerator 0, the denominator 8 and the radicand 12, which gives 0
// - 3.4641. The square is formed once, since multiplying again would give the same bits.
[[gnu::noinline]] double RationalRootExtended(double x) {
  const double square = Mul(x, x);
  const double numerator = Sub(Add(square, std::fabs(x)), 6);
  const double denominator = Add(Add(square, std::fabs(x)), 2);
  if (!Divides(denominator)) return kRefused;
  const double quotient = Div(numerator, denominator);
  const double radicand = Sub(16, square);
  // At x = -4 the radicand is exactly 0 and passes; only an x beyond 4 in size is refused.
  if (radicand < 0) return kRefused;
  return Sub(quotient, StoreReal(SqrtReal(static_cast<E>(radicand))));
}

// ---- exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)
[[gnu::noinline]] double BellNative(double x) {
  return std::exp(-x * x / 2) * std::cos(3 * x) + std::log(std::fabs(x) + 1);
}
[[gnu::noinline]] double BellExtended(double x) {
  // x^2 is the whole power's repeated multiplication: 1 * x (exact), then * x.
  const double square = Mul(x, x);
  // The sign belongs to the finished power: x = 2 gives -4 / 2 = -2, then exp(-2).
  const double bell = StoreReal(ExpReal(static_cast<E>(Div(-square, 2))));
  const double wave = StoreReal(CosReal(static_cast<E>(Mul(3, x))));
  const double product = Mul(bell, wave);
  const double shifted = Add(std::fabs(x), 1);
  if (!(static_cast<E>(shifted) > kZeroThreshold)) return kRefused;
  return Add(product, StoreReal(LnReal(static_cast<E>(shifted))));
}

// ---- (x*x*x-2*x+1)/(x*x+1)
[[gnu::noinline]] double CubicNative(double x) { return (x * x * x - 2 * x + 1) / (x * x + 1); }
[[gnu::noinline]] double CubicExtended(double x) {
  const double square = Mul(x, x);
  // Left to right, as the text reads: x = 2 gives 8 - 4 + 1 = 5, over a denominator of 5.
  const double numerator = Add(Sub(Mul(square, x), Mul(2, x)), 1);
  const double denominator = Add(square, 1);
  if (!Divides(denominator)) return kRefused;
  return Div(numerator, denominator);
}

// ---- tan(x)
[[gnu::noinline]] double TanNative(double x) { return std::tan(x); }
[[gnu::noinline]] double TanExtended(double x) {
  const Extended cosine = CosReal(static_cast<E>(x));
  if (std::fabs(cosine) <= kZeroThreshold) return kRefused;
  // Sine and cosine stay extended up to the quotient, so there is one rounding; storing them first
  // would make three.
  return StoreReal(SinReal(static_cast<E>(x)) / cosine);
}

// ---- arctan(x)
[[gnu::noinline]] double ArcTanNative(double x) { return std::atan(x); }
[[gnu::noinline]] double ArcTanExtended(double x) {
  return StoreReal(ArcTanReal(static_cast<E>(x)));
}

// ---- x^2.5 (a base above the threshold: e^(2.5 ln x))
[[gnu::noinline]] double PowerNative(double x) { return std::pow(x, 2.5); }
[[gnu::noinline]] double PowerExtended(double x) {
  // Written as a negated comparison so that a NaN is refused too.
  if (!(static_cast<E>(x) > kZeroThreshold)) return kRefused;
  // Logarithm, product and exponential run extended, with one rounding at the end: x = 4 gives 2.5
  // * 1.3863 = 3.4657, and e to that is 32.
  return StoreReal(ExpReal(2.5L * LnReal(static_cast<E>(x))));
}

// ---- ln(x)
[[gnu::noinline]] double LnNative(double x) { return std::log(x); }
[[gnu::noinline]] double LnExtended(double x) {
  if (!(static_cast<E>(x) > kZeroThreshold)) return kRefused;
  return StoreReal(LnReal(static_cast<E>(x)));
}

// ---- arcsin(x/4) and arccos(x/4): x/4 is exact, and reaches -1 at x = -4
[[gnu::noinline]] double ArcSinNative(double x) { return std::asin(x / 4); }
[[gnu::noinline]] double ArcCosNative(double x) { return std::acos(x / 4); }
// atan(q / sqrt(1 - q^2)) with every step extended, for |q| < 1.
Extended ArcSinOfQuarter(double x) {
  const auto q = static_cast<E>(Div(x, 4));
  return ArcTanReal(q / SqrtReal(1.0L - q * q));
}
[[gnu::noinline]] double ArcSinExtended(double x) {
  const double q = Div(x, 4);
  // At either end 1 - q * q is 0 and the quotient in ArcSinOfQuarter would divide by it, so both
  // ends are answered from constants.
  if (q == 1) return kPiHalf;
  if (q == -1) return kMinusPiHalf;
  if (!(std::fabs(q) < 1)) return kRefused;
  return StoreReal(ArcSinOfQuarter(x));
}
[[gnu::noinline]] double ArcCosExtended(double x) {
  const double q = Div(x, 4);
  if (q == 1) return 0.0;
  if (q == -1) return kPi;
  if (!(std::fabs(q) < 1)) return kRefused;
  // Pi/2 less the arcsine, which ArcSinOfQuarter hands over unrounded so that only the difference
  // is stored. For x = 2, q is 0.5 and 1.5708 - 0.5236 = 1.0472.
  return StoreReal(kPiHalfExtended - ArcSinOfQuarter(x));
}

// ---- The standard notation: log10(x), sinh(x), floor(x), min(x, 1 - x)
// and {x < 0: -x, x^2}
[[gnu::noinline]] double Log10Native(double x) { return std::log10(x); }
[[gnu::noinline]] double Log10Extended(double x) {
  // A value equal to the threshold is accepted here, while LnExtended refuses it.
  if (!(static_cast<E>(x) >= kZeroThreshold)) return kRefused;
  return StoreReal(log10l(static_cast<E>(x)));
}
[[gnu::noinline]] double SinhNative(double x) { return std::sinh(x); }
[[gnu::noinline]] double SinhExtended(double x) { return StoreReal(sinhl(static_cast<E>(x))); }
[[gnu::noinline]] double FloorNative(double x) { return std::floor(x); }
[[gnu::noinline]] double FloorExtended(double x) { return std::floor(x); }  // exact either way
[[gnu::noinline]] double MinNative(double x) { return std::fmin(x, 1 - x); }
[[gnu::noinline]] double MinExtended(double x) {
  const double other = Sub(1, x);
  // On a tie, as at x = 0.5, x itself is returned.
  return other < x ? other : x;
}
[[gnu::noinline]] double PiecewiseNative(double x) { return x < 0 ? -x : x * x; }
[[gnu::noinline]] double PiecewiseExtended(double x) {
  // The exponent is the first argument. An x of 0 must take the power, as -x would give -0, whose
  // bits differ from those of 0.
  return x < 0 ? -x : IntPower(2, x);  // x^2 is the whole power
}

}  // namespace

// The name becomes part of the benchmark rows' names. The two texts differ where muparser spells a
// function or a choice its own way, yet must mean the same formula. Formulas that need x above 0
// take PositiveSamples, and a closing true sends the text through CompileStandard instead of
// ToPostfix.
const std::array<TFormula, 15> Formulas = {{
    {"sin", "sin(x)", "sin(x)", 2.0, DrawSamples, SinNative, SinExtended},
    {"rational_root", "(x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x)",
     "(x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x)", 0.9, DrawSamples, RationalRootNative,
     RationalRootExtended},
    {"bell", "exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)", "exp(-x^2/2)*cos(3*x)+ln(abs(x)+1)", 2.0,
     DrawSamples, BellNative, BellExtended},
    {"cubic", "(x*x*x-2*x+1)/(x*x+1)", "(x*x*x-2*x+1)/(x*x+1)", 0.9, DrawSamples, CubicNative,
     CubicExtended},
    {"tan", "tan(x)", "tan(x)", 0, DrawSamples, TanNative, TanExtended},
    {"arctan", "arctan(x)", "atan(x)", 0, DrawSamples, ArcTanNative, ArcTanExtended},
    {"power", "x^2.5", "x^2.5", 0, PositiveSamples, PowerNative, PowerExtended},
    {"ln", "ln(x)", "ln(x)", 0, PositiveSamples, LnNative, LnExtended},
    {"arcsin", "arcsin(x/4)", "asin(x/4)", 0, DrawSamples, ArcSinNative, ArcSinExtended},
    {"arccos", "arccos(x/4)", "acos(x/4)", 0, DrawSamples, ArcCosNative, ArcCosExtended},
    {"log10", "log10(x)", "log10(x)", 2.0, PositiveSamples, Log10Native, Log10Extended, true},
    {"sinh", "sinh(x)", "sinh(x)", 2.0, DrawSamples, SinhNative, SinhExtended, true},
    {"floor", "floor(x)", "floor(x)", 2.0, DrawSamples, FloorNative, FloorExtended, true},
    {"min", "min(x, 1 - x)", "min(x, 1 - x)", 2.0, DrawSamples, MinNative, MinExtended, true},
    {"piecewise", "{x < 0: -x, x^2}", "x < 0 ? -x : x^2", 2.0, DrawSamples, PiecewiseNative,
     PiecewiseExtended, true},
}};
