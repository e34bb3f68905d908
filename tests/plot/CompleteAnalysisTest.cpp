// The complete analysis against truths computed here at high precision
// (MPFR), independently of the engine and of the interval evaluator: every
// zero, extremum, inflection point and intersection of a curve in the range
// must lie in a bracket found or in an interval said to be not decided, and
// every one found must hold a true point; breaks and asymptotes must be
// told apart; areas must lie within their stated error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "BigReal.h"
#include "CompleteAnalysis.h"
#include "Expression.h"
#include "Interrupt.h"

namespace {

using bigtest::TBig;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

TPostfixProgram Program(const std::string& text) {
  TPostfixProgram program{};
  std::string error;
  ToPostfix(text, error, program);
  EXPECT_EQ(error, "") << text;
  return program;
}

struct TRequestOptions {
  std::vector<std::string> others = {};
  std::string derivative = {};
  std::string second = {};
  std::int64_t budget = kDefaultProofBudget;
};

TAnalysis Complete(const std::string& expression, double from, double to,
                   const TRequestOptions& options = {}) {
  TAnalysisRequest request{expression, from, to, 500, options.others};
  if (!options.derivative.empty()) request.Derivative = Program(options.derivative);
  if (!options.second.empty()) request.SecondDerivative = Program(options.second);
  request.ProofSubdivisions = options.budget;
  TSamplingWatch watch;
  return AnalyzeCurveCompletely(request, watch);
}

std::vector<TFeature> OfKind(const TAnalysis& analysis, TFeatureKind kind) {
  std::vector<TFeature> found;
  for (const TFeature& p : analysis.Features) {
    if (p.Kind == kind) found.push_back(p);
  }
  return found;
}

const TKindProof* ProofOf(const TAnalysis& analysis, TProofKind kind, std::size_t other = 0) {
  for (const TKindProof& k : analysis.Proof.Kinds) {
    if (k.Kind == kind && k.Other == other) return &k;
  }
  return nullptr;
}

// ---- the truth

// A real function at high precision; NaN where it has no value.
using TTrue = std::function<TBig(const TBig&)>;

TBig Nan() {
  TBig r;
  mpfr_set_nan(r.get());
  return r;
}

int SignOf(const TBig& v) { return v.IsNaN() ? 2 : mpfr_sgn(v.get()); }

// The points of [from, to] where fn changes sign (between samples of a grid
// of n, each bisected to 2^-90 of the step), and where a sample is exactly 0. The grid is
// offset by a third of its step, so that round points where functions touch
// 0 are not taken for crossings; a zero that fn only touches is not found.
std::vector<TBig> SignChanges(const TTrue& fn, double from, double to, int n) {
  std::vector<TBig> points;
  const TBig step = (TBig(to) - TBig(from)) / TBig(n);
  std::vector<TBig> xs = {TBig(from)};
  for (int i = 0; i < n; ++i) xs.push_back(TBig(from) + step * (TBig(i) + TBig(1) / TBig(3)));
  xs.push_back(TBig(to));
  TBig fa = fn(xs[0]);
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    const TBig& a = xs[i];
    const TBig& b = xs[i + 1];
    const TBig fb = fn(b);
    const int sa = SignOf(fa), sb = SignOf(fb);
    if (sa == 0) points.push_back(a);
    if (sa != 2 && sb != 2 && sa * sb < 0) {
      TBig lo = a, hi = b;
      bool pole = false;
      for (int k = 0; k < 90 && !pole; ++k) {
        const TBig mid = (lo + hi) / TBig(2);
        const int sm = SignOf(fn(mid));
        pole = sm == 2;
        (sm == sa ? lo : hi) = mid;
      }
      // Near a pole the values grow as the bracket narrows: no zero.
      const TBig mid = (lo + hi) / TBig(2);
      if (!pole && fabs(fn(mid)) < TBig(1)) points.push_back(mid);
    }
    fa = fb;
  }
  if (SignOf(fa) == 0) points.push_back(xs.back());
  return points;
}

// Whether x (exactly) lies in [from - slack, to + slack].
bool Holds(double from, double to, const TBig& x, double slack = 0) {
  return TBig(from) - TBig(slack) <= x && x <= TBig(to) + TBig(slack);
}

bool Undecided(const TAnalysis& analysis, TProofKind kind, const TBig& x, std::size_t other = 0) {
  for (const TUndecided& u : analysis.Proof.Undecided) {
    if (u.Kind == kind && u.Other == other && Holds(u.From, u.To, x)) return true;
  }
  return false;
}

// A kind's points checked both ways: every true one found (within slack)
// or undecided, every one found true. Both lists are in increasing order.
template <class TPoint>
void CheckBothWays(const TAnalysis& analysis, std::vector<TBig> truth,
                   const std::vector<TPoint>& found, TProofKind kind, double slack,
                   std::size_t other = 0) {
  std::sort(truth.begin(), truth.end());
  // The first true point not below x.
  auto from = [&truth](double x) {
    return std::lower_bound(truth.begin(), truth.end(), x,
                            [](const TBig& t, double v) { return t < TBig(v); });
  };
  for (const TPoint& p : found) {
    const auto t = from(p.X - slack);
    EXPECT_TRUE(t != truth.end() && Holds(p.X, p.XTo, *t, slack))
        << "not there: " << SignificantText(p.X) << " .. " << SignificantText(p.XTo);
  }
  for (const TBig& t : truth) {
    bool listed = Undecided(analysis, kind, t, other);
    const auto p = std::lower_bound(
        found.begin(), found.end(), t,
        [slack](const TPoint& q, const TBig& v) { return TBig(q.XTo) + TBig(slack) < v; });
    listed = listed || (p != found.end() && Holds(p->X, p->XTo, t, slack));
    EXPECT_TRUE(listed) << "missing: " << t.Text();
  }
}

struct TKnownCurve {
  const char* Name;
  std::string Expression;
  double From, To;
  TTrue F, Derivative, Second;      // the truth; Derivative and Second may be empty
  std::string DerivativeText = {};  // for the analysis, when given
  std::string SecondText = {};
  std::vector<TBig> Touches = {};  // zeros the function only touches
  int Grid = 20000;                // samples of the truth's search for sign changes
};

std::ostream& operator<<(std::ostream& out, const TKnownCurve& c) { return out << c.Name; }

