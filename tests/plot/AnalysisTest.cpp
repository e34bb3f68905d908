// The analysis of a curve against answers known independently. Every
// finding is checked by what proves it, evaluated here through SampleAt
// (opposite signs on two neighbouring doubles, a value on one side of an
// edge and none on the other, worse values just outside an extremum), and
// the true point, computed in long double or in closed form, must lie in
// the finding's bracket.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "Analysis.h"
#include "Expression.h"
#include "Interrupt.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// f as the analysis evaluates it: the value, or nothing for a message or a
// fault.
class TEngineCurve {
 public:
  explicit TEngineCurve(const std::string& expression) {
    plot_.ToPostfix(expression, plot_.ErrorText, plot_.Postfix);
    EXPECT_EQ(plot_.ErrorText, "") << expression;
  }
  std::optional<double> At(double x) {
    plot_.ErrorText.clear();
    try {
      const double y = SampleAt(plot_, x);
      if (plot_.ErrorText.empty()) return y;
    } catch (const FloatingPointFault&) {
    }
    return std::nullopt;
  }

 private:
  TBitmapPlane plane_{1, 1};
  TPlotRecord plot_{plane_};
};

TAnalysis Analyze(const std::string& expression, double from, double to,
                  std::vector<std::string> others = {}, int columns = 500) {
  TSamplingWatch watch;
  return AnalyzeCurve({expression, from, to, columns, std::move(others)}, watch);
}

double Next(double x) { return std::nextafter(x, std::numeric_limits<double>::infinity()); }
double Previous(double x) { return std::nextafter(x, -std::numeric_limits<double>::infinity()); }

// A root of the polynomial with these coefficients (highest first), by
// Newton's method in long double from a nearby start.
long double PolynomialRoot(const std::vector<long double>& c, long double x) {
  for (int i = 0; i < 100; ++i) {
    long double p = 0, dp = 0;
    for (const long double a : c) {
      dp = dp * x + p;
      p = p * x + a;
    }
    x -= p / dp;
  }
  return x;
}

// What a finding must prove, checked against the engine.
void CheckProof(TEngineCurve& f, const TFinding& p, const std::string& edgeText) {
  SCOPED_TRACE(std::string(FindingKindName(p.Kind)) + " at " + SignificantText(p.X));
  const std::optional<double> at = f.At(p.X), atTo = f.At(p.XTo);
  switch (p.Kind) {
    case TFindingKind::Zero:
    case TFindingKind::Pole:
      if (p.X == p.XTo) {
        ASSERT_EQ(p.Kind, TFindingKind::Zero);
        EXPECT_EQ(at, 0.0);
        break;
      }
      EXPECT_EQ(p.XTo, Next(p.X));
      ASSERT_TRUE(at && atTo);
      EXPECT_LT(*at * *atTo, 0);
      EXPECT_EQ(*at, p.Y);
      EXPECT_EQ(*atTo, p.YTo);
      if (p.Kind == TFindingKind::Pole) {
        EXPECT_GT(std::min(std::fabs(*at), std::fabs(*atTo)), 1e6);
      }
      break;
    case TFindingKind::ZeroInterval:
      EXPECT_LT(p.X, p.XTo);
      EXPECT_EQ(at, 0.0);
      EXPECT_EQ(atTo, 0.0);
      break;
    case TFindingKind::Minimum:
    case TFindingKind::Maximum: {
      EXPECT_EQ(at, p.Y);
      EXPECT_EQ(atTo, p.Y);
      // Narrowed to the end: the doubles just outside are worse.
      const double sense = p.Kind == TFindingKind::Minimum ? 1 : -1;
      const std::optional<double> before = f.At(Previous(p.X)), after = f.At(Next(p.XTo));
      ASSERT_TRUE(before && after);
      EXPECT_GT(sense * *before, sense * p.Y);
      EXPECT_GT(sense * *after, sense * p.Y);
      break;
    }
    case TFindingKind::DefinedFrom:
      EXPECT_EQ(p.XTo, Next(p.X));
      EXPECT_FALSE(at);
      EXPECT_EQ(atTo, p.Y);
      EXPECT_EQ(p.Text, edgeText);
      break;
    case TFindingKind::UndefinedFrom:
      EXPECT_EQ(p.XTo, Next(p.X));
      EXPECT_EQ(at, p.Y);
      EXPECT_FALSE(atTo);
      EXPECT_EQ(p.Text, edgeText);
      break;
    case TFindingKind::Intersection:
    case TFindingKind::YIntercept:
      break;
  }
}

