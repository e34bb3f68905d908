// Proved pictures on the graph workspace's logarithmic axes, where a pixel
// is the box [10^a, 10^b] between the logarithms of its edges: y = x on
// log-log axes is exactly the diagonal, a value on the edge of two pixels
// lies in both, and for a table of curves and a relation no pixel is left
// unknown and no off pixel holds a point of the curve computed here, in
// long double, apart from the interval evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GraphPicture.h"
#include "ProvedCurve.h"
#include "ProvedRelation.h"
#include "Relation.h"

namespace {

using Real = long double;
constexpr auto kLog = TAxisScale::Logarithmic;
constexpr auto kLinear = TAxisScale::Linear;

TPostfixProgram Compile(const std::string& text) {
  std::string error;
  TPostfixProgram program{};
  ToPostfix(text, error, program);
  EXPECT_EQ(error, "") << text;
  return program;
}

// The proofs' mapping of a picture of the view on those axes, fitted to no
// equal scale.
TPlaneMapping Mapping(TGraphView view, TAxisScale x, TAxisScale y, int width, int height) {
  TGraphScene scene;
  scene.View = view;
  scene.Options.EqualScale = false;
  scene.Options.XScale = x;
  scene.Options.YScale = y;
  return ProofMapping(GraphMapping(scene, {width, height, 1}));
}

TPixelStates Prove(const TProvedCurve& curve, const TPlaneMapping& mapping) {
  TSamplingWatch watch;
  return ProveCurve(curve, mapping, {}, {}, watch);
}

TProvedCurve Function(const char* text) {
  TProvedCurve curve;
  curve.X = Compile(text);
  return curve;
}

// The unrounded pixel position of a coordinate, in long double: pixel k
// holds those within 1/2 of k.
Real Position(Real value, double scale, double offset, TAxisScale axis) {
  return scale * (axis == kLog ? std::log10(value) : value) + offset;
}

// The pixels that may hold a position: one, or both beside an edge it lies
// within a hair of (whichever the last bits decide).
std::vector<int> Holding(Real position, int count) {
  std::vector<int> pixels;
  const Real nearest = std::round(position);
  const bool edge = std::fabs(std::fabs(position - nearest) - 0.5L) < 1e-9L;
  for (const Real k : edge ? std::vector<Real>{std::floor(position), std::ceil(position)}
                           : std::vector<Real>{nearest}) {
    if (k >= 0 && k < count) pixels.push_back(static_cast<int>(k));
  }
  return pixels;
}

// Checks that a point lies in a pixel that is not off: of the pixels that
// may hold it, one at least.
class TOffChecker {
 public:
  TOffChecker(const TPixelStates& states, const TPlaneMapping& m) : states_(states), m_(m) {}

  void Point(Real x, Real y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if ((m_.XScale == kLog && !(x > 0)) || (m_.YScale == kLog && !(y > 0))) return;
    const std::vector<int> columns =
        Holding(Position(x, m_.ScaleX, m_.OffsetX, m_.XScale), m_.Width);
    const std::vector<int> rows =
        Holding(Position(y, -m_.ScaleY, m_.OffsetY, m_.YScale), m_.Height);
    if (columns.empty() || rows.empty()) return;
    for (const int c : columns) {
      for (const int r : rows) {
        if (states_.At(c, r) != TPixelState::Off) return;
      }
    }
    if (++misplaced_ <= 5) {
      ADD_FAILURE() << "the point " << static_cast<double>(x) << ", " << static_cast<double>(y)
                    << " lies in the off pixel " << columns[0] << ", " << rows[0];
    }
  }