class KnownCurves : public testing::TestWithParam<TKnownCurve> {};

// Near a smooth extremum f changes by less than its rounding over about
// sqrt(epsilon) of x: the scan's flat top lies somewhere there.
constexpr double kFlatTop = 1e-7;

TEST_P(KnownCurves, EveryPointFoundOrUndecidedAndNothingElse) {
  const TKnownCurve& c = GetParam();
  const TAnalysis analysis = Complete(c.Expression, c.From, c.To,
                                      {.derivative = c.DerivativeText, .second = c.SecondText});
  SCOPED_TRACE(AnalysisTable(analysis, {}));
  ASSERT_EQ(analysis.Message, "");
  ASSERT_TRUE(analysis.Proof.Done);
  EXPECT_FALSE(analysis.Proof.BudgetEnded);
  const int grid = c.Grid;
  {
    SCOPED_TRACE("zeros");
    std::vector<TBig> zeros = SignChanges(c.F, c.From, c.To, grid);
    zeros.insert(zeros.end(), c.Touches.begin(), c.Touches.end());
    std::vector<TFinding> found;
    for (const TFinding& p : analysis.Findings) {
      if (p.Kind == TFindingKind::Zero || p.Kind == TFindingKind::ZeroInterval) found.push_back(p);
    }
    CheckBothWays(analysis, zeros, found, TProofKind::Zeros, 4 * analysis.Proof.Resolution);
  }
  if (c.Derivative) {
    SCOPED_TRACE("extrema");
    std::vector<TFinding> found;
    for (const TFinding& p : analysis.Findings) {
      if (p.Kind == TFindingKind::Minimum || p.Kind == TFindingKind::Maximum) found.push_back(p);
    }
    CheckBothWays(analysis, SignChanges(c.Derivative, c.From, c.To, grid), found,
                  TProofKind::Extrema, kFlatTop);
    EXPECT_EQ(ProofOf(analysis, TProofKind::Extrema)->Status == TProofStatus::Unproved,
              c.DerivativeText.empty());
  }
  if (c.Second) {
    SCOPED_TRACE("inflections");
    CheckBothWays(analysis, SignChanges(c.Second, c.From, c.To, grid),
                  OfKind(analysis, TFeatureKind::Inflection), TProofKind::Inflections,
                  4 * analysis.Proof.Resolution);
  }
}

TBig Sq(const TBig& x) { return x * x; }

INSTANTIATE_TEST_SUITE_P(
    Complete, KnownCurves,
    testing::Values(
        TKnownCurve{"SquareMinusTwo", "x*x-2", -4, 4, [](const TBig& x) { return x * x - 2; },
                    [](const TBig& x) { return TBig(2) * x; }, [](const TBig&) { return TBig(2); },
                    "2*x"},
        TKnownCurve{"Sine", "sin(x)", -4, 4, [](const TBig& x) { return sin(x); },
                    [](const TBig& x) { return cos(x); }, [](const TBig& x) { return -sin(x); },
                    "cos(x)", "0-sin(x)"},
        TKnownCurve{
            "Cubic", "3*x^3+5*x^2-7*x+1", -4, 4,
            [](const TBig& x) { return TBig(3) * x * x * x + TBig(5) * x * x - TBig(7) * x + 1; },
            [](const TBig& x) { return TBig(9) * x * x + TBig(10) * x - 7; },
            [](const TBig& x) { return TBig(18) * x + 10; }, "9*x*x+10*x-7", "18*x+10"},
        // Two zeros 1e-4 apart, the minimum between them -2.5e-9.
        TKnownCurve{"CloseZeros",
                    "(x-1)*(x-1.0001)",
                    -4,
                    4,
                    [](const TBig& x) { return (x - 1) * (x - TBig(1.0001)); },
                    [](const TBig& x) { return TBig(2) * x - 1 - TBig(1.0001); },
                    nullptr,
                    "2*x-2.0001",
                    {},
                    {},
                    100000},
        // Infinitely many inflection points for x > 0; a zero at the edge 0.
        TKnownCurve{
            "RootTimesSine",
            "sqrt(x)*sin(pi*x/2)",
            -1,
            9,
            [](const TBig& x) {
              return x < TBig(0) ? Nan() : sqrt(x) * sin(TBig(M_PI) * x / TBig(2));
            },
            [](const TBig& x) {
              if (!(x > TBig(0))) return Nan();
              const TBig a = TBig(M_PI) * x / TBig(2);
              return sin(a) / (TBig(2) * sqrt(x)) + sqrt(x) * TBig(M_PI) / TBig(2) * cos(a);
            },
            [](const TBig& x) {
              if (!(x > TBig(0))) return Nan();
              const TBig h = TBig(M_PI) / TBig(2), a = h * x;
              return TBig(0) - sin(a) / (TBig(4) * x * sqrt(x)) + h * cos(a) / sqrt(x) -
                     h * h * sqrt(x) * sin(a);
            },
            "sin(pi*x/2)/(2*sqrt(x))+sqrt(x)*(pi/2)*cos(pi*x/2)",
            "0-sin(pi*x/2)/(4*x*sqrt(x))+(pi/2)*cos(pi*x/2)/sqrt(x)-(pi/2)*(pi/2)*sqrt(x)*sin(pi*"
            "x/2)",
            {TBig(0)}},
        TKnownCurve{"DampedSine", "exp(-x)*sin(x)", -4, 4,
                    [](const TBig& x) { return exp(-x) * sin(x); },
                    [](const TBig& x) { return exp(-x) * (cos(x) - sin(x)); }, nullptr,
                    "exp(-x)*(cos(x)-sin(x))"},
        // No zero; a pole at 0 between the two extrema.
        TKnownCurve{"XPlusReciprocal", "x+1/x", -4, 4,
                    [](const TBig& x) { return x == TBig(0) ? Nan() : x + TBig(1) / x; },
                    [](const TBig& x) { return x == TBig(0) ? Nan() : TBig(1) - TBig(1) / Sq(x); },
                    nullptr, "1-1/(x*x)"},
        TKnownCurve{"Tangent", "tan(x)", -4, 4, [](const TBig& x) { return tan(x); }, nullptr,
                    nullptr},
        // Without f' the scan's extrema stand, the kind unproved.
        TKnownCurve{"Kink",
                    "abs(3*x-1)",
                    -1,
                    1,
                    [](const TBig& x) { return fabs(TBig(3) * x - 1); },
                    nullptr,
                    nullptr,
                    {},
                    {},
                    {TBig(1) / TBig(3)}},
        // A double root that the engine sees as a flat minimum of 0 at 1.
        TKnownCurve{"DoubleRoot",
                    "(x-1)^2*(x+2)",
                    -4,
                    4,
                    [](const TBig& x) { return Sq(x - 1) * (x + 2); },
                    [](const TBig& x) { return TBig(3) * (x - 1) * (x + 1); },
                    nullptr,
                    "3*(x-1)*(x+1)",
                    {},
                    {TBig(1)}},
        TKnownCurve{"FastSine", "sin(628*x)", -4, 4,
                    [](const TBig& x) { return sin(TBig(628) * x); },
                    [](const TBig& x) { return cos(TBig(628) * x); }, nullptr, "628*cos(628*x)"}),
    [](const testing::TestParamInfo<TKnownCurve>& param) { return std::string(param.param.Name); });

