// The graph workspace's picture: its curves against the control panel's own
// Draw, rows that fail beside rows that draw, a round circle, the grid where
// the view puts it, numbers that stay apart and inside, the legend, the
// colours, the shaded areas and marks, the widths and styles of lines, the
// samples kept for a live edit, and the vector painting beside the image.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Expression.h"
#include "GraphPicture.h"
#include "Interrupt.h"
#include "PlotRecord.h"
#include "Sampler.h"

namespace {

constexpr TColor kInk = RGBColor(10, 20, 30);

using TPixels = std::set<std::pair<int, int>>;

// The default ink suits tests that only ask where something was drawn; tests with several rows
// pass palette colours to tell them apart.
TGraphRow Curve(std::string expression, TColor color = kInk) {
  TGraphRow row;
  row.Curve.Expression = std::move(expression);
  row.Color = color;
  return row;
}

// A scene of nothing but its rows: no grid, axes or legend, the view as
// given.
TGraphScene Bare(TGraphView view, std::vector<TGraphRow> rows) {
  TGraphScene scene;
  scene.View = view;
  scene.Rows = std::move(rows);
  // Grid, axes and legend would all ink pixels, and the tests that collect every pixel that is not
  // white would count them as curve.
  scene.Options.Grid = false;
  scene.Options.Axes = false;
  scene.Options.Legend = TLegendPlace::Hidden;
  // With the scale left free the view fills the picture exactly, so a test can work out a pixel
  // from the view's limits and the image's size.
  scene.Options.EqualScale = false;
  return scene;
}

// Width and height are device pixels, so a test at ratio 2 doubles them itself to keep the same
// layout. The results are handed out only when a place for them is given, and without a cache each
// call samples afresh.
QImage Paint(const TGraphScene& scene, int width, int height, double ratio = 1,
             TGraphDrawn* drawn = nullptr, TGraphCache* cache = nullptr) {
  QImage image(width, height, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  TSamplingWatch watch;
  TGraphDrawn result = PaintGraph(image, scene, watch, cache);
  if (drawn != nullptr) *drawn = std::move(result);
  return image;
}

// Masks off the alpha byte before comparing, so only the colour decides. Pixels are stored as
// column, then row, and the set makes two pictures comparable whatever the order of drawing.
TPixels NotWhite(const QImage& image) {
  TPixels pixels;
  for (int r = 0; r < image.height(); ++r) {
    for (int c = 0; c < image.width(); ++c) {
      if ((image.pixel(c, r) & 0xFFFFFFu) != 0xFFFFFFu) pixels.insert({c, r});
    }
  }
  return pixels;
}

// ---- the same sampler as the control panel's Draw

struct TClassicCase {
  const char* expression;
  const char *xFrom, *xTo, *yFrom, *yTo;
  int width, height;
};

// Curves whose every segment of the Draw's 800 is shorter than two pixels,
// so that the picture takes no further samples.
const TClassicCase kClassic[] = {
    {"sin(x)", "-4", "4", "-8", "8", 500, 500},     {"x*x/4-3", "-4", "4", "-8", "8", 500, 500},
    {"cos(2*x)*2", "-4", "4", "-8", "8", 500, 500}, {"sin(x)", "-2", "2", "-1.5", "1.5", 400, 300},
    {"exp(x/3)", "-3", "4", "0", "4", 300, 450},
};

TEST(GraphPicture, ACurveOnePixelWideInksThePixelsOfTheControlPanelsDraw) {
  for (const TClassicCase& c : kClassic) {
    TBitmapPlane plane(c.width, c.height);
    TPlotRecord plot(plane);
    // The step count is text too: 800 steps, the division that the table of curves above was
    // chosen for.
    TDrawSettings settings{c.expression, c.xFrom, c.xTo, c.yFrom, c.yTo, "800", false, kInk};
    std::int32_t done = 0;
    TSamplingWatch watch;
    const TSampling sampling = SampleCurve(plot, settings, -1, done, watch);
    // A sampling that ended early would leave an incomplete set of pixels, and the comparison
    // below would then say nothing about the graph.
    ASSERT_EQ(sampling.End, TSamplingEnd::Range) << c.expression;
    TPixels classic;
    for (int r = 0; r < c.height; ++r) {
      for (int col = 0; col < c.width; ++col) {
        // The plane's bitmap holds three bytes a pixel, hence the offset of 3 * col into the scan
        // line.
        if (PixelColor(plane.PlaneBitmap().ScanLine(r) + 3 * col) != 0xFFFFFFu) {
          classic.insert({col, r});
        }
      }
    }
    TGraphRow row = Curve(c.expression);
    // One pixel wide and, below, without antialiasing: only then does the graph ink whole pixels
    // that can equal the plane's set exactly.
    row.Width = 1;
    TGraphScene scene =
        Bare({std::stod(c.xFrom), std::stod(c.xTo), std::stod(c.yFrom), std::stod(c.yTo)}, {row});
    scene.Options.Antialiasing = false;
    const QImage image = Paint(scene, c.width, c.height);
    EXPECT_EQ(NotWhite(image), classic) << c.expression;
    // Every pixel inked is the row's colour, nothing in between.
    for (const auto& [col, r] : NotWhite(image)) {
      // The ink 10, 20, 30 is 0A, 14, 1E in hexadecimal, in the red, green, blue order of QRgb.
      ASSERT_EQ(image.pixel(col, r) & 0xFFFFFFu, 0x0A141Eu) << col << ", " << r;
    }
  }
}

// ---- rows that fail

struct TFailingCase {
  TGraphRow row;
  std::string message;  // empty: draws
};

// With WhereDefined off, a place without a value is an error that fails the whole row; with it on,
// the curve merely breaks there, as the test of breaking samples shows.
TGraphRow WithoutWhereDefined(std::string expression) {
  TGraphRow row = Curve(std::move(expression), kRowPalette[2]);
  row.Curve.WhereDefined = false;
  return row;
}

// Carries its message before any painting. Its expression would not read either, so finding this
// exact text afterwards shows that the row's own message was kept and not replaced by the
// parser's.
TGraphRow Refused() {
  TGraphRow row = Curve("2x+", kRowPalette[2]);
  row.Message = "a text that does not read";
  return row;
}

TEST(GraphPicture, ARowWithAMessageDrawsNothingAndTheOthersDrawAsWithoutIt) {
  const TFailingCase cases[] = {
      {Curve("sin(x", kRowPalette[2]), std::string(msgBadExpression)},
      {Curve("1..2*x", kRowPalette[2]), std::string(msgBadNumber)},
      {WithoutWhereDefined("ln(x)"), std::string(msgBadLogArgument)},
      {WithoutWhereDefined("1/(x-x)"), std::string(msgDivisionByZero)},
      {Refused(), "a text that does not read"},
  };
  // Unlike Bare, this scene keeps its default options, so the comparison covers everything around
  // the curves as well.
  TGraphScene without;
  without.View = {-4, 4, -3, 3};
  without.Rows = {Curve("sin(x)", kRowPalette[0]), Curve("x/2", kRowPalette[1])};
  const QImage expected = Paint(without, 320, 240);
  for (const TFailingCase& c : cases) {
    TGraphScene scene = without;
    // The failing row goes in the middle, which moves the second good curve to index 2. A fault
    // that stopped the rows after it would show there.
    scene.Rows.insert(scene.Rows.begin() + 1, c.row);
    TGraphDrawn drawn;
    const QImage image = Paint(scene, 320, 240, 1, &drawn);
    ASSERT_EQ(drawn.Rows.size(), 3u);
    EXPECT_EQ(drawn.Rows[1].Message, c.message) << c.row.Curve.Expression;
    // A row's failure belongs to that row; the picture as a whole still counts as completed.
    EXPECT_TRUE(drawn.Completed);
    EXPECT_TRUE(drawn.Rows[0].Curve && drawn.Rows[2].Curve);
    EXPECT_TRUE(drawn.Rows[0].Message.empty() && drawn.Rows[2].Message.empty());
    // The legend leaves it out as well: the same picture, pixel for pixel.
    EXPECT_EQ(image, expected) << c.row.Curve.Expression;
  }
}

TEST(GraphPicture, SamplesBreakWhereTheCurveHasNoValue) {
  // √x from its origin, ln x and 1/x on both sides of 0: drawn where defined.
  struct TCase {
    const char* expression;
    std::size_t runs;
    double firstX;  // where the first run starts, at most
  };
  const TCase cases[] = {{"sqrt(x)", 1, 1e-4},
                         {"ln(x)", 1, 0.05},
                         {"1/x", 2, -4},
                         // No value in sight: nothing drawn, and no message.
                         {"sqrt(x-100)", 0, 0}};
  for (const TCase& c : cases) {
    TGraphDrawn drawn;
    Paint(Bare({-4, 4, -4, 4}, {Curve(c.expression)}), 400, 400, 1, &drawn);
    // The sampling is present even when the curve has no value in the view; such a curve has an
    // empty list of runs, not an absent result.
    ASSERT_TRUE(drawn.Rows[0].Curve) << c.expression;
    const TCurveSampling& curve = *drawn.Rows[0].Curve;
    EXPECT_TRUE(curve.Message.empty());
    EXPECT_EQ(curve.Runs.size(), c.runs) << c.expression;
    // There is no first run to look at, and front() on an empty list is undefined.
    if (c.runs == 0) continue;
    EXPECT_LE(curve.Runs.front().front().x(), c.firstX) << c.expression;
    for (const std::vector<QPointF>& run : curve.Runs) {
      for (std::size_t i = 1; i < run.size(); ++i) {
        // About 2 pixels (50 a unit) at most, but where the curve leaves
        // the picture.
        const QPointF d = (run[i] - run[i - 1]) * 50;
        const bool inside = std::fabs(run[i].y()) < 4 && std::fabs(run[i - 1].y()) < 4;
        if (inside) {
          EXPECT_LE(std::hypot(d.x(), d.y()), 2.0) << c.expression << " at " << run[i].x();
        }
      }
    }
  }
}

// ---- the view

TEST(GraphPicture, AnEqualScaleDrawsACircleRound) {
  // A circle of radius 1 in a view 4 units square. At 600 by 300 with a free scale a unit is 150
  // pixels across and 75 down, so the circle measures 300 by 150 and the ratio is 2.
  struct TCase {
    int width, height;
    double ratio;
    bool equal;
    double across;  // the circle's width over its height
  };
  const TCase cases[] = {
      {600, 300, 1, true, 1},  {300, 600, 1, true, 1},    {400, 400, 2, true, 1},
      {600, 300, 1, false, 2}, {300, 600, 1, false, 0.5},
  };
  for (const TCase& c : cases) {
    TGraphRow circle = Curve("cos(t)");
    circle.Curve.Kind = TCurveKind::Parametric;
    circle.Curve.YOfT = "sin(t)";
    circle.Curve.TFrom = "0";
    // Slightly more than a full turn of about 6.283, so the circle closes and no gap can shorten
    // its extent.
    circle.Curve.TTo = "6.3";
    TGraphScene scene = Bare({-2, 2, -2, 2}, {circle});
    scene.Options.EqualScale = c.equal;
    const TPixels inked = NotWhite(Paint(scene, c.width, c.height, c.ratio));
    ASSERT_FALSE(inked.empty());
    // The bounds start inside out, so that the first inked pixel sets all four. The check for an
    // empty set above keeps them from being used like this.
    int left = c.width, right = -1, top = c.height, bottom = -1;
    for (const auto& [col, r] : inked) {
      left = std::min(left, col);
      right = std::max(right, col);
      top = std::min(top, r);
      bottom = std::max(bottom, r);
    }
    // The line's own width (2 layout pixels) adds to both.
    const double line = 2 * c.ratio;
    // Adding 1 turns the distance between the outermost pixels into a count. The line's width
    // comes off both ways because it would pull an unequal ratio towards 1.
    const double across = right - left + 1 - line, down = bottom - top + 1 - line;
    EXPECT_NEAR(across, c.across * down, 1.0) << c.width << " x " << c.height;
  }
}

TEST(GraphPicture, AViewThatCannotBeDrawnLeavesThePaperAndSaysWhy) {
  // The x limits run backwards, from 4 to -4, which is what makes the view impossible to draw.
  TGraphScene scene = Bare({4, -4, -1, 1}, {Curve("sin(x)")});
  // Turned on so that white paper proves something: a grid painted before the view was refused
  // would leave ink.
  scene.Options.Grid = true;
  TGraphDrawn drawn;
  const QImage image = Paint(scene, 200, 100, 1, &drawn);
  EXPECT_FALSE(drawn.Completed);
  EXPECT_FALSE(drawn.Message.empty());
  EXPECT_TRUE(NotWhite(image).empty());
}

// ---- grid and numbers

// The pixel a value rounds to on the plane's mapping, halves to even: the
// plane's window from `from` to `to` over `pixels`.
int PlanePixel(double value, double from, double to, int pixels, bool downwards) {
  const double scale = pixels / (to - from);
  const double at = downwards ? (to - value) * scale : (value - from) * scale;
  // nearbyint follows the current rounding mode, by default halves to even. On the first view
  // below, x = -3 lands at 62.5 and goes to 62, while y = 2 lands at 187.5 and goes to 188.
  return static_cast<int>(std::nearbyint(at));
}

TEST(GraphPicture, GridLinesStandOnThePixelsOfTheirValues) {
  struct TCase {
    TGraphView view;
    int width, height;
    double xFirst, xStep;  // the labelled values along x
    double yFirst, yStep;
  };
  // Steps worked out from the scale and the least spacing of 50 pixels:
  // 62.5 pixels a unit gives 1, 31.25 gives 2, 0.15 gives 500, 100 gives
  // 0.5.
  const TCase cases[] = {
      {{-4, 4, -8, 8}, 500, 500, -4, 1, -8, 2},
      {{1000, 5000, -1, 2}, 600, 300, 1000, 500, -1, 0.5},
  };
  for (const TCase& c : cases) {
    // No rows at all, so the grid is the only thing left to ink the pixels that are probed.
    TGraphScene scene = Bare(c.view, {});
    scene.Options.Grid = true;
    scene.Options.MinorGrid = false;
    const QImage image = Paint(scene, c.width, c.height);
    std::set<int> columns, rows;
    // The small allowance keeps the last value in when repeated addition overshoots it slightly.
    for (double v = c.xFirst; v <= c.view.XMax + 1e-9; v += c.xStep) {
      const int column = PlanePixel(v, c.view.XMin, c.view.XMax, c.width, false);
      // A value on the far edge maps to one past the last pixel: x = 4 gives column 500 of 0 to
      // 499. Such a line has no pixel to check.
      if (column < c.width) columns.insert(column);
    }
    for (double v = c.yFirst; v <= c.view.YMax + 1e-9; v += c.yStep) {
      const int row = PlanePixel(v, c.view.YMin, c.view.YMax, c.height, true);
      if (row < c.height) rows.insert(row);
    }
    // Along a row and a column that no line crosses the other way: grid
    // exactly on the lines' pixels, paper elsewhere.
    const int probeRow = *rows.begin() + 5, probeColumn = *columns.begin() + 5;
    for (int col = 0; col < c.width; ++col) {
      const QRgb expected = columns.count(col) != 0 ? 0xD0D0D0u : 0xFFFFFFu;
      EXPECT_EQ(image.pixel(col, probeRow) & 0xFFFFFFu, expected) << "column " << col;
    }
    for (int r = 0; r < c.height; ++r) {
      const QRgb expected = rows.count(r) != 0 ? 0xD0D0D0u : 0xFFFFFFu;
      EXPECT_EQ(image.pixel(probeColumn, r) & 0xFFFFFFu, expected) << "row " << r;
    }
  }
}

// Sizes are in layout pixels and are multiplied by the ratio to get the frame. The name becomes
// part of the test's name.
struct TLayoutCase {
  const char* name;
  TGraphView view;
  int width, height;
  double ratio;
  bool pi;
};

const TLayoutCase kLayouts[] = {
    {"OriginInside", {-4, 4, -8, 8}, 500, 500, 1, false},
    {"OriginNearTheCorner", {-0.3, 10, -0.2, 6}, 400, 300, 1, false},
    {"OriginLeftOfThePicture", {2, 10, -3, 3}, 400, 300, 1, false},
    {"OriginBelowAndRight", {-10, -2, 3, 9}, 400, 300, 1, false},
    {"NarrowAndTall", {-1e6, 1e6, -1e-6, 1e-6}, 120, 600, 1, false},
    {"MultiplesOfPi", {-7, 7, -2, 2}, 500, 250, 2, true},
    {"SmallPicture", {-4, 4, -4, 4}, 60, 60, 1, false},
};

// An empty fixture: it only carries the parameter, so each view is reported as a test of its own.
class GraphLayoutTable : public testing::TestWithParam<TLayoutCase> {};

TEST_P(GraphLayoutTable, NumbersNeverMeetAndStayInside) {
  const TLayoutCase& c = GetParam();
  TGraphScene scene;
  scene.View = c.view;
  scene.Options.EqualScale = false;
  scene.Options.PiTicksX = c.pi;
  scene.Rows = {Curve("sin(x)", kRowPalette[0]), Curve("x", kRowPalette[1])};
  const TGraphFrame frame{static_cast<int>(c.width * c.ratio), static_cast<int>(c.height * c.ratio),
                          c.ratio};
  // Lays out without painting, so the flags, one for each row, have to be given here instead of
  // coming from the sampling.
  const TGraphLayout layout = LayoutGraph(scene, frame, {true, true});
  std::vector<QRectF> boxes;
  for (const TGraphLabel& label : layout.Numbers) boxes.push_back(label.Box);
  // The axis names and the legend may be missing, and only those present take part. An empty
  // legend box would say nothing about overlap.
  if (layout.XName) boxes.push_back(layout.XName->Box);
  if (layout.YName) boxes.push_back(layout.YName->Box);
  if (!layout.Legend.isEmpty()) boxes.push_back(layout.Legend);
  const QRectF picture(0, 0, frame.Width, frame.Height);
  // Each box is checked against those before it, so every pair is tried once and none against
  // itself.
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_TRUE(picture.contains(boxes[i])) << i;
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(boxes[i].intersects(boxes[j])) << i << " " << j;
  }
  // A picture of some size shows numbers of its x axis other than 0.
  if (c.width >= 200) {
    const bool acrossX =
        std::any_of(layout.Numbers.begin(), layout.Numbers.end(), [&](const TGraphLabel& l) {
          return std::any_of(
              layout.XTicks.Major.begin(), layout.XTicks.Major.end(),
              [&](const TGraphTick& t) { return t.Label == l.Text && t.Value != 0; });
        });
    EXPECT_TRUE(acrossX);
    EXPECT_GE(layout.Numbers.size(), 4u);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, GraphLayoutTable, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<TLayoutCase>& p) {
                           // GoogleTest accepts only letters, digits and underscores in such
                           // names, and each must be unique within the suite. A new layout case
                           // has to keep to that.
                           return std::string(p.param.name);
                         });

// In the first view the origin lies to the left and below, so y numbers go left and x numbers go
// to the bottom. In the second it lies to the right and above, so both sides change.
TEST(GraphLayout, AnAxisOutOfSightLeavesItsNumbersAtTheNearestEdge) {
  struct TCase {
    TGraphView view;
    bool left, bottom;  // where the y and the x numbers go
  };
  // Numbers of the two axes that differ, to tell them apart.
  const TCase cases[] = {
      {{2, 10, 30, 90}, true, true},
      {{-10, -2, -90, -30}, false, false},
  };
  for (const TCase& c : cases) {
    TGraphScene scene;
    scene.View = c.view;
    scene.Options.EqualScale = false;
    scene.Options.Legend = TLegendPlace::Hidden;
    const TGraphLayout layout = LayoutGraph(scene, {400, 300, 1}, {});
    EXPECT_FALSE(layout.XAxisRow);
    EXPECT_FALSE(layout.YAxisColumn);
    ASSERT_FALSE(layout.Numbers.empty());
    for (const TGraphLabel& number : layout.Numbers) {
      // A label does not say which axis it belongs to, so its text is looked up among the x ticks.
      // That works only while the two axes share no label, as with 2 to 10 against 30 to 90.
      const bool ofX = std::any_of(layout.XTicks.Major.begin(), layout.XTicks.Major.end(),
                                   [&](const TGraphTick& t) { return t.Label == number.Text; });
      if (ofX) {
        // The middle of the 300 pixel height tells which half the number is in; the next check
        // then holds it to within 20 pixels of an edge.
        EXPECT_EQ(number.Box.bottom() > 150, c.bottom) << number.Text;
        EXPECT_TRUE(number.Box.bottom() > 280 || number.Box.top() < 20) << number.Text;
      } else {
        EXPECT_EQ(number.Box.left() < 200, c.left) << number.Text;
        EXPECT_TRUE(number.Box.left() < 20 || number.Box.right() > 380) << number.Text;
      }
    }
  }
}

// ---- legend

TEST(GraphLegend, StandsInItsCornerWithTheRowsThatDraw) {
  TGraphScene scene;
  scene.View = {-4, 4, -4, 4};
  TGraphRow hidden = Curve("x*x", kRowPalette[2]);
  hidden.Visible = false;
  TGraphRow points;
  points.Kind = TGraphRow::TKind::Points;
  points.Points = {{1, 1, "A"}};
  points.Color = kRowPalette[3];
  // Index 0 reads, index 1 lacks its closing bracket, index 2 is hidden and index 3 is a row of
  // points. This order is what makes the expected legend rows 0 and 3.
  scene.Rows = {Curve("sin(x)", kRowPalette[0]), Curve("sin(x", kRowPalette[1]), hidden, points};
  struct TCase {
    TLegendPlace place;
    bool left, top;
  };
  const TCase cases[] = {{TLegendPlace::TopLeft, true, true},
                         {TLegendPlace::TopRight, false, true},
                         {TLegendPlace::BottomLeft, true, false},
                         {TLegendPlace::BottomRight, false, false}};
  for (const TCase& c : cases) {
    scene.Options.Legend = c.place;
    TGraphDrawn drawn;
    Paint(scene, 400, 300, 1, &drawn);
    const QRectF& box = drawn.Layout.Legend;
    ASSERT_FALSE(box.isEmpty());
    EXPECT_TRUE(QRectF(0, 0, 400, 300).contains(box));
    EXPECT_EQ(box.center().x() < 200, c.left);
    EXPECT_EQ(box.center().y() < 150, c.top);
    // The gap is measured from whichever edges the corner touches, so one limit of 10 pixels
    // serves all four places.
    EXPECT_LE(c.left ? box.left() : 400 - box.right(), 10);
    EXPECT_LE(c.top ? box.top() : 300 - box.bottom(), 10);
    // The curve that reads and the points: not the refused row, not the
    // hidden one.
    EXPECT_EQ(drawn.Layout.LegendRows, (std::vector<std::size_t>{0, 3}));
  }
  scene.Options.Legend = TLegendPlace::Hidden;
  TGraphDrawn drawn;
  Paint(scene, 400, 300, 1, &drawn);
  EXPECT_TRUE(drawn.Layout.Legend.isEmpty());
}

// Thirty rows cannot fit a picture 200 pixels high. Those shown and those counted as left out must
// add up to 30, so none may vanish without being counted.
TEST(GraphLegend, RowsBeyondItsHeightAreCountedInItsLastLine) {
  TGraphScene scene;
  scene.View = {-4, 4, -4, 4};
  for (int i = 0; i < 30; ++i)
    scene.Rows.push_back(Curve("x+" + std::to_string(i), kRowPalette[0]));
  const TGraphLayout layout = LayoutGraph(scene, {300, 200, 1}, std::vector<bool>(30, true));
  ASSERT_GT(layout.LegendLeftOut, 0);
  EXPECT_EQ(layout.LegendRows.size() + static_cast<std::size_t>(layout.LegendLeftOut), 30u);
  EXPECT_TRUE(QRectF(0, 0, 300, 200).contains(layout.Legend));
}

// ---- colours

TEST(GraphColors, ThePaletteIsDistinctAndNeverThePicturesOwn) {
  // A row in one of these colours would be lost against the paper, the grid or an axis.
  const std::set<TColor> own = {kPaperColor, kMinorGridColor, kMajorGridColor, kAxisColor};
  std::set<TColor> seen;
  for (const TColor color : kRowPalette) {
    EXPECT_EQ(own.count(color), 0u) << color;
    EXPECT_TRUE(seen.insert(color).second) << color;
  }
  // New rows take the colours in turn, then the least used; a deleted
  // row's colour comes back first.
  std::vector<TColor> used;
  // Each colour goes back into the list it is chosen from. After one full turn every colour has
  // been used once, and the tie goes to the earliest in the palette.
  for (std::size_t i = 0; i < kRowPalette.size() + 2; ++i) used.push_back(NextRowColor(used));
  for (std::size_t i = 0; i < kRowPalette.size(); ++i) EXPECT_EQ(used[i], kRowPalette[i]);
  EXPECT_EQ(used[kRowPalette.size()], kRowPalette[0]);
  EXPECT_EQ(used[kRowPalette.size() + 1], kRowPalette[1]);
  std::vector<TColor> afterDelete(kRowPalette.begin(), kRowPalette.end());
  // Removes the fourth colour, leaving it the only one unused; it must come back although it is
  // not the first.
  afterDelete.erase(afterDelete.begin() + 3);
  EXPECT_EQ(NextRowColor(afterDelete), kRowPalette[3]);
}

// ---- areas, tangents and points

struct TMarkCase {
  // Probes are in world coordinates and must lie inside the view, since each is turned straight
  // into a pixel to read.
  const char* name;
  TGraphScene scene;
  std::vector<std::pair<QPointF, bool>> probes;  // world points, and whether inked
};

std::vector<TMarkCase> MarkCases() {
  std::vector<TMarkCase> cases;
  {
    TGraphScene scene = Bare({-4, 4, -2, 2}, {Curve("sin(x)", kRowPalette[0])});
    // At x = 1.57 the sine is close to 1, so 0.5 is inside and -0.5 is not. The last two probes
    // lie between the curve and the axis but beyond the ends 0 and 3.14159, so they catch an area
    // that ignores its limits.
    scene.Areas.push_back({0, std::nullopt, 0, 3.14159, ""});
    cases.push_back({"area under a curve",
                     scene,
                     {{{1.57, 0.5}, true},
                      {{1.57, -0.5}, false},
                      {{-1.57, -0.5}, false},
                      {{3.5, -0.1}, false}}});
  }
  {
    TGraphScene scene =
        Bare({-4, 4, -2, 2}, {Curve("1", kRowPalette[0]), Curve("0-1", kRowPalette[1])});
    // Row 0 bounds the area above and row 1 below, for x from -1 to 1. The white probes are one
    // above the upper line and one beside the right end.
    scene.Areas.push_back({0, 1, -1, 1, ""});
    cases.push_back({"area between two curves",
                     scene,
                     {{{0, 0}, true}, {{0.9, -0.9}, true}, {{0, 1.5}, false}, {{2, 0}, false}}});
  }
  {
    TGraphScene scene = Bare({-4, 4, -4, 4}, {Curve("x*x/4", kRowPalette[0])});
    // At x = 2 the tangent of x²/4 has the slope 1: y = x - 1, from 0.5 to
    // 3.5.
    scene.Tangents.push_back({0, 2, 1, 1, 1.5});
    cases.push_back({"tangent",
                     scene,
                     {{{3, 2}, true}, {{1, 0}, true}, {{-1, -2}, false}, {{3.9, 2.9}, false}}});
  }
  {
    TGraphRow points;
    points.Kind = TGraphRow::TKind::Points;
    // The third point is far outside the view and has no probe; it checks that such a point does
    // not disturb the others.
    points.Points = {{1, 2, ""}, {-3, -1, "B"}, {50, 50, "far"}};
    points.Color = kRowPalette[1];
    cases.push_back({"points",
                     Bare({-4, 4, -4, 4}, {points}),
                     {{{1, 2}, true}, {{-3, -1}, true}, {{2, 2}, false}}});
  }
  return cases;
}

TEST(GraphPicture, AreasTangentsAndPointsStandWhereTheirValuesPutThem) {
  for (const TMarkCase& c : MarkCases()) {
    const QImage image = Paint(c.scene, 400, 400);
    // Rebuilt from the view and the size alone, which matches the painting because Bare leaves the
    // scale free. The y mapping is reversed, as rows count downwards.
    const TAxisMapping x(c.scene.View.XMin, c.scene.View.XMax, 400, false);
    const TAxisMapping y(c.scene.View.YMin, c.scene.View.YMax, 400, true);
    for (const auto& [at, inked] : c.probes) {
      const QRgb pixel =
          image.pixel(static_cast<int>(x.ToDevice(at.x())), static_cast<int>(y.ToDevice(at.y())));
      EXPECT_EQ((pixel & 0xFFFFFFu) != 0xFFFFFFu, inked)
          << c.name << " at " << at.x() << ", " << at.y();
    }
  }
}

// ---- lines

// The share of black of each pixel of a column, summed: how wide a line
// across it is.
double Coverage(const QImage& image, int column) {
  double sum = 0;
  for (int r = 0; r < image.height(); ++r) sum += (255 - qRed(image.pixel(column, r))) / 255.0;
  return sum;
}

TEST(GraphPicture, ALineIsAsWideAsItsRowAtThePictureRatio) {
  for (const double ratio : {1.0, 2.0}) {
    for (const double width : {1.0, 2.0, 3.5, 5.0}) {
      TGraphRow row = Curve("0.3", 0);
      row.Width = width;
      // The image grows with the ratio, so the layout stays 200 by 200 and only the device pixels
      // under the line increase.
      const QImage image = Paint(Bare({-4, 4, -4, 4}, {row}), static_cast<int>(200 * ratio),
                                 static_cast<int>(200 * ratio), ratio);
      EXPECT_NEAR(Coverage(image, image.width() / 2), width * ratio, 0.05)
          << width << " at " << ratio;
    }
  }
}

TEST(GraphPicture, DashesAndDotsRepeatAlongTheLine) {
  struct TCase {
    TLineStyle style;
    double period;  // in widths
  };
  // A period is one stroke and its gap, in line widths. At width 2 that makes 14 pixels for dashes
  // and 5 for dots; 0 marks the solid line, which has none.
  for (const TCase& c : {TCase{TLineStyle::Solid, 0}, TCase{TLineStyle::Dashed, 7},
                         TCase{TLineStyle::Dotted, 2.5}}) {
    TGraphRow row = Curve("0", 0);
    row.Width = 2;
    row.Style = c.style;
    const QImage image = Paint(Bare({-5, 5, -1, 1}, {row}), 700, 100);
    // Along the line's middle row: runs of ink and of paper.
    int runs = 0;
    // Starts as paper, so ink already present at the first column counts as a run.
    bool was = false;
    // Leaves 20 pixels out at each end, where the line's ends could add or cut a stroke; 660
    // columns remain.
    for (int col = 20; col < 680; ++col) {
      const bool ink = qRed(image.pixel(col, 50)) < 128;
      if (ink && !was) ++runs;
      was = ink;
    }
    // Gives about 47 dashes or 132 dots. The tolerance allows for strokes cut off at either end of
    // the stretch.
    const double expected = c.period == 0 ? 1 : 660 / (c.period * 2);
    EXPECT_NEAR(runs, expected, 1.5) << static_cast<int>(c.style);
  }
}

// ---- what a live edit samples

TEST(GraphCache, ALiveEditSamplesItsRowAndPaintsWhatAFreshPictureWould) {
  TGraphScene scene;
  scene.View = {-4, 4, -4, 4};
  for (const char* expression : {"sin(x)", "x*x/3", "sqrt(x)", "1/x", "cos(3*x)+k"}) {
    std::vector<TColor> used;
    // Each new row's colour depends on those already in the scene, so the list is gathered again
    // every time.
    for (const TGraphRow& row : scene.Rows) used.push_back(row.Color);
    scene.Rows.push_back(Curve(expression, NextRowColor(used)));
  }
  TGraphCache cache;
  Paint(scene, 300, 300, 1, nullptr, &cache);
  EXPECT_EQ(cache.Sampled(), 5u);
  EXPECT_EQ(cache.Size(), 5u);

  struct TEdit {
    const char* what;
    // A plain function pointer, so the lambdas in the table may not capture anything.
    void (*edit)(TGraphScene&);
    std::size_t sampled;
  };
  // The edits pile up on one scene and one cache, so each count is relative to the picture before
  // it. Moving or removing an entry changes what the later ones start from.
  const TEdit edits[] = {
      {"nothing", [](TGraphScene&) {}, 0},
      {"one row's text", [](TGraphScene& s) { s.Rows[2].Curve.Expression = "sqrt(x)+1"; }, 1},
      {"one row's colour and width",
       [](TGraphScene& s) {
         s.Rows[1].Color = kRowPalette[5];
         s.Rows[1].Width = 4;
       },
       0},
      {"the grid and legend",
       [](TGraphScene& s) {
         s.Options.Grid = false;
         s.Options.Legend = TLegendPlace::BottomLeft;
       },
       0},
      {"a parameter no row reads", [](TGraphScene& s) { s.Parameters[6] = "2"; }, 0},
      {"a parameter one row reads", [](TGraphScene& s) { s.Parameters[0] = "0.5"; }, 1},
      {"the view", [](TGraphScene& s) { s.View.XMax = 5; }, 5},
  };
  for (const TEdit& e : edits) {
    e.edit(scene);
    const QImage cached = Paint(scene, 300, 300, 1, nullptr, &cache);
    // The count is that of the latest picture, not a running total: it was 5 after the first and
    // must be 0 when nothing changed.
    EXPECT_EQ(cache.Sampled(), e.sampled) << e.what;
    // The old samples of an edited row must be replaced, not kept beside the new ones, or a long
    // edit would make the cache grow.
    EXPECT_EQ(cache.Size(), scene.Rows.size()) << e.what;
    // The fresh picture uses no cache, so samples wrongly reused would show as a difference in
    // some pixel.
    EXPECT_EQ(cached, Paint(scene, 300, 300)) << e.what;
  }
}

TEST(GraphCache, AStoppedPictureKeepsNothingOfTheRowItStoppedIn) {
  class TStopping final : public TSamplingWatch {
   public:
    void Poll() override {
      // In the second row: the first takes 801 samples.
      if (++polls == 1000) throw DrawInterrupted();
    }
    int polls = 0;
  };
  TGraphScene scene = Bare({-4, 4, -4, 4}, {Curve("sin(x)"), Curve("cos(x)"), Curve("x")});
  QImage image(400, 400, QImage::Format_RGB32);
  TGraphCache cache;
  TStopping watch;
  const TGraphDrawn drawn = PaintGraph(image, scene, watch, &cache);
  EXPECT_FALSE(drawn.Completed);
  EXPECT_EQ(cache.Size(), 1u);  // the first row, finished before the stop
  TSamplingWatch plain;
  EXPECT_TRUE(PaintGraph(image, scene, plain, &cache).Completed);
  // The first row comes from the cache and the other two are sampled, including the one that was
  // cut short.
  EXPECT_EQ(cache.Sampled(), 2u);
}

// ---- painted by the painter

TEST(GraphPicture, ThePainterPaintsTheSameCurvesAsTheImage) {
  TGraphScene scene = Bare({-4, 4, -4, 4}, {Curve("sin(x)*2", 0), Curve("x*x/4-2", 0)});
  scene.Rows[1].Style = TLineStyle::Dashed;
  const QImage direct = Paint(scene, 300, 300);
  QImage painted(300, 300, QImage::Format_RGB32);
  {
    QPainter painter(&painted);
    TSamplingWatch watch;
    PaintGraph(painter, {300, 300, 1}, scene, watch);
  }
  // Every pixel that one inks at least half lies within a pixel of one the
  // other inks at least a little.
  const auto near = [](const QImage& a, const QImage& b) {
    int far = 0;
    // The outermost rows and columns are skipped so that all the neighbours looked at exist.
    for (int r = 1; r + 1 < a.height(); ++r) {
      for (int c = 1; c + 1 < a.width(); ++c) {
        if (qRed(a.pixel(c, r)) > 127) continue;
        bool found = false;
        for (int dr = -1; dr <= 1 && !found; ++dr) {
          for (int dc = -1; dc <= 1 && !found; ++dc) found = qRed(b.pixel(c + dc, r + dr)) < 230;
        }
        if (!found) ++far;
      }
    }
    return far;
  };
  // Both directions are needed: one alone would pass if the other image held extra lines.
  EXPECT_EQ(near(direct, painted), 0);
  EXPECT_EQ(near(painted, direct), 0);
}

TEST(GraphPicture, AnSvgKeepsTheCurvesAsLinesAndTheTextsAsTexts) {
  TGraphScene scene;
  scene.View = {-4, 4, -3, 3};
  TGraphRow row = Curve("sin(x)", kRowPalette[0]);
  row.Name = "wave";
  scene.Rows = {row};
  QByteArray bytes;
  {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(400, 300));
    svg.setViewBox(QRect(0, 0, 400, 300));
    QPainter painter(&svg);
    TSamplingWatch watch;
    EXPECT_TRUE(PaintGraph(painter, {400, 300, 1}, scene, watch).Completed);
  }
  const QString text = QString::fromUtf8(bytes);
  // A polyline element shows that the curve stayed a vector line and was not turned into an
  // embedded image.
  EXPECT_TRUE(text.contains("<polyline")) << "the curve as a line";
  EXPECT_TRUE(text.contains(">wave<")) << "the legend's name as text";
  // The picture writes negative numbers with the true minus sign, U+2212, so a search for an
  // ordinary hyphen would miss them.
  EXPECT_TRUE(text.contains(QString::fromUtf8(">\u22122<"))) << "a number as text";
}

TEST(GraphPicture, AnEmptyImageIsLeftAlone) {
  QImage image;
  TSamplingWatch watch;
  // A null image has nothing to paint on. The call must return and report the picture as not
  // completed, without allocating an image of its own.
  const TGraphDrawn drawn = PaintGraph(image, Bare({-1, 1, -1, 1}, {Curve("x")}), watch);
  EXPECT_FALSE(drawn.Completed);
  EXPECT_TRUE(image.isNull());
}

}  // namespace