struct TExpected {
  TFindingKind Kind;
  long double At;  ///< the true point
  /// How far outside the bracket the true point may lie: a zero where the
  /// engine gives exactly 0 need not be the true root, only next to it.
  long double Slack = 0;
};

struct TCurveCase {
  const char* Name;
  std::string Expression;
  double From, To;
  std::vector<TExpected> Expected;  ///< every zero, pole, extremum and edge
  std::string EdgeText = {};
};

std::ostream& operator<<(std::ostream& out, const TCurveCase& c) { return out << c.Name; }

class CurveAnalysis : public testing::TestWithParam<TCurveCase> {};

TEST_P(CurveAnalysis, FindsWhatIsKnownAndProvesIt) {
  const TCurveCase& c = GetParam();
  const TAnalysis analysis = Analyze(c.Expression, c.From, c.To);
  SCOPED_TRACE(AnalysisTable(analysis, {}));
  ASSERT_EQ(analysis.Message, "");
  EXPECT_FALSE(analysis.Cancelled);
  TEngineCurve f(c.Expression);
  std::vector<bool> matched(c.Expected.size(), false);
  for (const TFinding& p : analysis.Findings) {
    if (p.Kind == TFindingKind::YIntercept || p.Kind == TFindingKind::Intersection) continue;
    CheckProof(f, p, c.EdgeText);
    bool expected = false;
    for (std::size_t i = 0; i < c.Expected.size(); ++i) {
      const TExpected& e = c.Expected[i];
      if (!matched[i] && e.Kind == p.Kind && p.X - e.Slack <= e.At && e.At <= p.XTo + e.Slack) {
        matched[i] = expected = true;
        break;
      }
    }
    EXPECT_TRUE(expected) << "not expected: " << FindingKindName(p.Kind) << " at "
                          << SignificantText(p.X);
  }
  for (std::size_t i = 0; i < c.Expected.size(); ++i) {
    EXPECT_TRUE(matched[i]) << "missing: " << FindingKindName(c.Expected[i].Kind) << " at "
                            << static_cast<double>(c.Expected[i].At);
  }
}

using K = TFindingKind;
const long double kSqrt2 = std::sqrt(2.0L);
const long double kPiHalf = kPi / 2;
// Where tan's cosine falls to the engine's threshold 1e-15, beside pi/2.
const long double kTanGap = 1e-15L;
// A zero where the engine gives exactly 0 may be a double beside the root.
constexpr long double kUlp1 = 0x1p-52L;
// Near a smooth extremum f changes by less than its rounding over about
// sqrt(epsilon) of x: the best value the engine gives lies somewhere there.
constexpr long double kFlatTop = 1e-7L;