// ---- with the derivatives that the analysis forms itself

// A curve whose f' and f'' the analysis forms from its expression, as the
// window and the command line have it; the truth's derivatives are written
// out by hand.
struct TDerivedCurve {
  const char* Name;
  std::string Expression;
  double From, To;
  TTrue F, Derivative, Second;  // Second may be empty: no inflection to look for
  // Where f' (f'') does not exist but changes sign: extrema (inflection
  // points) that a search for sign changes of bounded values does not see.
  std::vector<TBig> Kinks = {};
  std::vector<TBig> Corners = {};
};

std::ostream& operator<<(std::ostream& out, const TDerivedCurve& c) { return out << c.Name; }

TAnalysis Derived(const std::string& expression, double from, double to) {
  TAnalysisRequest request{expression, from, to, 500, {}};
  DeriveForAnalysis(request);
  TSamplingWatch watch;
  return AnalyzeCurveCompletely(request, watch);
}

// What a stretch claims of f, checked on the truth at seven points inside
// it: each value beyond the ones before it (increasing, decreasing), or
// each midpoint of two on the chord's side (convex, concave, straight).
void CheckStretches(const std::vector<TSignRun>& runs, const TTrue& f, bool convexity) {
  auto sign = [](const TBig& v) { return fabs(v) <= TBig(1e-60) ? 0 : mpfr_sgn(v.get()); };
  for (const TSignRun& run : runs) {
    SCOPED_TRACE((convexity ? "convexity " : "monotonic ") + SignificantText(run.From) + " .. " +
                 SignificantText(run.To));
    std::vector<TBig> xs, ys;
    for (int i = 1; i < 8; ++i) {
      xs.push_back(TBig(run.From) + (TBig(run.To) - TBig(run.From)) * TBig(i) / TBig(8));
      ys.push_back(f(xs.back()));
    }
    for (std::size_t i = 0; i < xs.size(); ++i) {
      for (std::size_t j = i + 1; j < xs.size(); ++j) {
        const TBig claim =
            convexity ? (ys[i] + ys[j]) / TBig(2) - f((xs[i] + xs[j]) / TBig(2)) : ys[j] - ys[i];
        EXPECT_EQ(sign(claim), run.Sign) << xs[i].Text() << ", " << xs[j].Text();
      }
    }
  }
}

class DerivedCurves : public testing::TestWithParam<TDerivedCurve> {};

TEST_P(DerivedCurves, ExtremaAndInflectionsProvedAndTheStretchesHold) {
  const TDerivedCurve& c = GetParam();
  const TAnalysis analysis = Derived(c.Expression, c.From, c.To);
  SCOPED_TRACE(AnalysisTable(analysis, {}));
  ASSERT_EQ(analysis.Message, "");
  for (const TProofKind kind : {TProofKind::Extrema, TProofKind::Inflections}) {
    ASSERT_NE(ProofOf(analysis, kind), nullptr);
    EXPECT_NE(ProofOf(analysis, kind)->Status, TProofStatus::Unproved);
  }
  {
    SCOPED_TRACE("extrema");
    std::vector<TBig> truth = SignChanges(c.Derivative, c.From, c.To, 20000);
    truth.insert(truth.end(), c.Kinks.begin(), c.Kinks.end());
    std::vector<TFinding> found;
    for (const TFinding& p : analysis.Findings) {
      if (p.Kind == TFindingKind::Minimum || p.Kind == TFindingKind::Maximum) found.push_back(p);
    }
    CheckBothWays(analysis, truth, found, TProofKind::Extrema, kFlatTop);
  }
  if (c.Second) {
    SCOPED_TRACE("inflections");
    std::vector<TBig> truth = SignChanges(c.Second, c.From, c.To, 20000);
    truth.insert(truth.end(), c.Corners.begin(), c.Corners.end());
    CheckBothWays(analysis, truth, OfKind(analysis, TFeatureKind::Inflection),
                  TProofKind::Inflections, 4 * analysis.Proof.Resolution);
  }
  EXPECT_FALSE(analysis.Proof.Monotonic.empty());
  EXPECT_FALSE(analysis.Proof.Convexity.empty());
  CheckStretches(analysis.Proof.Monotonic, c.F, false);
  CheckStretches(analysis.Proof.Convexity, c.F, true);
}

TBig SignTimes(const TBig& x, const TBig& v) {
  return x == TBig(0) ? Nan() : (x < TBig(0) ? TBig(0) - v : v);
}

