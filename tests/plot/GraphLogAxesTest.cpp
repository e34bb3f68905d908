// Logarithmic axes of the graph workspace's picture: where the ticks of a
// table of ranges stand and what they read, worked out by hand; the mapping
// and the equal scale in decades; ranges a logarithmic axis refuses, which
// change nothing; curves that are straight on such axes drawn straight,
// values at or below 0 breaking a curve, samples spaced evenly in log x,
// the grid on the pixels of its values, areas, tangents and points placed
// by the same mapping, and the mapping a window reads the pointer through.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "GraphAxes.h"
#include "GraphPicture.h"
#include "Sampler.h"

namespace {

constexpr TColor kInk = RGBColor(10, 20, 30);
constexpr auto kLog = TAxisScale::Logarithmic;
constexpr auto kLinear = TAxisScale::Linear;

// Every character of a number 7 pixels wide, as in the linear axes' table.
double SevenPerCharacter(const std::string& label) {
  return 7.0 * static_cast<double>(QString::fromStdString(label).size());
}

// ---- ticks

struct TLogTicksCase {
  const char* name;
  double from, to;
  std::vector<double> major;  // the labelled values, exactly
  std::vector<std::string> labels;
  std::vector<double> minor;  // the finer ones, in order
};

// m × 10^k for m = 2 … 9 and k from `first` to `last`, within from .. to.
std::vector<double> TwoToNine(int first, int last, double from, double to) {
  std::vector<double> values;
  for (int k = first; k <= last; ++k) {
    for (int m = 2; m <= 9; ++m) {
      const double v = std::stod(std::to_string(m) + "e" + std::to_string(k));
      if (v >= from && v <= to) values.push_back(v);
    }
  }
  return values;
}

std::vector<double> Powers(int first, int last, int every, int leaveOut = 0) {
  std::vector<double> values;
  for (int k = first; k <= last; k += every) {
    if (leaveOut != 0 && k % leaveOut == 0) continue;
    values.push_back(std::stod("1e" + std::to_string(k)));
  }
  return values;
}

// All on 500 pixels, ticks at least 50 apart with 12 between two numbers.
std::vector<TLogTicksCase> LogTicksCases() {
  return {
      // Six decades, 83 pixels each: every power, in powers of ten since
      // 0.001 lies below 0.01.
      {"SixDecades",
       0.001,
       1000,
       Powers(-3, 3, 1),
       {"10\u207b\u00b3", "10\u207b\u00b2", "10\u207b\u00b9", "10\u2070", "10\u00b9", "10\u00b2",
        "10\u00b3"},
       TwoToNine(-3, 2, 0.001, 1000)},
      // From 0.01 to 1000 every number is short: plain decimals.
      {"PlainWhereShort",
       0.01,
       1000,
       Powers(-2, 3, 1),
       {"0.01", "0.1", "1", "10", "100", "1000"},
       TwoToNine(-2, 2, 0.01, 1000)},
      // One decade: its ends, and 2 … 9 between.
      {"OneDecade", 1, 10, {1, 10}, {"1", "10"}, TwoToNine(0, 0, 1, 10)},
      // Between powers of ten: 2 … 9 below the first and 2000, 3000 above
      // the last.
      {"BetweenPowers", 2, 3000, {10, 100, 1000}, {"10", "100", "1000"}, TwoToNine(0, 3, 2, 3000)},
      // 600 decades, 0.83 pixels each: 50 decades would stand 42 pixels
      // apart, 100 stand 83 and "10⁻³⁰⁰" takes 42 + 12; the decades
      // between every tenth.
      {"TheDoublesRange",
       1e-300,
       1e300,
       Powers(-300, 300, 100),
       {"10\u207b\u00b3\u2070\u2070", "10\u207b\u00b2\u2070\u2070", "10\u207b\u00b9\u2070\u2070",
        "10\u2070", "10\u00b9\u2070\u2070", "10\u00b2\u2070\u2070", "10\u00b3\u2070\u2070"},
       Powers(-290, 290, 10, 100)},
      // No power of ten inside: a linear axis' ticks. 2839 pixels a decade,
      // so 0.1 near 3 would be 42 pixels and 0.2 are at least 85; the minor
      // step a quarter of 0.2.
      {"NoPowerInside",
       2,
       3,
       {2, 2.2, 2.4, 2.6, 2.8, 3},
       {"2", "2.2", "2.4", "2.6", "2.8", "3"},
       {2.05, 2.1, 2.15, 2.25, 2.3, 2.35, 2.45, 2.5, 2.55, 2.65, 2.7, 2.75, 2.85, 2.9, 2.95}},
      // One power (10): steps of 10 would meet at 40 .. 50 (48 pixels),
      // 20 stand 150 apart.
      {"OnePowerInside", 5, 50, {20, 40}, {"20", "40"}, {5, 10, 15, 25, 30, 35, 45, 50}},
  };
}

class GraphLogTicksTable : public testing::TestWithParam<TLogTicksCase> {};

TEST_P(GraphLogTicksTable, StandAtPowersOfTenOrAsOnALinearAxis) {
  const TLogTicksCase& c = GetParam();
  const TAxisMapping axis(c.from, c.to, 500, false, kLog);
  const TGraphTicks ticks = GraphTicks(axis, 50, true, SevenPerCharacter, 12);
  std::vector<double> major;
  std::vector<std::string> labels;
  for (const TGraphTick& tick : ticks.Major) {
    major.push_back(tick.Value);
    labels.push_back(tick.Label);
  }
  EXPECT_EQ(labels, c.labels);
  ASSERT_EQ(major.size(), c.major.size());
  for (std::size_t i = 0; i < major.size(); ++i) EXPECT_DOUBLE_EQ(major[i], c.major[i]) << i;
  std::vector<double> minor = ticks.Minor;
  std::sort(minor.begin(), minor.end());
  ASSERT_EQ(minor.size(), c.minor.size());
  for (std::size_t i = 0; i < minor.size(); ++i) EXPECT_DOUBLE_EQ(minor[i], c.minor[i]) << i;
}

INSTANTIATE_TEST_SUITE_P(Ranges, GraphLogTicksTable, testing::ValuesIn(LogTicksCases()),
                         [](const testing::TestParamInfo<TLogTicksCase>& p) {
                           return std::string(p.param.name);
                         });

// ---- the mapping

TEST(GraphLogMapping, MapsTheLogarithmAsALinearAxisMapsTheValue) {
  // Three decades on 300 pixels: 100 a decade.
  const TAxisMapping x(1, 1000, 300, false, kLog);
  EXPECT_EQ(x.ToDevice(1), 0.5);
  EXPECT_EQ(x.ToDevice(10), 100.5);
  EXPECT_EQ(x.ToDevice(1000), 300.5);
  EXPECT_EQ(x.PixelsPerUnit(), 100);
  EXPECT_DOUBLE_EQ(x.ToWorld(x.ToDevice(20)), 20);
  EXPECT_DOUBLE_EQ(x.ToWorld(50.5), std::sqrt(10.0));
  // No place for 0 or below it.
  EXPECT_EQ(x.ToDevice(0), -INFINITY);
  EXPECT_TRUE(std::isnan(x.ToDevice(-1)));
  const TAxisMapping y(0.01, 100, 400, true, kLog);
  EXPECT_EQ(y.ToDevice(100), 0.5);
  EXPECT_EQ(y.ToDevice(1), 200.5);
  EXPECT_EQ(y.ToDevice(0.01), 400.5);
}

TEST(GraphLogMapping, AnEqualScaleGivesADecadeAsManyPixelsOnBothAxes) {
  struct TCase {
    TGraphView view;
    TAxisScale x, y;
    TGraphView expected;
  };
  const TCase cases[] = {
      // 0.01 decades a pixel along x, a third of that along y: y widened
      // about its middle decade to three.
      {{1, 1e4, 1, 10}, kLog, kLog, {1, 1e4, 0.1, 100}},
      // 0.015 decades a pixel along x, 0.02 along y: x widened to eight.
      {{1e-3, 1e3, 1, 1e6}, kLog, kLog, {1e-4, 1e4, 1, 1e6}},
      // A decade is no unit of a linear axis.
      {{1, 1e4, -1, 1}, kLog, kLinear, {1, 1e4, -1, 1}},
      {{-1, 1, 1, 1e4}, kLinear, kLog, {-1, 1, 1, 1e4}},
  };
  for (const TCase& c : cases) {
    const TGraphView fitted = FitView(c.view, 400, 300, true, c.x, c.y);
    EXPECT_DOUBLE_EQ(fitted.XMin, c.expected.XMin);
    EXPECT_DOUBLE_EQ(fitted.XMax, c.expected.XMax);
    EXPECT_DOUBLE_EQ(fitted.YMin, c.expected.YMin);
    EXPECT_DOUBLE_EQ(fitted.YMax, c.expected.YMax);
  }
}

// ---- refused ranges

TGraphRow Curve(std::string expression, TColor color = kInk) {
  TGraphRow row;
  row.Curve.Expression = std::move(expression);
  row.Color = color;
  return row;
}

QImage Paint(const TGraphScene& scene, int width, int height, TGraphDrawn* drawn = nullptr,
             TGraphCache* cache = nullptr) {
  QImage image(width, height, QImage::Format_RGB32);
  TSamplingWatch watch;
  TGraphDrawn result = PaintGraph(image, scene, watch, cache);
  if (drawn != nullptr) *drawn = std::move(result);
  return image;
}

TEST(GraphLogAxes, ARangeNotAboveZeroIsRefusedNamingItsAxisAndChangesNothing) {
  struct TCase {
    TGraphView view;
    TAxisScale x, y;
    const char* named;  // what the message begins with; empty: taken
  };
  const char* const kX = "The x axis is logarithmic";
  const char* const kY = "The y axis is logarithmic";
  const char* const kAny = "The view cannot be drawn";
  const TCase cases[] = {
      {{-1, 10, 1, 10}, kLog, kLinear, kX},      {{0, 10, 1, 10}, kLog, kLog, kX},
      {{1, 10, 0, 10}, kLinear, kLog, kY},       {{1, 10, -5, -1}, kLinear, kLog, kY},
      {{10, 1, 1, 10}, kLog, kLinear, kAny},      // reversed
      {{1, 10, 1e-320, 1}, kLinear, kLog, kAny},  // below the normal doubles
      {{-5, 5, 0.5, 20}, kLinear, kLog, ""},     {{1e-300, 1e300, 1e-300, 1e300}, kLog, kLog, ""},
      {{-5, 5, -1, 1}, kLinear, kLinear, ""},
  };
  TGraphScene before;
  before.View = {-4, 4, -3, 3};
  before.Rows = {Curve("x*x")};
  const QImage picture = Paint(before, 200, 150);
  for (const TCase& c : cases) {
    const std::string refusal = AxesRefusal(c.view, c.x, c.y);
    TGraphScene scene = before;
    const std::string changed = ChangeAxes(scene, c.view, c.x, c.y);
    EXPECT_EQ(changed, refusal);
    if (*c.named == '\0') {
      EXPECT_EQ(refusal, "") << c.view.XMin << " " << c.view.YMin;
      EXPECT_EQ(scene.View, c.view);
      EXPECT_EQ(scene.Options.XScale, c.x);
      EXPECT_EQ(scene.Options.YScale, c.y);
      continue;
    }
    EXPECT_EQ(refusal.rfind(c.named, 0), 0u) << refusal;
    EXPECT_EQ(scene.View, before.View);
    EXPECT_EQ(scene.Options.XScale, kLinear);
    EXPECT_EQ(scene.Options.YScale, kLinear);
    EXPECT_EQ(Paint(scene, 200, 150), picture);

    // A scene given such a view anyway draws paper only and says why.
    TGraphScene forced = before;
    forced.View = c.view;
    forced.Options.XScale = c.x;
    forced.Options.YScale = c.y;
    TGraphDrawn drawn;
    const QImage paper = Paint(forced, 200, 150, &drawn);
    EXPECT_FALSE(drawn.Completed);
    EXPECT_EQ(drawn.Message, refusal);
    EXPECT_EQ(paper.pixel(100, 75) & 0xFFFFFFu, 0xFFFFFFu);
  }
}

// ---- curves

TGraphScene Bare(TGraphView view, std::vector<TGraphRow> rows, TAxisScale x, TAxisScale y) {
  TGraphScene scene;
  scene.View = view;
  scene.Rows = std::move(rows);
  scene.Options.Grid = false;
  scene.Options.Axes = false;
  scene.Options.Legend = TLegendPlace::Hidden;
  scene.Options.EqualScale = false;
  scene.Options.XScale = x;
  scene.Options.YScale = y;
  return scene;
}

// The painter's coordinate of a value along an axis of `pixels` from `from`
// to `to`, worked out apart from the picture's own mapping.
double Device(double value, double from, double to, int pixels, TAxisScale scale, bool down) {
  const auto m = [scale](double v) { return scale == kLog ? std::log10(v) : v; };
  const double share = (m(value) - m(from)) / (m(to) - m(from));
  return (down ? 1 - share : share) * pixels + 0.5;
}

struct TStraightCase {
  const char* name;
  TGraphRow row;
  TGraphView view;
  TAxisScale x, y;
  QPointF a, b;  // two points of the curve, in world coordinates
};

TGraphRow Parametric(const char* x, const char* y, const char* from, const char* to) {
  TGraphRow row = Curve(x);
  row.Curve.Kind = TCurveKind::Parametric;
  row.Curve.YOfT = y;
  row.Curve.TFrom = from;
  row.Curve.TTo = to;
  return row;
}

TEST(GraphLogAxes, CurvesStraightOnTheirAxesAreDrawnStraight) {
  const TStraightCase cases[] = {
      {"10^x on a log y axis",
       Curve("10^x"),
       {-2, 2, 0.01, 100},
       kLinear,
       kLog,
       {-1.5, std::pow(10, -1.5)},
       {1.5, std::pow(10, 1.5)}},
      {"the decimal logarithm on a log x axis",
       Curve("ln(x)/ln(10)"),
       {0.01, 100, -2.5, 2.5},
       kLog,
       kLinear,
       {0.1, -1},
       {10, 1}},
      {"x squared on log-log",
       Curve("x*x"),
       {0.1, 10, 0.01, 100},
       kLog,
       kLog,
       {0.2, 0.04},
       {5, 25}},
      {"a parametric power on log-log",
       Parametric("exp(t)", "exp(3*t)", "-3", "3"),
       {0.1, 10, 0.001, 1000},
       kLog,
       kLog,
       {0.5, 0.125},
       {2, 8}},
  };
  constexpr int kSide = 400;
  for (const TStraightCase& c : cases) {
    for (const bool smooth : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (smooth ? ", smooth" : ", one plane pixel"));
      TGraphRow row = c.row;
      if (!smooth) row.Width = 1;
      TGraphScene scene = Bare(c.view, {row}, c.x, c.y);
      scene.Options.Antialiasing = smooth;
      const QImage image = Paint(scene, kSide, kSide);
      const auto device = [&](QPointF p) {
        return QPointF(Device(p.x(), c.view.XMin, c.view.XMax, kSide, c.x, false),
                       Device(p.y(), c.view.YMin, c.view.YMax, kSide, c.y, true));
      };
      const QPointF a = device(c.a), b = device(c.b);
      const QPointF along = (b - a) / std::hypot(b.x() - a.x(), b.y() - a.y());
      const auto distance = [&](double col, double r) {
        return std::fabs((col - a.x()) * along.y() - (r - a.y()) * along.x());
      };
      // Every pixel inked lies within the stroke's half width (and half a
      // pixel's diagonal) of the line; every column the line crosses inside
      // the picture has ink on it.
      const double reach = (smooth ? row.Width / 2 : 0.5) + 0.71;
      std::set<int> inkedColumns;
      int far = 0;
      for (int r = 0; r < kSide; ++r) {
        for (int col = 0; col < kSide; ++col) {
          if ((image.pixel(col, r) & 0xFFFFFFu) == 0xFFFFFFu) continue;
          if (distance(col + 0.5, r + 0.5) > reach && ++far <= 5) {
            ADD_FAILURE() << "ink at " << col << ", " << r << " is " << distance(col + 0.5, r + 0.5)
                          << " from the line";
          }
          inkedColumns.insert(col);
        }
      }
      for (int col = 2; col < kSide - 2; ++col) {
        const double r = a.y() + (col + 0.5 - a.x()) / along.x() * along.y();
        if (r < 2 || r > kSide - 2) continue;
        EXPECT_EQ(inkedColumns.count(col), 1u) << "no ink in column " << col;
      }
    }
  }
}