INSTANTIATE_TEST_SUITE_P(
    KnownCurves, CurveAnalysis,
    testing::Values(
        TCurveCase{"SquareMinusTwo",
                   "x*x-2",
                   -3,
                   3,
                   {{K::Zero, -kSqrt2}, {K::Minimum, 0}, {K::Zero, kSqrt2}}},
        TCurveCase{"Sine",
                   "sin(x)",
                   -4,
                   4,
                   {{K::Zero, -kPi},
                    {K::Minimum, -kPiHalf},
                    {K::Zero, 0},
                    {K::Maximum, kPiHalf},
                    {K::Zero, kPi}}},
        TCurveCase{"Cubic",
                   "3*x^3+5*x^2-7*x+1",
                   -4,
                   4,
                   {{K::Zero, PolynomialRoot({3, 5, -7, 1}, -2.6L), 4 * kUlp1},
                    {K::Maximum, (-10 - std::sqrt(100.0L + 252)) / 18, kFlatTop},
                    {K::Zero, PolynomialRoot({3, 5, -7, 1}, 0.16L), kUlp1},
                    {K::Minimum, (-10 + std::sqrt(100.0L + 252)) / 18, kFlatTop},
                    {K::Zero, PolynomialRoot({3, 5, -7, 1}, 0.78L), kUlp1}}},
        // 3x rounds to exactly 1 at the double nearest 1/3 and at the one
        // above it (both ties to the even 1): a flat minimum of two doubles.
        TCurveCase{"AbsoluteValue",
                   "abs(3*x-1)",
                   -1,
                   1,
                   {{K::ZeroInterval, 1.0L / 3}, {K::Minimum, 1.0L / 3}}},
        // x*x rounds to 0 below about 1.6e-162: a run of zeros, touching.
        TCurveCase{"Square", "x^2", -1, 1, {{K::ZeroInterval, 0}, {K::Minimum, 0}}},
        TCurveCase{"Cube", "x^3", -1, 1, {{K::ZeroInterval, 0}}},
        TCurveCase{"DoubleRoot",
                   "(x-1)^2*(x+2)",
                   -4,
                   4,
                   {{K::Zero, -2}, {K::Maximum, -1, kFlatTop}, {K::Zero, 1}, {K::Minimum, 1}}},
        // The engine refuses tan where |cos x| <= 1e-15: around pi/2 the
        // curve has a gap of a few doubles, whose edges are found, not a pole.
        TCurveCase{"TangentNearZero",
                   "tan(x)",
                   -2,
                   2,
                   {{K::UndefinedFrom, -kPiHalf - kTanGap},
                    {K::DefinedFrom, -kPiHalf + kTanGap},
                    {K::Zero, 0},
                    {K::UndefinedFrom, kPiHalf - kTanGap},
                    {K::DefinedFrom, kPiHalf + kTanGap}},
                   "Nedefinovaný tangens"},
        // Far from 0 the doubles are 1.5e-11 apart and step over that gap:
        // a true pole between two neighbours.
        TCurveCase{
            "TangentFarOut",
            "tan(x)",
            100000,
            100004,
            {{K::Zero, 31831 * kPi}, {K::Pole, 31831 * kPi + kPiHalf}, {K::Zero, 31832 * kPi}}},
        // Division by |x| < 1e-15 is refused: the pole of 1/x is a gap
        // between two edges, and no zero.
        TCurveCase{"Reciprocal",
                   "1/x",
                   -1,
                   1,
                   {{K::UndefinedFrom, -1e-15L}, {K::DefinedFrom, 1e-15L}},
                   "Dělení nulou"},
        TCurveCase{"Semicircle",
                   "sqrt(16-x*x)",
                   -5,
                   5,
                   {{K::DefinedFrom, -4},
                    {K::Zero, -4},
                    {K::Maximum, 0},
                    {K::Zero, 4},
                    {K::UndefinedFrom, 4}},
                   "Záporný argument odmocniny"},
        TCurveCase{"Logarithm",
                   "ln(x)",
                   -1,
                   3,
                   {{K::DefinedFrom, 1e-15L}, {K::Zero, 1}},
                   "Nepřípustný argument logaritmu"},
        TCurveCase{"ArcSine",
                   "arcsin(x)",
                   -2,
                   2,
                   {{K::DefinedFrom, -1}, {K::Zero, 0}, {K::UndefinedFrom, 1}},
                   "Nepřípustný argument arcsin"},
        TCurveCase{"Zero", "x*0", -1, 1, {{K::ZeroInterval, 0}}},
        // e^(x^3) leaves the double range where x^3 passes ln(DBL_MAX): a
        // fault, which is an edge like a message.
        TCurveCase{
            "OverflowFault",
            "exp(x*x*x)",
            0,
            10,
            {{K::UndefinedFrom,
              std::cbrt(std::log(static_cast<long double>(std::numeric_limits<double>::max()))),
              1e-12L}},
            "Floating point overflow."}),
    [](const testing::TestParamInfo<TCurveCase>& param) { return std::string(param.param.Name); });