INSTANTIATE_TEST_SUITE_P(
    Complete, DerivedCurves,
    testing::Values(
        TDerivedCurve{"Cubic", "x^3-3*x", -4, 4, [](const TBig& x) { return x * x * x - x * 3; },
                      [](const TBig& x) { return x * x * 3 - 3; },
                      [](const TBig& x) { return x * 6; }},
        TDerivedCurve{"Bell", "exp(-x*x)", -4, 4,
                      [](const TBig& x) { return exp(TBig(0) - x * x); },
                      [](const TBig& x) { return TBig(-2) * x * exp(TBig(0) - x * x); },
                      [](const TBig& x) { return (x * x * 4 - 2) * exp(TBig(0) - x * x); }},
        // Infinitely many inflection points for x > 0, none proved by the
        // scan alone; f' and f'' have no value at the domain's edge 0.
        TDerivedCurve{"RootTimesSine", "sqrt(x)*sin(pi*x/2)", -1, 9,
                      [](const TBig& x) {
                        return x < TBig(0) ? Nan() : sqrt(x) * sin(TBig(M_PI) * x / TBig(2));
                      },
                      [](const TBig& x) {
                        if (!(x > TBig(0))) return Nan();
                        const TBig h = TBig(M_PI) / TBig(2), a = h * x;
                        return sin(a) / (TBig(2) * sqrt(x)) + sqrt(x) * h * cos(a);
                      },
                      [](const TBig& x) {
                        if (!(x > TBig(0))) return Nan();
                        const TBig h = TBig(M_PI) / TBig(2), a = h * x;
                        return TBig(0) - sin(a) / (TBig(4) * x * sqrt(x)) + h * cos(a) / sqrt(x) -
                               h * h * sqrt(x) * sin(a);
                      }},
        // f'' does not exist at 0, where its sign changes: an inflection.
        TDerivedCurve{"SignedSquare",
                      "x*abs(x)",
                      -4,
                      4,
                      [](const TBig& x) { return x * fabs(x); },
                      [](const TBig& x) { return fabs(x) * 2; },
                      [](const TBig& x) { return SignTimes(x, TBig(2)); },
                      {},
                      {TBig(0)}},
        // A cusp: the minimum is where f' does not exist, and f is concave on
        // either side of it, not across it.
        TDerivedCurve{
            "Cusp",
            "sqrt(abs(x))",
            -4,
            4,
            [](const TBig& x) { return sqrt(fabs(x)); },
            [](const TBig& x) { return SignTimes(x, TBig(1) / (TBig(2) * sqrt(fabs(x)))); },
            [](const TBig& x) {
              return x == TBig(0) ? Nan() : TBig(-1) / (TBig(4) * fabs(x) * sqrt(fabs(x)));
            },
            {TBig(0)}},
        // Straight on either side of the kink's minimum.
        TDerivedCurve{"Kink",
                      "abs(3*x-1)",
                      -1,
                      1,
                      [](const TBig& x) { return fabs(x * 3 - 1); },
                      [](const TBig& x) { return SignTimes(x * 3 - 1, TBig(3)); },
                      nullptr,  // 0 wherever it exists: no sign to change
                      {TBig(1) / TBig(3)}},
        TDerivedCurve{
            "Witch", "1/(1+x*x)", -4, 4, [](const TBig& x) { return TBig(1) / (x * x + 1); },
            [](const TBig& x) { return TBig(-2) * x / Sq(x * x + 1); },
            [](const TBig& x) { return (x * x * 6 - 2) / (Sq(x * x + 1) * (x * x + 1)); }},
        TDerivedCurve{"Quartic", "x*x*x*x-2*x*x", -4, 4,
                      [](const TBig& x) { return Sq(x * x) - x * x * 2; },
                      [](const TBig& x) { return x * x * x * 4 - x * 4; },
                      [](const TBig& x) { return x * x * 12 - 4; }},
        TDerivedCurve{"Logarithm", "ln(x*x+1)", -4, 4, [](const TBig& x) { return log(x * x + 1); },
                      [](const TBig& x) { return x * 2 / (x * x + 1); },
                      [](const TBig& x) { return (TBig(1) - x * x) * 2 / Sq(x * x + 1); }},
        // f'' changes sign across the pole, which is no inflection.
        TDerivedCurve{
            "XPlusReciprocal", "x+1/x", -4, 4,
            [](const TBig& x) { return x == TBig(0) ? Nan() : x + TBig(1) / x; },
            [](const TBig& x) { return x == TBig(0) ? Nan() : TBig(1) - TBig(1) / Sq(x); },
            [](const TBig& x) { return x == TBig(0) ? Nan() : TBig(2) / (x * x * x); }},
        TDerivedCurve{"Tangent", "tan(x)", -4, 4, [](const TBig& x) { return tan(x); },
                      [](const TBig& x) { return TBig(1) / Sq(cos(x)); },
                      [](const TBig& x) { return TBig(2) * sin(x) / (Sq(cos(x)) * cos(x)); }},
        TDerivedCurve{"DampedSine", "exp(-x)*sin(x)", -4, 4,
                      [](const TBig& x) { return exp(TBig(0) - x) * sin(x); },
                      [](const TBig& x) { return exp(TBig(0) - x) * (cos(x) - sin(x)); },
                      [](const TBig& x) { return TBig(-2) * exp(TBig(0) - x) * cos(x); }},
        TDerivedCurve{"SineAndLine", "sin(x)+x/2", -4, 4,
                      [](const TBig& x) { return sin(x) + x / TBig(2); },
                      [](const TBig& x) { return cos(x) + TBig(1) / TBig(2); },
                      [](const TBig& x) { return TBig(0) - sin(x); }}),
    [](const testing::TestParamInfo<TDerivedCurve>& param) {
      return std::string(param.param.Name);
    });

// Where a derivative cannot be formed, the proofs that need it say so with
// the engine's reason, in the table too.
TEST(CompleteProof, ADerivativeThatCannotBeFormedIsTold) {
  const TAnalysis analysis = Derived("fa(x)+x", 0, 3);
  for (const TProofKind kind : {TProofKind::Extrema, TProofKind::Inflections}) {
    const TKindProof* proof = ProofOf(analysis, kind);
    ASSERT_NE(proof, nullptr);
    EXPECT_EQ(proof->Status, TProofStatus::Unproved);
    EXPECT_EQ(proof->Reason, TProofReason::NotFormed);
    EXPECT_EQ(EnglishText(proof->Refusal), "The derivative of fa cannot be formed");
  }
  EXPECT_NE(
      AnalysisTable(analysis, {})
          .find("\nproof\t0\t\t3\t\textrema: not proved, the derivative of fa cannot be formed\n"),
      std::string::npos)
      << AnalysisTable(analysis, {});
}

// ---- the faults of the scan alone, each with what shows it

TBig Erfc(const TBig& x) { return TBig::Unary<mpfr_erfc>(x); }