TEST(GraphLogAxes, ValuesAtOrBelowZeroBreakTheCurveOnALogYAxis) {
  struct TCase {
    const char* expression;
    std::size_t runs;
    std::vector<std::pair<double, double>> empty;  // ranges of x without ink
  };
  const double pi = 3.14159265358979;
  const TCase cases[] = {
      {"sin(x)", 2, {{pi + 0.05, 2 * pi - 0.05}, {3 * pi + 0.05, 10}}},
      {"x-5", 1, {{0, 4.98}}},
      {"0-1", 0, {{0, 10}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.expression);
    TGraphScene scene = Bare({0, 10, 0.01, 10}, {Curve(c.expression)}, kLinear, kLog);
    TGraphDrawn drawn;
    const QImage image = Paint(scene, 500, 300, &drawn);
    ASSERT_TRUE(drawn.Rows[0].Curve);
    const TCurveSampling& curve = *drawn.Rows[0].Curve;
    EXPECT_TRUE(curve.Message.empty());
    EXPECT_EQ(curve.Skipped, 0) << "a value off the axis is not one without a value";
    EXPECT_EQ(curve.Runs.size(), c.runs);
    for (const std::vector<QPointF>& run : curve.Runs) {
      for (const QPointF& point : run) ASSERT_GT(point.y(), 0) << point.x();
    }
    for (const auto& [from, to] : c.empty) {
      const int first = static_cast<int>(std::ceil(Device(from, 0, 10, 500, kLinear, false)));
      const int last = static_cast<int>(Device(to, 0, 10, 500, kLinear, false)) - 1;
      for (int col = std::max(first, 0); col <= std::min(last, 499); ++col) {
        for (int r = 0; r < 300; ++r) {
          ASSERT_EQ(image.pixel(col, r) & 0xFFFFFFu, 0xFFFFFFu) << col << ", " << r;
        }
      }
    }
  }
}

TEST(GraphLogAxes, ACurveOnALogXAxisIsSampledEvenlyInLogX) {
  // A constant needs no finer samples: the first pass is what is drawn.
  TGraphDrawn drawn;
  Paint(Bare({0.001, 1000, 0, 2}, {Curve("1")}, kLog, kLinear), 500, 200, &drawn);
  ASSERT_TRUE(drawn.Rows[0].Curve);
  const std::vector<std::vector<QPointF>>& runs = drawn.Rows[0].Curve->Runs;
  ASSERT_EQ(runs.size(), 1u);
  const std::vector<QPointF>& run = runs[0];
  // The range and a little beyond, at least 800 segments.
  ASSERT_GE(run.size(), 801u);
  EXPECT_LT(run.front().x(), 0.001);
  EXPECT_GT(run.back().x(), 1000 * 0.99);
  const double ratio = run[1].x() / run[0].x();
  for (std::size_t i = 1; i < run.size(); ++i) {
    ASSERT_NEAR(run[i].x() / run[i - 1].x(), ratio, 1e-12 * ratio) << i;
  }
}

// ---- the grid

TEST(GraphLogAxes, GridLinesStandOnThePixelsOfTheirValues) {
  struct TCase {
    TGraphView view;
    TAxisScale x, y;
    int width, height;
  };
  const TCase cases[] = {
      {{1, 1000, 0.01, 100}, kLog, kLog, 600, 400},
      {{2, 3000, -1, 1}, kLog, kLinear, 500, 200},
      {{-1, 1, 1e-6, 1e6}, kLinear, kLog, 200, 600},
  };
  for (const TCase& c : cases) {
    TGraphScene scene = Bare(c.view, {}, c.x, c.y);
    scene.Options.Grid = true;
    TGraphDrawn drawn;
    const QImage image = Paint(scene, c.width, c.height, &drawn);
    const TGraphLayout& layout = drawn.Layout;
    // The lines' pixels from the ticks' values, mapped here; minor lines
    // first, majors over them.
    std::vector<QRgb> columns(static_cast<std::size_t>(c.width), 0xFFFFFFu);
    std::vector<QRgb> rows(static_cast<std::size_t>(c.height), 0xFFFFFFu);
    const auto mark = [](std::vector<QRgb>& line, double device, QRgb color) {
      const auto at = static_cast<long>(std::nearbyint(device - 0.5));
      if (at >= 0 && at < static_cast<long>(line.size()))
        line[static_cast<std::size_t>(at)] = color;
    };
    for (const double v : layout.XTicks.Minor) {
      mark(columns, Device(v, c.view.XMin, c.view.XMax, c.width, c.x, false), 0xECECECu);
    }
    for (const double v : layout.YTicks.Minor) {
      mark(rows, Device(v, c.view.YMin, c.view.YMax, c.height, c.y, true), 0xECECECu);
    }
    for (const TGraphTick& t : layout.XTicks.Major) {
      mark(columns, Device(t.Value, c.view.XMin, c.view.XMax, c.width, c.x, false), 0xD0D0D0u);
    }
    for (const TGraphTick& t : layout.YTicks.Major) {
      mark(rows, Device(t.Value, c.view.YMin, c.view.YMax, c.height, c.y, true), 0xD0D0D0u);
    }
    ASSERT_GE(layout.XTicks.Major.size(), 2u);
    ASSERT_GE(layout.YTicks.Major.size(), 2u);
    // Along a row and a column that no line crosses the other way.
    const auto paper = [](const std::vector<QRgb>& line) {
      for (std::size_t i = line.size() / 3; i < line.size(); ++i) {
        if (line[i] == 0xFFFFFFu) return static_cast<int>(i);
      }
      return -1;
    };
    const int probeRow = paper(rows), probeColumn = paper(columns);
    ASSERT_GE(probeRow, 0);
    ASSERT_GE(probeColumn, 0);
    for (int col = 0; col < c.width; ++col) {
      EXPECT_EQ(image.pixel(col, probeRow) & 0xFFFFFFu, columns[static_cast<std::size_t>(col)])
          << "column " << col;
    }
    for (int r = 0; r < c.height; ++r) {
      EXPECT_EQ(image.pixel(probeColumn, r) & 0xFFFFFFu, rows[static_cast<std::size_t>(r)])
          << "row " << r;
    }
  }
}

// ---- areas, tangents, points

TEST(GraphLogAxes, AreasTangentsAndPointsStandWhereTheMappingPutsThem) {
  const TGraphView view = {0.1, 10, 0.1, 10};
  struct TCase {
    const char* name;
    TGraphScene scene;
    std::vector<std::pair<QPointF, bool>> probes;  // world points, and whether inked
  };
  std::vector<TCase> cases;
  {
    // Down to the x axis, which lies below the picture without end.
    TGraphScene scene = Bare(view, {Curve("x", kRowPalette[0])}, kLog, kLog);
    scene.Areas.push_back({0, std::nullopt, 1, 5, ""});
    cases.push_back({"area under y = x",
                     scene,
                     {{{2, 1}, true},
                      {{2, 0.12}, true},
                      {{4, 3}, true},
                      {{2, 3}, false},
                      {{0.5, 0.2}, false},
                      {{7, 0.2}, false}}});
  }
  {
    // The tangent of x² at 1, y = 2x - 1, bends on log-log axes.
    TGraphScene scene = Bare(view, {Curve("x*x", kRowPalette[0])}, kLog, kLog);
    scene.Tangents.push_back({0, 1, 1, 2, 2});
    cases.push_back({"tangent",
                     scene,
                     {{{3, 5}, true},
                      {{0.6, 0.2}, true},
                      {{1, 1}, true},
                      {{3, 7}, false},
                      {{0.6, 0.9}, false}}});
  }
  {
    TGraphRow points;
    points.Kind = TGraphRow::TKind::Points;
    points.Points = {{1, 1, ""}, {5, 0.5, ""}, {-1, 2, "nowhere"}, {0, 5, "nowhere"}};
    points.Color = kRowPalette[1];
    cases.push_back({"points",
                     Bare(view, {points}, kLog, kLog),
                     {{{1, 1}, true}, {{5, 0.5}, true}, {{2, 2}, false}}});
  }
  for (const TCase& c : cases) {
    const QImage image = Paint(c.scene, 400, 400);
    for (const auto& [at, inked] : c.probes) {
      const int col = static_cast<int>(Device(at.x(), view.XMin, view.XMax, 400, kLog, false));
      const int r = static_cast<int>(Device(at.y(), view.YMin, view.YMax, 400, kLog, true));
      EXPECT_EQ((image.pixel(col, r) & 0xFFFFFFu) != 0xFFFFFFu, inked)
          << c.name << " at " << at.x() << ", " << at.y();
    }
  }
  // Points with no place on the axes draw nothing, and no label.
  TGraphRow placed;
  placed.Kind = TGraphRow::TKind::Points;
  placed.Points = {{1, 1, ""}, {5, 0.5, ""}};
  placed.Color = kRowPalette[1];
  EXPECT_EQ(Paint(cases[2].scene, 400, 400), Paint(Bare(view, {placed}, kLog, kLog), 400, 400));
}

// ---- the picture's mapping, and the samples kept

TEST(GraphLogAxes, TheWindowReadsThePointerThroughThePicturesMapping) {
  TGraphScene scene = Bare({1, 1e4, 1, 10}, {}, kLog, kLog);
  scene.Options.EqualScale = true;
  const TGraphFrame frame{400, 300, 1};
  const TGraphMapping mapping = GraphMapping(scene, frame);
  // Fitted as the picture is: 0.01 decades a pixel on both axes.
  TGraphDrawn drawn;
  Paint(scene, 400, 300, &drawn);
  EXPECT_EQ(mapping.X.From(), drawn.Layout.Window.XMin);
  EXPECT_EQ(mapping.Y.To(), drawn.Layout.Window.YMax);
  for (const QPointF device : {QPointF(0.5, 0.5), QPointF(200.5, 150.5), QPointF(37.25, 299)}) {
    const QPointF world = mapping.ToWorld(device);
    EXPECT_NEAR(std::log10(world.x()), (device.x() - 0.5) * 0.01, 1e-12);
    EXPECT_NEAR(std::log10(world.y()), 2 - (device.y() - 0.5) * 0.01, 1e-12);
    const QPointF back = mapping.ToDevice(world);
    EXPECT_NEAR(back.x(), device.x(), 1e-9);
    EXPECT_NEAR(back.y(), device.y(), 1e-9);
  }
}

TEST(GraphLogAxes, AnAxisTurnedLogarithmicSamplesItsRowsAgain) {
  TGraphScene scene = Bare({0.5, 8, 0.5, 8}, {Curve("x"), Curve("sqrt(x)")}, kLinear, kLinear);
  TGraphCache cache;
  Paint(scene, 300, 300, nullptr, &cache);
  ASSERT_TRUE(ChangeAxes(scene, scene.View, kLog, kLinear).empty());
  const QImage cached = Paint(scene, 300, 300, nullptr, &cache);
  EXPECT_EQ(cache.Sampled(), 2u);
  EXPECT_EQ(cached, Paint(scene, 300, 300));
}

}  // namespace