TEST(CurveAnalysis, ZeroIntervalCoversTheRangeWhereTheCurveIsZero) {
  const TAnalysis analysis = Analyze("x*0", -1, 1);
  ASSERT_FALSE(analysis.Findings.empty());
  EXPECT_EQ(analysis.Findings[0].Kind, TFindingKind::ZeroInterval);
  EXPECT_EQ(analysis.Findings[0].X, -1);
  EXPECT_EQ(analysis.Findings[0].XTo, 1);
}

TEST(CurveAnalysis, IntersectionsAreOrderSwapsOnNeighbouringDoubles) {
  const TAnalysis analysis = Analyze("sin(x)", -4, 4, {"x*x*x", "cos(x)"});
  TEngineCurve sine("sin(x)"), cosine("cos(x)");
  std::vector<long double> found;
  for (const TFinding& p : analysis.Findings) {
    if (p.Kind != TFindingKind::Intersection || p.Other != 1) continue;
    SCOPED_TRACE(SignificantText(p.X));
    ASSERT_EQ(p.XTo, Next(p.X));
    const double fa = *sine.At(p.X), fb = *sine.At(p.XTo);
    const double ga = *cosine.At(p.X), gb = *cosine.At(p.XTo);
    EXPECT_TRUE((fa < ga && fb > gb) || (fa > ga && fb < gb));
    found.push_back((p.X + static_cast<long double>(p.XTo)) / 2);
    const long double truth = kPi / 4 + kPi * std::round((found.back() - kPi / 4) / kPi);
    EXPECT_LE(p.X, truth);
    EXPECT_GE(p.XTo, truth);
  }
  ASSERT_EQ(found.size(), 3u);  // pi/4 - pi, pi/4 and pi/4 + pi
  EXPECT_NEAR(static_cast<double>(found[0]), static_cast<double>(kPi / 4 - kPi), 1e-15);
  EXPECT_NEAR(static_cast<double>(found[1]), static_cast<double>(kPi / 4), 1e-15);
  // sin meets x^3 at about -0.93, 0 and 0.93; at 0 both are exactly 0.
  std::vector<TFinding> withCube;
  for (const TFinding& p : analysis.Findings) {
    if (p.Kind == TFindingKind::Intersection && p.Other == 0) withCube.push_back(p);
  }
  ASSERT_EQ(withCube.size(), 3u);
  EXPECT_EQ(withCube[1].X, 0);
  EXPECT_EQ(withCube[1].XTo, 0);
}

TEST(CurveAnalysis, ScanAndYIntercept) {
  const TAnalysis analysis = Analyze("x*x-2", -3, 3);
  EXPECT_EQ(analysis.ScanPoints, 500 * kScanPointsPerColumn);
  EXPECT_EQ(analysis.Spacing, 6.0 / (500 * kScanPointsPerColumn - 1));
  int intercepts = 0;
  for (const TFinding& p : analysis.Findings) {
    if (p.Kind != TFindingKind::YIntercept) continue;
    ++intercepts;
    EXPECT_EQ(p.X, 0);
    EXPECT_EQ(p.Y, -2);
  }
  EXPECT_EQ(intercepts, 1);
  // 0 outside the range, or no value there: none.
  for (const auto& [expression, from] : {std::pair{"x*x-2", 1.0}, std::pair{"ln(x)", -1.0}}) {
    for (const TFinding& p : Analyze(expression, from, 3).Findings) {
      EXPECT_NE(p.Kind, TFindingKind::YIntercept) << expression;
    }
  }
}

