// The evaluator against muparser and the hand-written formulas, per sample
// over the samples of a default Draw, and the compiler per expression
// (ToPostfix, or CompileStandard for the standard notation's rows).
#include <benchmark/benchmark.h>
#include <muParser.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "Bench.h"
#include "Expression.h"
#include "Formulas.h"
#include "Standard.h"

namespace {

// The eight variables as the plot window holds them: only X ever changes.
struct TVariableRecord {
  double K = 0, N = 0, R = 0, S = 0, T = 0, X = 0, Y = 0, Z = 0;
  TVariables Pointers() { return {&K, &N, &R, &S, &T, &X, &Y, &Z}; }
};

// A compiled formula and what a Draw keeps around it.
struct TCompiled {
  TPostfixProgram program{};
  std::string error;
  explicit TCompiled(const TFormula& formula) {
    error.reserve(64);  // as the plot window's error text has room for every message
    if (formula.standard) {
      const TStandardProgram compiled = CompileStandard(formula.text);
      program = compiled.Program;
      error = EnglishText(compiled.Error);
    } else {
      ToPostfix(std::string(formula.text), error, program);
    }
  }
};

// muparser has no floor of its own: the equivalent is a function of the
// caller's, called as its own functions are.
double MuparserFloor(double x) { return std::floor(x); }

void DefineFormula(mu::Parser& parser, double& x, const TFormula& formula) {
  parser.DefineVar("x", &x);
  parser.DefineFun("floor", MuparserFloor);
  parser.SetExpr(std::string(formula.muparser));
}

void Engine(benchmark::State& state, const TFormula& formula) {
  TCompiled compiled(formula);
  TVariableRecord record;
  const TVariables vars = record.Pointers();
  const TSamples& xs = formula.samples();
  TSamples ys{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kSampleCount; ++i) {
      record.X = xs[i];
      ys[i] = EvaluatePostfix(compiled.program, compiled.error, vars);
      // The Draw looks at the error text after every sample.
      if (!compiled.error.empty()) [[unlikely]] {
        state.SkipWithError(compiled.error.c_str());
        break;
      }
    }
    benchmark::DoNotOptimize(ys.data());
    benchmark::ClobberMemory();
  }
}

void Muparser(benchmark::State& state, const TFormula& formula) {
  double x = 0;
  mu::Parser parser;
  DefineFormula(parser, x, formula);
  const TSamples& xs = formula.samples();
  TSamples ys{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kSampleCount; ++i) {
      x = xs[i];
      ys[i] = parser.Eval();
    }
    benchmark::DoNotOptimize(ys.data());
    benchmark::ClobberMemory();
  }
}

void HandWritten(benchmark::State& state, double (*f)(double), const TSamples& xs) {
  TSamples ys{};
  for (auto _ : state) {
    for (std::size_t i = 0; i < kSampleCount; ++i) ys[i] = f(xs[i]);
    benchmark::DoNotOptimize(ys.data());
    benchmark::ClobberMemory();
  }
}

void Compile(benchmark::State& state, const TFormula& formula) {
  const std::string text(formula.text);
  TPostfixProgram program{};
  std::string error;
  error.reserve(64);
  for (auto _ : state) {
    if (formula.standard) {
      const TStandardProgram compiled = CompileStandard(text);
      benchmark::DoNotOptimize(compiled.Program.data());
    } else {
      ToPostfix(text, error, program);  // the text is copied, as the Draw hands it over
      benchmark::DoNotOptimize(program.data());
    }
    benchmark::ClobberMemory();
  }
  if (!error.empty()) state.SkipWithError(error.c_str());
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// Agreement of a double result with the evaluator's: relative to the value,
// absolute near 0. The double code rounds each step once instead of twice,
// and its library functions differ in the last bits; a few ulps apart is
// agreement, a wrong formula is far beyond this.
constexpr double kTolerance = 1e-12;
double Deviation(double value, double reference) {
  return std::fabs(value - reference) / std::max(1.0, std::fabs(reference));
}

}  // namespace

bool CheckEvaluators(std::FILE* out) {
  for (const TFormula& formula : Formulas) {
    const TSamples& xs = formula.samples();
    TCompiled compiled(formula);
    if (!compiled.error.empty()) {
      std::fprintf(out, "«%s» does not compile: %s\n", formula.text.data(), compiled.error.c_str());
      return false;
    }
    TVariableRecord record;
    const TVariables vars = record.Pointers();
    double x = 0;
    mu::Parser parser;
    DefineFormula(parser, x, formula);

    double worstNative = 0;
    double worstMuparser = 0;
    for (double sample : xs) {
      record.X = sample;
      x = sample;
      const double engine = EvaluatePostfix(compiled.program, compiled.error, vars);
      const double extended = formula.extended(sample);
      const double native = formula.native(sample);
      const double reference = parser.Eval();
      if (!compiled.error.empty() || Bits(engine) != Bits(extended)) {
        std::fprintf(out,
                     "«%s» at x = %.17g: EvaluatePostfix gives %.17g \"%s\", the hand-written "
                     "extended code %.17g; they must agree to the bit\n",
                     formula.text.data(), sample, engine, compiled.error.c_str(), extended);
        return false;
      }
      worstNative = std::max(worstNative, Deviation(native, engine));
      worstMuparser = std::max(worstMuparser, Deviation(reference, engine));
      if (!(worstNative <= kTolerance && worstMuparser <= kTolerance)) {
        std::fprintf(out,
                     "«%s» at x = %.17g: EvaluatePostfix gives %.17g, the double code %.17g, "
                     "muparser %.17g; more than %g apart\n",
                     formula.text.data(), sample, engine, native, reference, kTolerance);
        return false;
      }
    }
    std::fprintf(out,
                 "agree: «%s» at %zu samples: extended bit for bit; largest relative "
                 "deviation of the double code %.1e, of muparser %.1e\n",
                 formula.text.data(), kSampleCount, worstNative, worstMuparser);
  }
  return true;
}

void RegisterEvaluatorBenchmarks() {
  for (const TFormula& formula : Formulas) {
    const std::string prefix = "eval/" + std::string(formula.name) + "/";
    WithLeast(benchmark::RegisterBenchmark((prefix + "engine").c_str(), Engine, formula));
    WithLeast(benchmark::RegisterBenchmark((prefix + "muparser").c_str(), Muparser, formula));
    WithLeast(benchmark::RegisterBenchmark((prefix + "double").c_str(), HandWritten, formula.native,
                                           formula.samples()));
    WithLeast(benchmark::RegisterBenchmark((prefix + "extended").c_str(), HandWritten,
                                           formula.extended, formula.samples()));
  }
  for (const TFormula& formula : Formulas) {
    WithLeast(benchmark::RegisterBenchmark(("compile/" + std::string(formula.name)).c_str(),
                                           Compile, formula));
  }
}