 private:
  const TPixelStates& states_;
  const TPlaneMapping& m_;
  int misplaced_ = 0;
};

// x at 64 places across every column, as doubles (the proof's x are the
// doubles of the column's box).
std::vector<double> ColumnPoints(const TPlaneMapping& m) {
  std::vector<double> xs;
  for (int column = 0; column < m.Width; ++column) {
    for (int i = 0; i < 64; ++i) {
      const Real u = (column - 0.5L + (i + 0.5L) / 64 - m.OffsetX) / m.ScaleX;
      xs.push_back(static_cast<double>(m.XScale == kLog ? std::pow(10.0L, u) : u));
    }
  }
  return xs;
}

TEST(ProvedLogAxes, YEqualsXOnLogLogAxesIsTheDiagonal) {
  // x from 1 to 1000 and y from 10^0.005 half a pixel higher, both 0.01
  // decades a pixel: column c spans [c - 1/2, c + 1/2] hundredths of a
  // decade, row r [300 - r, 301 - r], so y = x meets the rows with c + r
  // 300 and 301, and never a pixel's corner.
  const TPlaneMapping m =
      Mapping({1, 1000, std::pow(10.0, 0.005), std::pow(10.0, 3.005)}, kLog, kLog, 300, 300);
  const TPixelStates states = Prove(Function("x"), m);
  EXPECT_EQ(states.UnknownCount(), 0);
  std::set<std::pair<int, int>> on, expected;
  for (int c = 0; c < 300; ++c) {
    for (int r = 0; r < 300; ++r) {
      if (states.At(c, r) == TPixelState::On) on.insert({c, r});
      if (c + r == 300 || c + r == 301) expected.insert({c, r});
    }
  }
  EXPECT_EQ(on, expected);
}

TEST(ProvedLogAxes, AValueOnTheEdgeOfTwoPixelsLiesInBoth) {
  // 1 .. 100 over 201 rows: 100.5 rows a decade, and the edge between rows
  // 100 and 101 lies at exactly 10, the power of ten of an exact logarithm.
  const TPlaneMapping m = Mapping({-1, 1, 1, 100}, kLinear, kLog, 50, 201);
  const TPixelStates states = Prove(Function("10"), m);
  EXPECT_EQ(states.UnknownCount(), 0);
  for (int c = 0; c < 50; ++c) {
    for (int r = 0; r < 201; ++r) {
      EXPECT_EQ(states.At(c, r) == TPixelState::On, r == 100 || r == 101) << c << ", " << r;
    }
  }
}

struct TLogCurveCase {
  const char* name;
  TProvedCurve curve;
  TGraphView view;
  TAxisScale x, y;
  // x(t) and y(t), or f(x) (then first alone), in long double.
  std::function<Real(Real)> first, second;
};

TProvedCurve Parametric(const char* x, const char* y, double from, double to) {
  TProvedCurve curve;
  curve.Kind = TCurveKind::Parametric;
  curve.X = Compile(x);
  curve.Y = Compile(y);
  curve.TFrom = from;
  curve.TTo = to;
  return curve;
}

TEST(ProvedLogAxes, CurvesAreDecidedWholeAndNoOffPixelHoldsAPointOfThem) {
  const TLogCurveCase cases[] = {
      {"x squared on log-log",
       Function("x*x"),
       {0.1, 10, 0.01, 100},
       kLog,
       kLog,
       [](Real x) { return x * x; },
       nullptr},
      {"1/x on log-log",
       Function("1/x"),
       {0.1, 10, 0.1, 10},
       kLog,
       kLog,
       [](Real x) { return 1 / x; },
       nullptr},
      {"the square root on log-log",
       Function("sqrt(x)"),
       {0.01, 100, 0.07, 15},
       kLog,
       kLog,
       [](Real x) { return std::sqrt(x); },
       nullptr},
      {"exp on a log y axis",
       Function("exp(x)"),
       {-3, 3, 0.01, 100},
       kLinear,
       kLog,
       [](Real x) { return std::exp(x); },
       nullptr},
      {"ln on a log x axis",
       Function("ln(x)"),
       {0.01, 100, -5, 5},
       kLog,
       kLinear,
       [](Real x) { return std::log(x); },
       nullptr},
      {"a wave above 0 on a log y axis",
       Function("sin(x)+1.2"),
       {0, 10, 0.1, 10},
       kLinear,
       kLog,
       [](Real x) { return std::sin(x) + 1.2L; },
       nullptr},
      {"a wave through 0 on log-log",
       Function("sin(x)"),
       {0.5, 40, 0.01, 2},
       kLog,
       kLog,
       [](Real x) { return std::sin(x); },
       nullptr},
      {"a parametric power on log-log",
       Parametric("exp(t)", "exp(2*t)", -2, 2),
       {0.1, 10, 0.01, 100},
       kLog,
       kLog,
       [](Real t) { return std::exp(t); },
       [](Real t) { return std::exp(2 * t); }},
  };
  for (const TLogCurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TPlaneMapping m = Mapping(c.view, c.x, c.y, 300, 200);
    const TPixelStates states = Prove(c.curve, m);
    EXPECT_FALSE(states.Statistics.Stopped);
    EXPECT_GT(states.Count(TPixelState::On), 100);
    EXPECT_EQ(states.UnknownCount(), 0);
    TOffChecker points(states, m);
    if (c.curve.Kind == TCurveKind::Function) {
      for (const double x : ColumnPoints(m)) points.Point(x, c.first(x));
    } else {
      constexpr int kCount = 1 << 18;
      for (int i = 0; i <= kCount; ++i) {
        const Real t = c.curve.TFrom + (c.curve.TTo - c.curve.TFrom) * i / kCount;
        points.Point(c.first(t), c.second(t));
      }
    }
  }
}

TEST(ProvedLogAxes, ARelationIsProvedOnTheSameBoxes) {
  // x y = 10 is a straight line on log-log axes, a y below x^2 a region
  // under one.
  const TPlaneMapping m = Mapping({0.1, 100, 0.05, 50}, kLog, kLog, 300, 200);
  TSamplingWatch watch;
  const TRelationStates curve =
      ProveRelation(std::get<TRelation>(ReadRelation("x*y=10")), m, {}, {}, watch);
  ASSERT_EQ(curve.Curves.size(), 1u);
  EXPECT_EQ(curve.UnknownCount(), 0);
  EXPECT_GT(curve.Curves[0].Count(TPixelState::On), 200);
  TOffChecker points(curve.Curves[0], m);
  for (const double x : ColumnPoints(m)) points.Point(x, 10 / static_cast<Real>(x));

  const TRelationStates region =
      ProveRelation(std::get<TRelation>(ReadRelation("y<x^2")), m, {}, {}, watch);
  // Inside: a pixel wholly below the curve; a pixel above it has no point
  // of the region.
  const auto row = [&m](Real y) {
    return static_cast<int>(std::lround(Position(y, -m.ScaleY, m.OffsetY, kLog)));
  };
  const auto column = [&m](Real x) {
    return static_cast<int>(std::lround(Position(x, m.ScaleX, m.OffsetX, kLog)));
  };
  EXPECT_EQ(region.Region.At(column(3), row(0.5)), TPixelState::Inside);
  EXPECT_EQ(region.Region.At(column(0.3), row(1)), TPixelState::Off);
  EXPECT_LT(region.Region.UnknownCount(), 300);
}

}  // namespace
