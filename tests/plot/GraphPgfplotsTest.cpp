// The graph workspace's picture described for pgfplots: the window on its
// axes' scales, the picture's ticks and which of their labels it keeps, the
// legend's names, and every coordinate one the painting drew.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

#include "GraphPgfplots.h"

namespace {

constexpr auto kLog = TAxisScale::Logarithmic;

TGraphRow Curve(std::string expression, TColor color) {
  TGraphRow row;
  row.Curve.Expression = std::move(expression);
  row.Color = color;
  return row;
}

// Both halves come from one painting, so a test can hold the description's numbers against the
// very samples and ticks that were drawn.
struct TPainted {
  TGraphDrawn drawn;
  TPgfPicture picture;
};

// Paints first and describes second, because the description is built from what the painting
// returns. The frame repeats the image's size at ratio 1, and the description is 500 points wide
// whatever the image's width, so only a 500 pixel image gives one point a pixel.
TPainted Describe(const TGraphScene& scene, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  TSamplingWatch watch;
  TPainted painted;
  painted.drawn = PaintGraph(image, scene, watch);
  painted.picture = GraphPgfPicture(scene, painted.drawn, {width, height, 1}, {500, TPgfUnit::Pt});
  return painted;
}

std::vector<double> TickValues(const TGraphTicks& ticks) {
  std::vector<double> values;
  for (const TGraphTick& tick : ticks.Major) values.push_back(tick.Value);
  return values;
}

// Converts without rounding, so the comparisons built on it can ask for exact equality.
std::vector<TPgfPoint> Points(const std::vector<QPointF>& run) {
  std::vector<TPgfPoint> points;
  for (const QPointF& p : run) points.push_back({p.x(), p.y()});
  return points;
}

// Whether a branch is made of the run's samples, in their order, with the
// run's ends.
bool SamplesOf(const std::vector<TPgfPoint>& branch, const std::vector<QPointF>& run) {
  const std::vector<TPgfPoint> samples = Points(run);
  // The empty branch is refused before its ends are read. The run itself must hold at least one
  // sample.
  if (branch.empty() || branch.front() != samples.front() || branch.back() != samples.back()) {
    return false;
  }
  // This index never moves back, so samples taken out of order run off the end. With samples A, B,
  // C the branch A, C passes, while A, C, B, C fails at B. It stays on a matched sample, so a
  // point repeated at once still passes.
  std::size_t at = 0;
  for (const TPgfPoint& point : branch) {
    while (at < samples.size() && samples[at] != point) ++at;
    if (at == samples.size()) return false;
  }
  return true;
}

TEST(GraphPgfPicture, HoldsWhatThePictureDrewOnLogarithmicAxes) {
  TGraphScene scene;
  scene.View = {0.01, 100, 0.1, 1000};
  scene.Options.EqualScale = false;
  scene.Options.XScale = kLog;
  scene.Options.YScale = kLog;
  scene.Options.Legend = TLegendPlace::TopLeft;
  TGraphRow square = Curve("x*x", kRowPalette[0]);
  square.Name = "square";
  TGraphRow points;
  points.Kind = TGraphRow::TKind::Points;
  points.Points = {{1, 10, "A"}};
  points.Color = kRowPalette[2];
  scene.Rows = {square, Curve("1/x", kRowPalette[1]), points};
  // The area lies under row 0 alone, from x = 1 to x = 10; the checks on its ends below rest on
  // these two numbers.
  scene.Areas.push_back({0, std::nullopt, 1, 10, ""});
  // Touches row 1, 1/x, at (1, 1), where its slope is -1, and reaches 0.5 to either side along x.
  scene.Tangents.push_back({1, 1, 1, -1, 0.5});
  const TPainted painted = Describe(scene, 500, 400);
  const TPgfPicture& picture = painted.picture;
  const TGraphLayout& layout = painted.drawn.Layout;

  EXPECT_EQ(picture.X.Scale, TPgfScale::Log);
  EXPECT_EQ(picture.Y.Scale, TPgfScale::Log);
  EXPECT_EQ(picture.X.Min, layout.Window.XMin);
  EXPECT_EQ(picture.Y.Max, layout.Window.YMax);
  EXPECT_EQ(picture.X.Ticks, TickValues(layout.XTicks));
  EXPECT_EQ(picture.Y.Ticks, TickValues(layout.YTicks));
  // Every number short: the picture's own.
  EXPECT_EQ(picture.X.TickLabels, (std::vector<std::string>{"0.01", "0.1", "1", "10", "100"}));
  EXPECT_EQ(picture.Y.TickLabels, (std::vector<std::string>{"0.1", "1", "10", "100", "1000"}));
  EXPECT_EQ(picture.AxisLines, TPgfAxisLines::Border);
  EXPECT_EQ(picture.Height, 400);
  EXPECT_TRUE(picture.Legend);
  EXPECT_EQ(picture.LegendPlace, TPgfLegendPlace::NorthWest);

  // The two curves, then the tangent.
  ASSERT_EQ(picture.Curves.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    const TPgfCurve& curve = picture.Curves[i];
    // The second row was given no name, so its expression stands in for one.
    EXPECT_EQ(curve.Name, i == 0 ? "square" : "1/x");
    EXPECT_EQ(curve.Color, kRowPalette[i]);
    // 2 layout pixels, a pixel a point.
    EXPECT_EQ(curve.LineWidth, 2);
    const std::vector<std::vector<QPointF>>& runs = painted.drawn.Rows[i].Curve->Runs;
    // Stops the test here on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(curve.Branches.size(), runs.size());
    for (std::size_t b = 0; b < runs.size(); ++b) {
      EXPECT_TRUE(SamplesOf(curve.Branches[b], runs[b]));
    }
  }
  const TPgfCurve& tangent = picture.Curves[2];
  EXPECT_TRUE(tangent.Name.empty());
  ASSERT_EQ(tangent.Branches.size(), 1u);
  EXPECT_GT(tangent.Branches[0].size(), 10u) << "a line bent on these axes";
  // The tangent of 1/x at 1 is y = 1 - (x - 1), so each point must satisfy y = 2 - x. On
  // logarithmic axes that line is curved, and two end points alone would draw it wrongly.
  for (const TPgfPoint& p : tangent.Branches[0]) EXPECT_NEAR(p.Y, 2 - p.X, 1e-12);

  ASSERT_EQ(picture.Areas.size(), 1u);
  EXPECT_EQ(picture.Areas[0].Upper, Points(painted.drawn.Areas[0].Upper));
  // No second row bounds this area, so there are no lower points to write.
  EXPECT_TRUE(picture.Areas[0].Lower.empty());
  EXPECT_EQ(picture.Areas[0].Color, kRowPalette[0]);
  EXPECT_GE(picture.Areas[0].Upper.front().X, 1 - 1e-12);
  EXPECT_LE(picture.Areas[0].Upper.back().X, 10 + 1e-12);

  // One mark is the row's own point, the other the place where the tangent touches its curve.
  ASSERT_EQ(picture.Marks.size(), 2u);
  EXPECT_EQ(picture.Marks[0].At, (TPgfPoint{1, 10}));
  EXPECT_EQ(picture.Marks[0].Label, "A");
  EXPECT_EQ(picture.Marks[1].At, (TPgfPoint{1, 1}));

  const std::string text = PgfplotsText(picture).toStdString();
  EXPECT_NE(text.find("xmode=log"), std::string::npos);
  EXPECT_NE(text.find("ymode=log"), std::string::npos);
}

// Labels are kept all together or not at all: a single list is compared for each case, and it is
// empty for powers of ten and multiples of pi.
TEST(GraphPgfPicture, KeepsTheLabelsThatArePlainDecimals) {
  struct TCase {
    const char* name;
    TGraphView view;
    TAxisScale scale;
    bool pi;
    std::vector<std::string> labels;  // of x; empty: pgfplots' own
    // The axes cross at the origin only in the cases whose view holds 0 on both axes. "thousands"
    // starts at x = 0, but its y runs from 1 to 2, so it gets a border.
    TPgfAxisLines lines;
  };
  const TCase cases[] = {
      {"a true minus",
       {-4, 4, -3, 3},
       TAxisScale::Linear,
       false,
       {"-4", "-3", "-2", "-1", "0", "1", "2", "3", "4"},
       TPgfAxisLines::Origin},
      {"thousands",
       {0, 60000, 1, 2},
       TAxisScale::Linear,
       false,
       {"0", "10000", "20000", "30000", "40000", "50000", "60000"},
       TPgfAxisLines::Border},
      {"powers of ten", {1e-4, 1e4, 1, 2}, kLog, false, {}, TPgfAxisLines::Border},
      {"multiples of pi", {-7, 7, -2, 2}, TAxisScale::Linear, true, {}, TPgfAxisLines::Origin},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TGraphScene scene;
    scene.View = c.view;
    scene.Options.EqualScale = false;
    scene.Options.XScale = c.scale;
    scene.Options.PiTicksX = c.pi;
    const TPainted painted = Describe(scene, 400, 300);
    // The ticks are optional and are dereferenced on the next line. They must be present even in
    // the cases that leave the labels to pgfplots.
    ASSERT_TRUE(painted.picture.X.Ticks);
    EXPECT_EQ(*painted.picture.X.Ticks, TickValues(painted.drawn.Layout.XTicks));
    EXPECT_EQ(painted.picture.X.TickLabels, c.labels);
    EXPECT_EQ(painted.picture.AxisLines, c.lines);
  }
}

}  // namespace