TEST(CurveAnalysis, RangeInEitherOrderGivesTheSameFindings) {
  const TAnalysis forward = Analyze("sin(x)", -4, 4), backward = Analyze("sin(x)", 4, -4);
  EXPECT_EQ(AnalysisTable(forward, {}).substr(0, AnalysisTable(forward, {}).find("area")),
            AnalysisTable(backward, {}).substr(0, AnalysisTable(backward, {}).find("area")));
  EXPECT_EQ(backward.Area.Value, -forward.Area.Value);
}

TEST(CurveArea, ConvergesWithinItsEstimate) {
  TSamplingWatch watch;
  struct TCase {
    const char* expression;
    double from, to;
    long double truth;
  };
  for (const TCase& c :
       {TCase{"x*x", 0, 3, 9}, TCase{"x*x", 3, 0, -9},
        // The infinite slope at both ends takes many halvings.
        TCase{"sqrt(16-x*x)", -4, 4, 8 * kPi}, TCase{"sin(x)", 0, 2, 1 - std::cos(2.0L)}}) {
    SCOPED_TRACE(c.expression);
    const TArea area = IntegrateCurve(c.expression, c.from, c.to, watch);
    ASSERT_EQ(area.Refusal, "");
    EXPECT_LE(std::fabs(area.Value - c.truth), area.ErrorEstimate);
    EXPECT_LT(area.ErrorEstimate, 1e-8);
  }
  const TAnalysis analysis = Analyze("x*x", 0, 3);
  EXPECT_EQ(analysis.Area.Refusal, "");
  EXPECT_LE(std::fabs(analysis.Area.Value - 9), analysis.Area.ErrorEstimate);
}

TEST(CurveArea, RefusedWhereTheIntervalHoldsABreak) {
  TSamplingWatch watch;
  struct TCase {
    const char* expression;
    double from, to;
    const char* refusal;
  };
  for (const TCase& c : {TCase{"1/x", -1, 1, "edge of the domain in the interval"},
                         TCase{"tan(x)", 100000, 100004, "pole or jump in the interval"},
                         TCase{"sqrt(16-x*x)", -5, 5, "edge of the domain in the interval"},
                         TCase{"ln(x)", -2, -1, "message in the interval"},
                         TCase{"exp(x*x*x)", 0, 10, "fault in the interval"},
                         TCase{"2x", 0, 1, "the expression has a message"}}) {
    SCOPED_TRACE(c.expression);
    EXPECT_EQ(IntegrateCurve(c.expression, c.from, c.to, watch).Refusal, c.refusal);
    EXPECT_EQ(Analyze(c.expression, c.from, c.to).Area.Refusal, c.refusal);
  }
}

// Counts polls and stops the work at the given one.
class TStopAt final : public TSamplingWatch {
 public:
  explicit TStopAt(long stopAt) : stopAt_(stopAt) {}
  void Poll() override {
    if (++polls == stopAt_) throw DrawInterrupted();
  }
  long polls = 0;

 private:
  long stopAt_;
};

TEST(CurveAnalysis, WatchIsPolledAndCanStopIt) {
  TStopAt counting(-1);
  const TAnalysis whole = AnalyzeCurve({"sin(x)", -4, 4, 500, {}}, counting);
  EXPECT_FALSE(whole.Cancelled);
  EXPECT_GT(counting.polls, whole.ScanPoints);

  // Stopped after the scan, while the zeros are narrowed: the first zero is
  // kept, and the table says that it was stopped.
  TStopAt stopping(whole.ScanPoints + 100);
  const TAnalysis stopped = AnalyzeCurve({"sin(x)", -4, 4, 500, {}}, stopping);
  EXPECT_TRUE(stopped.Cancelled);
  ASSERT_FALSE(stopped.Findings.empty());
  EXPECT_LT(stopped.Findings.size(), whole.Findings.size());
  EXPECT_EQ(stopped.Findings[0].X, whole.Findings[0].X);
  EXPECT_EQ(stopped.Area.Refusal, "cancelled");
  EXPECT_NE(AnalysisTable(stopped, {}).find("\ncancelled\t\t\t\t\tstopped; more may be missing\n"),
            std::string::npos);
}