// Areas are within their stated error, which holds the rounding of f: a
// spike that falls between the rule's nodes, a kink, a product whose
// factors cancel near 1e6, and a long oscillation.
TEST(CompleteArea, WithinItsStatedErrorOfTheTruth) {
  struct TCase {
    const char* expression;
    double from, to;
    TBig truth;
  };
  const TCase cases[] = {
      // exp(-10000 x^2) integrates to sqrt(pi)/100 less its two tails
      // beyond 1000, erfc(1e5) sqrt(pi)/100.
      {"exp(-10000*x*x)-0.5", -1000, 1000,
       bigtest::sqrt(bigtest::Pi()) / TBig(100) * (TBig(1) - Erfc(TBig(100000))) - TBig(1000)},
      {"abs(x-0.25)-0.5", -1000, 1000, TBig("999000.0625")},
      // (u - 3.5)(u - 7.25) over u from 0 to 10: 595/12.
      {"(x-1000003.5)*(x-1000007.25)", 1000000, 1000010, TBig(595) / TBig(12)},
      {"cos(x)", -10000, 10000, TBig(2) * sin(TBig(10000))},
      {"x*x", 3, 0, TBig(-9)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.expression);
    TSamplingWatch watch;
    const TArea area = IntegrateCurveCompletely(c.expression, c.from, c.to, watch);
    ASSERT_EQ(area.Refusal, "");
    EXPECT_LE(fabs(TBig(area.Value) - c.truth), TBig(area.ErrorEstimate)) << c.truth.Text();
    EXPECT_LT(area.ErrorEstimate, 1e-7 * std::max(1.0, std::fabs(c.truth.ToDouble())));
  }
}

TEST(CompleteArea, RefusedWithTheFindingThatSaysWhy) {
  struct TCase {
    const char* expression;
    double from, to;
    const char* refusal;
  };
  for (const TCase& c : {TCase{"1/x", -1, 1, "pole or undecided break in the interval"},
                         TCase{"sqrt(x)", -1, 1, "edge of the domain in the interval"},
                         TCase{"exp(x*x*x)", 0, 10, "fault in the interval"},
                         TCase{"2x", 0, 1, "the expression has a message"}}) {
    SCOPED_TRACE(c.expression);
    TSamplingWatch watch;
    EXPECT_EQ(IntegrateCurveCompletely(c.expression, c.from, c.to, watch).Refusal, c.refusal);
  }
  // Holes and jumps do not refuse it: the area steps over their gap.
  for (const auto& [expression, truth] :
       {std::pair{"(x*x-1)/(x-1)", 8.0}, std::pair{"abs(x)/x", 0.0}}) {
    SCOPED_TRACE(expression);
    const TAnalysis analysis = Complete(expression, -4, 4);
    ASSERT_EQ(analysis.Area.Refusal, "");
    EXPECT_NEAR(analysis.Area.Value, truth, analysis.Area.ErrorEstimate);
  }
}

// Where a break has no sign change (or none the scan sees), the complete
// analysis still finds and classifies it, and the refused area has that
// finding to say why.
TEST(CompleteBreaks, PolesWithoutASignChangeAndJumps) {
  struct TCase {
    const char* expression;
    TBig at;
    TFeatureKind kind;
  };
  const TBig halfPi = bigtest::Pi() / TBig(2);
  const TCase cases[] = {
      {"1/(x*x)", TBig(0), TFeatureKind::VerticalAsymptote},
      {"1/(x-0.3)^2", TBig(0.3), TFeatureKind::VerticalAsymptote},
      {"tan(x)^2", halfPi, TFeatureKind::VerticalAsymptote},
      {"tan(x)^2", -halfPi, TFeatureKind::VerticalAsymptote},
      {"1/abs(x-1)", TBig(1), TFeatureKind::VerticalAsymptote},
      {"ln(x*x)-1", TBig(0), TFeatureKind::VerticalAsymptote},
      {"ln(abs(x))", TBig(0), TFeatureKind::VerticalAsymptote},
      {"(abs(x)/x+1)/2", TBig(0), TFeatureKind::Jump},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.expression) + " at " + c.at.Text());
    const TAnalysis analysis = Complete(c.expression, -4, 4);
    const std::vector<TFeature> found = OfKind(analysis, c.kind);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&c](const TFeature& p) {
      return Holds(p.X, p.XTo, c.at);
    })) << AnalysisTable(analysis, {});
    if (c.kind == TFeatureKind::VerticalAsymptote) {
      EXPECT_EQ(analysis.Area.Refusal, "pole or undecided break in the interval");
      EXPECT_EQ(found.front().Sides, TSides::Both);
    } else {
      EXPECT_EQ(analysis.Area.Refusal, "");
      EXPECT_EQ(found.front().Y, 0);
      EXPECT_EQ(found.front().YTo, 1);
    }
  }
}

// Zeros that the scan's own values prove: two a ten-thousandth apart, the
// expanded double root whose values change sign under the engine, and a
// y-intercept of exactly 0.
TEST(CompleteZeros, WhatTheValuesProveIsListed) {
  const TAnalysis close = Complete("(x-1)*(x-1.0001)", -4, 4);
  std::vector<TFinding> zeros;
  for (const TFinding& p : close.Findings) {
    if (p.Kind == TFindingKind::Zero) zeros.push_back(p);
  }
  ASSERT_EQ(zeros.size(), 2u) << AnalysisTable(close, {});
  EXPECT_TRUE(Holds(zeros[0].X, zeros[0].XTo, TBig(1)));
  EXPECT_TRUE(Holds(zeros[1].X, zeros[1].XTo, TBig(1.0001)));

  // x^2 - b x + c with the doubles nearest 2.2 and 1.21: roots 1.1 +- 1.5e-8.
  const TAnalysis expanded = Complete("x^2-2.2*x+1.21", -4, 4);
  const TBig b(2.2), c(1.21);
  const TBig d = bigtest::sqrt(b * b - TBig(4) * c);
  int listed = 0;
  for (const TFinding& p : expanded.Findings) {
    listed += p.Kind == TFindingKind::Zero || p.Kind == TFindingKind::ZeroInterval ? 1 : 0;
  }
  EXPECT_GT(listed, 0) << AnalysisTable(expanded, {});
  for (const TBig& root : {(b - d) / TBig(2), (b + d) / TBig(2)}) {
    bool held = Undecided(expanded, TProofKind::Zeros, root);
    for (const TFinding& p : expanded.Findings) {
      held = held || ((p.Kind == TFindingKind::Zero || p.Kind == TFindingKind::ZeroInterval) &&
                      Holds(p.X, p.XTo, root));
    }
    EXPECT_TRUE(held) << root.Text() << "\n" << AnalysisTable(expanded, {});
  }

  const TAnalysis touching = Complete("exp(x)-1-x", -4, 4);
  EXPECT_TRUE(std::any_of(
      touching.Findings.begin(), touching.Findings.end(),
      [](const TFinding& p) { return p.Kind == TFindingKind::Zero && p.X == 0 && p.XTo == 0; }))
      << AnalysisTable(touching, {});
}