TEST(GraphPgfPicture, AWaveDenserThanThePixelsKeepsItsExtremesInEachColumn) {
  // sin x out to 30 000 on a logarithmic x axis: thousands of waves in the
  // last columns, a band in the picture.
  TGraphScene scene;
  scene.View = {0.01, 3e4, 0.05, 2};
  scene.Options.EqualScale = false;
  scene.Options.XScale = kLog;
  scene.Options.YScale = kLog;
  scene.Rows = {Curve("sin(x)", kRowPalette[0])};
  const TPainted painted = Describe(scene, 600, 400);
  const std::vector<std::vector<QPointF>>& runs = painted.drawn.Rows[0].Curve->Runs;
  const TPgfCurve& curve = painted.picture.Curves.at(0);
  ASSERT_EQ(curve.Branches.size(), runs.size());
  // Rebuilt for the frame that Describe painted, so that a column here is a pixel column of that
  // picture.
  const TGraphMapping mapping = GraphMapping(scene, {600, 400, 1});
  std::size_t samples = 0, written = 0;
  for (std::size_t b = 0; b < runs.size(); ++b) {
    samples += runs[b].size();
    written += curve.Branches[b].size();
    ASSERT_TRUE(SamplesOf(curve.Branches[b], runs[b])) << b;
    // In each column the run's highest and lowest samples are kept.
    for (const QPointF& sample : runs[b]) {
      const double column = std::floor(mapping.X.ToDevice(sample.x()));
      // The sample itself lies in its own column, so both bounds are finite once the inner loop
      // ends.
      double highest = -INFINITY, lowest = INFINITY;
      for (const QPointF& other : runs[b]) {
        if (std::floor(mapping.X.ToDevice(other.x())) != column) continue;
        highest = std::max(highest, other.y());
        lowest = std::min(lowest, other.y());
      }
      // Compares y exactly: a kept extreme has to be the sample itself, not a value near it.
      const auto kept = [&](double y) {
        return std::any_of(curve.Branches[b].begin(), curve.Branches[b].end(),
                           [&](const TPgfPoint& p) { return p.Y == y; });
      };
      ASSERT_TRUE(kept(highest) && kept(lowest)) << "column " << column;
    }
  }
  // Makes sure the case is dense enough to mean something; without it a coarse sampling could pass
  // the thinning check below with little to thin.
  EXPECT_GT(samples, 20000u);
  // With 20001 samples the quotient is 5000, so at most 4999 points may be written.
  EXPECT_LT(written, samples / 4);
}