TEST(AnalysisTable, PinnedForSmallCases) {
  // 2 columns: 16 scan points over 0 .. 3.
  EXPECT_EQ(AnalysisTable(Analyze("x-1", 0, 3, {"2-x"}, 2), {"2-x"}),
            "kind\tx\ty\tx_to\ty_to\tnote\n"
            "y-intercept\t0\t-1\t\t\t\n"
            "zero\t1\t0\t\t\t\n"
            "intersection\t1.5\t0.5\t\t\twith 2-x\n"
            "area\t0\t1.5\t3\t\terror 2.7823286601133158e-14\n"
            "scan\t0.20000000000000001\t\t\t\tzeros closer than this may be missed\n");
  EXPECT_EQ(AnalysisTable(Analyze("sqrt(x)", -1, 1, {}, 1), {}),
            "kind\tx\ty\tx_to\ty_to\tnote\n"
            "defined-from\t-4.9406564584124654e-324\t0\t0\t\tZáporný argument odmocniny\n"
            "zero\t0\t0\t\t\t\n"
            "y-intercept\t0\t0\t\t\t\n"
            "area\t-1\t\t1\t\tedge of the domain in the interval\n"
            "scan\t0.2857142857142857\t\t\t\tzeros closer than this may be missed\n");
  for (const char* expression : {"sin(", "2x"}) {
    const TAnalysis analysis = Analyze(expression, -1, 1);
    EXPECT_TRUE(analysis.Findings.empty());
    EXPECT_EQ(AnalysisTable(analysis, {}),
              "kind\tx\ty\tx_to\ty_to\tnote\n"
              "message\t\t\t\t\t" +
                  analysis.Message + "\n");
  }
  EXPECT_EQ(Analyze("sin(", -1, 1).Message, msgBadExpression);
  EXPECT_EQ(Analyze("2x", -1, 1).Message, msgMalformedProgram);
}

TEST(SignificantText, SeventeenDigitsWithAPointInAnyLocale) {
  const bool czech = std::setlocale(LC_ALL, "cs_CZ.UTF-8") != nullptr;
  EXPECT_EQ(SignificantText(1.0 / 3), "0.33333333333333331");
  EXPECT_EQ(SignificantText(-4), "-4");
  EXPECT_EQ(SignificantText(1e-300), "1e-300");
  EXPECT_EQ(SignificantText(0.1), "0.10000000000000001");
  std::setlocale(LC_ALL, "C");
  if (!czech) GTEST_SKIP() << "no cs_CZ.UTF-8 locale: checked in the C locale only";
}

}  // namespace

// The analysis reads the parameters as the Draws do: what it finds with a
// value given to k is what it finds with the number in k's place, the
// intersections with another curve that reads k included.
TEST(CurveAnalysis, ParametersAreReadAsTheDrawsReadThem) {
  TSamplingWatch watch;
  TParameterTexts parameters{};
  parameters[*ParameterIndex('k')] = "2";
  parameters[*ParameterIndex('z')] = "-0.5";
  const TAnalysis withLetters =
      AnalyzeCurve({"sin(k*x)+z", -4, 4, 500, {"x/k"}, parameters}, watch);
  const TAnalysis withNumbers = AnalyzeCurve({"sin(2*x)+(-0.5)", -4, 4, 500, {"x/2"}}, watch);
  ASSERT_FALSE(withNumbers.Findings.empty());
  EXPECT_EQ(AnalysisTable(withLetters, {"x/k"}), AnalysisTable(withNumbers, {"x/k"}));
  const TArea area = IntegrateCurve("k*x*x", 0, 3, watch, parameters);
  EXPECT_EQ(area.Value, IntegrateCurve("2*x*x", 0, 3, watch).Value);
  EXPECT_EQ(IntegrateCurve("k*x*x", 0, 3, watch).Value, 0) << "k is 0 unless given";
}