// Curves that touch without crossing meet all the same.
TEST(CompleteIntersections, TangentialMeetingsAreFound) {
  struct TCase {
    const char* f;
    const char* g;
    std::vector<double> at;
  };
  for (const TCase& c :
       {TCase{"x*x", "x*x*x", {0, 1}}, TCase{"(x-1)^2", "0", {1}}, TCase{"x*x", "2*x-1", {1}}}) {
    SCOPED_TRACE(std::string(c.f) + " and " + c.g);
    const TAnalysis analysis = Complete(c.f, -4, 4, {.others = {c.g}});
    for (const double x : c.at) {
      EXPECT_TRUE(std::any_of(analysis.Findings.begin(), analysis.Findings.end(),
                              [x](const TFinding& p) {
                                return p.Kind == TFindingKind::Intersection && p.X <= x &&
                                       x <= p.XTo;
                              }))
          << x << "\n"
          << AnalysisTable(analysis, {c.g});
    }
  }
}

// A stretch where f is constant to rounding is one finding, not hundreds of
// minima and maxima of one-ulp wiggles.
TEST(CompleteExtrema, ConstantStretchesAreOneFinding) {
  struct TCase {
    const char* expression;
    std::vector<std::pair<double, double>> stretches;
  };
  for (const TCase& c : {TCase{"abs(x-0.3)-abs(x+0.7)", {{-4, -0.7}, {0.3, 4}}},
                         TCase{"arcsin(x)+arccos(x)-1.5", {{-1, 1}}}}) {
    SCOPED_TRACE(c.expression);
    const TAnalysis analysis = Complete(c.expression, -4, 4);
    for (const TFinding& p : analysis.Findings) {
      EXPECT_NE(p.Kind, TFindingKind::Minimum) << SignificantText(p.X);
      EXPECT_NE(p.Kind, TFindingKind::Maximum) << SignificantText(p.X);
    }
    const std::vector<TFeature> flat = OfKind(analysis, TFeatureKind::Constant);
    ASSERT_EQ(flat.size(), c.stretches.size()) << AnalysisTable(analysis, {});
    for (std::size_t i = 0; i < flat.size(); ++i) {
      EXPECT_NEAR(flat[i].X, c.stretches[i].first, 1e-12);
      EXPECT_NEAR(flat[i].XTo, c.stretches[i].second, 1e-12);
    }
  }
}

// The scan's golden section over the doubles halves the exponent near 0:
// the minimum of (x + 2e-9)(x - 1e-9) at -5e-10 is sought over x itself.
TEST(CompleteExtrema, MinimumOfTinyXWhereItIs) {
  const TAnalysis analysis = Complete("(x+0.000000002)*(x-0.000000001)", -4, 4);
  std::vector<TFinding> minima;
  for (const TFinding& p : analysis.Findings) {
    if (p.Kind == TFindingKind::Minimum) minima.push_back(p);
  }
  ASSERT_EQ(minima.size(), 1u) << AnalysisTable(analysis, {});
  const TBig truth = (TBig(0.000000001) - TBig(0.000000002)) / TBig(2);
  EXPECT_TRUE(Holds(minima[0].X, minima[0].XTo, truth, 1e-16)) << SignificantText(minima[0].X);
}

// The engine's overflow of a bounded curve is no edge of its domain, and
// its underflow to 0 no run of zeros.
TEST(CompleteRanges, OverflowAndUnderflowOfTheEngineAreToldApart) {
  const TAnalysis logistic = Complete("2/(1+exp(-200*x))-1", -4, 4);
  SCOPED_TRACE(AnalysisTable(logistic, {}));
  for (const TFinding& p : logistic.Findings) {
    EXPECT_NE(p.Kind, TFindingKind::DefinedFrom);
    EXPECT_NE(p.Kind, TFindingKind::UndefinedFrom);
  }
  const std::vector<TFeature> overflow = OfKind(logistic, TFeatureKind::Overflow);
  ASSERT_EQ(overflow.size(), 1u);
  EXPECT_EQ(overflow[0].X, -4);
  EXPECT_NEAR(overflow[0].XTo, -std::log(std::numeric_limits<double>::max()) / 200, 1e-6);
  EXPECT_GE(overflow[0].Y, -1);
  EXPECT_LE(overflow[0].YTo, -0.99);
  // tanh(100 x) is odd: its area is 0.
  ASSERT_EQ(logistic.Area.Refusal, "");
  EXPECT_LE(std::fabs(logistic.Area.Value), logistic.Area.ErrorEstimate);
  EXPECT_LT(logistic.Area.ErrorEstimate, 1e-8);

  const TAnalysis flat = Complete("exp(-1/(x*x))", -4, 4);
  SCOPED_TRACE(AnalysisTable(flat, {}));
  for (const TFinding& p : flat.Findings) {
    EXPECT_NE(p.Kind, TFindingKind::Zero);
    EXPECT_NE(p.Kind, TFindingKind::ZeroInterval);
  }
  const std::vector<TFeature> underflow = OfKind(flat, TFeatureKind::Underflow);
  ASSERT_FALSE(underflow.empty());
  EXPECT_LT(underflow.front().X, -0.03);
  EXPECT_GT(underflow.back().XTo, 0.03);
  EXPECT_TRUE(Undecided(flat, TProofKind::Zeros, TBig(0.02)));
  for (const TUndecided& u : flat.Proof.Undecided) EXPECT_EQ(u.Reason, TProofReason::Underflow);
  const std::vector<TFeature> hole = OfKind(flat, TFeatureKind::Hole);
  ASSERT_EQ(hole.size(), 1u);
  EXPECT_TRUE(Holds(hole[0].X, hole[0].XTo, TBig(0)));
  EXPECT_EQ(hole[0].Y, 0);
}

// ---- breaks and asymptotes told apart

struct TExpectedFeature {
  TFeatureKind Kind;
  double At;      // a point the feature's interval holds, or -inf / inf
  double Y, YTo;  // as TFeature has them (NaN: not checked)
};

struct TFeatureCase {
  const char* Name;
  std::string Expression;
  std::vector<TExpectedFeature> Expected;
};

std::ostream& operator<<(std::ostream& out, const TFeatureCase& c) { return out << c.Name; }

class FeaturesToldApart : public testing::TestWithParam<TFeatureCase> {};

TEST_P(FeaturesToldApart, EachBreakAndAsymptoteOfItsKind) {
  const TFeatureCase& c = GetParam();
  const TAnalysis analysis = Complete(c.Expression, -4, 4);
  SCOPED_TRACE(AnalysisTable(analysis, {}));
  std::vector<TFeature> found;
  for (const TFeature& p : analysis.Features) {
    if (p.Kind != TFeatureKind::Constant && p.Kind != TFeatureKind::Underflow &&
        p.Kind != TFeatureKind::Inflection) {
      found.push_back(p);
    }
  }
  ASSERT_EQ(found.size(), c.Expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    const TExpectedFeature& e = c.Expected[i];
    const TFeature& p = found[i];
    SCOPED_TRACE(FeatureKindName(p.Kind));
    EXPECT_EQ(p.Kind, e.Kind);
    EXPECT_TRUE(p.X <= e.At && e.At <= p.XTo);
    if (!std::isnan(e.Y)) {
      EXPECT_NEAR(p.Y, e.Y, 1e-12 * std::max(1.0, std::fabs(e.Y)));
    }
    if (!std::isnan(e.YTo)) {
      EXPECT_NEAR(p.YTo, e.YTo, 1e-12 * std::max(1.0, std::fabs(e.YTo)));
    }
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
using F = TFeatureKind;

INSTANTIATE_TEST_SUITE_P(
    Complete, FeaturesToldApart,
    testing::Values(
        TFeatureCase{"Reciprocal",
                     "1/x",
                     {{F::HorizontalAsymptote, -kInfinity, 0, kNaN},
                      {F::VerticalAsymptote, 0, kNaN, kNaN},
                      {F::HorizontalAsymptote, kInfinity, 0, kNaN}}},
        // Poles between doubles: pi/2 is none.
        TFeatureCase{"Tangent",
                     "tan(x)",
                     {{F::VerticalAsymptote, -M_PI / 2, kNaN, kNaN},
                      {F::VerticalAsymptote, M_PI / 2 + 1e-16, kNaN, kNaN}}},
        TFeatureCase{"PoleOffTheGrid",
                     "1/(x-0.30303)",
                     {{F::HorizontalAsymptote, -kInfinity, 0, kNaN},
                      {F::VerticalAsymptote, 0.30303, kNaN, kNaN},
                      {F::HorizontalAsymptote, kInfinity, 0, kNaN}}},
        TFeatureCase{"Hole", "(x^2-1)/(x-1)", {{F::Hole, 1, 2, kNaN}}},
        TFeatureCase{"Jump", "abs(x)/x", {{F::Jump, 0, -1, 1}}},
        TFeatureCase{"Oblique",
                     "x+1/x",
                     {{F::ObliqueAsymptote, -kInfinity, 1, 0},
                      {F::VerticalAsymptote, 0, kNaN, kNaN},
                      {F::ObliqueAsymptote, kInfinity, 1, 0}}},
        TFeatureCase{"Damped", "exp(-x)*sin(x)", {{F::HorizontalAsymptote, kInfinity, 0, kNaN}}},
        TFeatureCase{"Bounded",
                     "arctan(x)",
                     {{F::HorizontalAsymptote, -kInfinity, -M_PI / 2, kNaN},
                      {F::HorizontalAsymptote, kInfinity, M_PI / 2, kNaN}}},
        TFeatureCase{"NothingToTell", "sin(x)", {}},
        // Far out, 0.5 ln 0.5 = 0.25 ln 0.25: the sides' first steps meet by
        // chance, their limit is 0.
        TFeatureCase{"SlowLimit", "x*ln(abs(x))", {{F::Hole, 0, 0, kNaN}}},
        // Holes at points between doubles, where only the engine refuses.
        TFeatureCase{"HolesOffTheDoubles",
                     "tan(x)*cos(x)",
                     {{F::Hole, -M_PI / 2, -1, kNaN}, {F::Hole, M_PI / 2 + 1e-16, 1, kNaN}}},
        // exp(x) - 1 is enclosed with 0 for all |x| < 1e-16: the pole is
        // classified over the engine's gap.
        TFeatureCase{"PoleInAWideCluster",
                     "1/(exp(x)-1)",
                     {{F::HorizontalAsymptote, -kInfinity, -1, kNaN},
                      {F::VerticalAsymptote, 0, kNaN, kNaN},
                      {F::HorizontalAsymptote, kInfinity, 0, kNaN}}}),
    [](const testing::TestParamInfo<TFeatureCase>& param) {
      return std::string(param.param.Name);
    });

// ---- the proof's own workings

TEST(CompleteProof, MonotonicAndConvexStretchesFromTheDerivatives) {
  const TAnalysis analysis =
      Complete("sin(x)", -4, 4, {.derivative = "cos(x)", .second = "0-sin(x)"});
  const double resolution = analysis.Proof.Resolution;
  const auto near = [resolution](double x, double y) { return std::fabs(x - y) <= resolution; };
  ASSERT_EQ(analysis.Proof.Monotonic.size(), 3u) << AnalysisTable(analysis, {});
  EXPECT_EQ(analysis.Proof.Monotonic[0].Sign, -1);
  EXPECT_EQ(analysis.Proof.Monotonic[1].Sign, 1);
  EXPECT_EQ(analysis.Proof.Monotonic[2].Sign, -1);
  EXPECT_EQ(analysis.Proof.Monotonic[0].From, -4);
  EXPECT_TRUE(near(analysis.Proof.Monotonic[0].To, -M_PI / 2));
  EXPECT_TRUE(near(analysis.Proof.Monotonic[1].To, M_PI / 2));
  EXPECT_EQ(analysis.Proof.Monotonic[2].To, 4);
  ASSERT_EQ(analysis.Proof.Convexity.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(analysis.Proof.Convexity[i].Sign, i % 2 == 0 ? -1 : 1) << i;
  }
  const std::string table = AnalysisTable(analysis, {});
  EXPECT_NE(table.find("\nmonotonic\t-4\t\t4\t\tdecreasing on [-4, "), std::string::npos) << table;
  EXPECT_NE(table.find("\nconvexity\t-4\t\t4\t\tconcave on [-4, "), std::string::npos) << table;
}

TEST(CompleteProof, ABudgetThatEndsLeavesTheRestUndecided) {
  const TAnalysis analysis = Complete("sin(628*x)", -4, 4, {.budget = 2000});
  EXPECT_TRUE(analysis.Proof.BudgetEnded);
  EXPECT_LE(analysis.Proof.Subdivisions, 2000);
  const TKindProof* zeros = ProofOf(analysis, TProofKind::Zeros);
  ASSERT_NE(zeros, nullptr);
  EXPECT_EQ(zeros->Status, TProofStatus::Undecided);
  bool budget = false;
  for (const TUndecided& u : analysis.Proof.Undecided)
    budget = budget || u.Reason == TProofReason::Budget;
  EXPECT_TRUE(budget);
  const std::string table = AnalysisTable(analysis, {});
  EXPECT_NE(table.find("\nproof\t-4\t\t4\t\tzeros: not decided in "), std::string::npos) << table;
  EXPECT_NE(table.find("\nbudget\t2000\t\t\t\tthe budget of subdivisions ended a proof\n"),
            std::string::npos);
  // The engine's zeros are all there all the same: the scan found them.
  std::size_t zerosFound = 0;
  for (const TFinding& p : analysis.Findings) zerosFound += p.Kind == TFindingKind::Zero ? 1 : 0;
  EXPECT_EQ(zerosFound, 1599u);  // k pi / 628 for k from -799 to 799
}

// Counts polls, hears the progress, and stops the work at the given poll.
class TWatching final : public TSamplingWatch {
 public:
  explicit TWatching(long stopAt) : stopAt_(stopAt) {}
  void Begin(const std::int32_t& done, std::int32_t expected) override {
    done_ = &done;
    expected_ = expected;
  }
  void Poll() override {
    if (done_ != nullptr) highest = std::max(highest, *done_);
    if (++polls == stopAt_) throw DrawInterrupted();
  }
  void End() override {
    if (done_ != nullptr) highest = std::max(highest, *done_);
    ++ended;
  }
  long polls = 0;
  std::int32_t highest = 0;
  std::int32_t expected_ = 0;
  int ended = 0;

 private:
  const std::int32_t* done_ = nullptr;
  long stopAt_;
};

TEST(CompleteProof, ProgressAndAStop) {
  TWatching whole(-1);
  const TAnalysis done = AnalyzeCurveCompletely({"sin(x)", -4, 4, 500, {"cos(x)"}}, whole);
  EXPECT_FALSE(done.Cancelled);
  EXPECT_EQ(whole.expected_, 1000);
  EXPECT_EQ(whole.highest, 1000);
  EXPECT_EQ(whole.ended, 1);

  // Stopped in the proofs, after the scan: the scan's findings are kept,
  // the proofs left say they were stopped, and no area is given.
  TWatching scan(-1);
  AnalyzeCurve({"sin(x)", -4, 4, 500, {"cos(x)"}}, scan);
  TWatching stopping(scan.polls + 50);
  const TAnalysis stopped = AnalyzeCurveCompletely({"sin(x)", -4, 4, 500, {"cos(x)"}}, stopping);
  EXPECT_TRUE(stopped.Cancelled);
  EXPECT_EQ(stopped.Area.Refusal, "cancelled");
  EXPECT_EQ(stopping.ended, 1);
  EXPECT_FALSE(stopped.Findings.empty());
  bool told = false;
  for (const TKindProof& k : stopped.Proof.Kinds) {
    told = told || k.Reason == TProofReason::Stopped;
  }
  for (const TUndecided& u : stopped.Proof.Undecided)
    told = told || u.Reason == TProofReason::Stopped;
  EXPECT_TRUE(told) << AnalysisTable(stopped, {"cos(x)"});
  EXPECT_EQ(stopping.polls, scan.polls + 50);
}

TEST(CompleteProof, IntersectionsAloneForTheCommandLine) {
  TSamplingWatch watch;
  const TAnalysis analysis =
      AnalyzeIntersections({"sin(x)", -4, 4, 500, {"x*x*x", "cos(x)"}}, watch);
  std::vector<double> withCosine;
  for (const TFinding& p : analysis.Findings) {
    ASSERT_EQ(p.Kind, TFindingKind::Intersection);
    if (p.Other == 1) withCosine.push_back(p.X);
  }
  ASSERT_EQ(withCosine.size(), 3u);
  EXPECT_NEAR(withCosine[1], M_PI / 4, 1e-15);
  ASSERT_EQ(analysis.Proof.Kinds.size(), 2u);
  for (const TKindProof& k : analysis.Proof.Kinds) {
    EXPECT_EQ(k.Kind, TProofKind::Intersections);
    EXPECT_EQ(k.Status, TProofStatus::Complete);
  }
  EXPECT_TRUE(analysis.Features.empty());
}

// The new lines, after the findings and after the scan, in the columns of
// the table.
TEST(CompleteTable, PinnedForASmallCase) {
  TSamplingWatch watch;
  const TAnalysis analysis = AnalyzeCurveCompletely({"(x*x-1)/(x-1)", 0, 2, 2, {}}, watch);
  EXPECT_EQ(AnalysisTable(analysis, {}),
            "kind\tx\ty\tx_to\ty_to\tnote\n"
            "y-intercept\t0\t1\t\t\t\n"
            "hole\t0.99999999999999989\t2\t1.0000000000000002\t\tboth sides tend to 2 (within "
            "1.7763568394002505e-15)\n"
            "area\t0\t3.9999999999999991\t2\t\terror 1.9029687539771893e-13\n"
            "scan\t0.13333333333333333\t\t\t\tzeros closer than this may be missed\n"
            "proof\t0\t\t2\t\tbreaks: all in the range\n"
            "proof\t0\t\t2\t\tzeros: all in the range\n"
            "proof\t0\t\t2\t\textrema: not proved, no derivative given\n"
            "proof\t0\t\t2\t\tinflections: not proved, no derivative given\n");
}

}  // namespace
