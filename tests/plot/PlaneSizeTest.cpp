// Planes of other sizes than 500 x 500: the mapping, the axes and a curve
// follow the width and height, and on a plane shown at a pixel ratio above 1
// the axes' marks grow with it while lines stay one pixel wide.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "DrawData.h"
#include "PlotRecord.h"
#include "Sampler.h"

namespace {

constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kInk = RGBColor(0, 0, 200);

// A white bitmap plane shown at a pixel ratio of its own.
class RatioPlane final : public TPlotPlane {
 public:
  RatioPlane(int width, int height, double ratio) : ratio_(ratio) {
    bitmap_.SetWidth(width);
    bitmap_.SetHeight(height);
  }
  TBitmap& PlaneBitmap() override { return bitmap_; }
  TCanvas& PlaneCanvas() override { return canvas_; }
  int PlaneWidth() const override { return bitmap_.Width(); }
  int PlaneHeight() const override { return bitmap_.Height(); }
  void ShowPlane() override {}
  double PixelRatio() const override { return ratio_; }

 private:
  TBitmap bitmap_;
  TCanvas canvas_{bitmap_, nullptr};
  double ratio_;
};

TColor At(TPlotPlane& plane, int column, int row) {
  return PixelColor(plane.PlaneBitmap().ScanLine(row) + 3 * column);
}

// The pixel a world position falls on, worked out here as the plane's
// edges say: the range's ends are the plane's edges 0 and size, and a
// position halfway between two pixels goes to the even one.
int Pixel(long double fromEdge, long double range, int size) {
  return static_cast<int>(std::nearbyint(fromEdge / range * size));
}

TSampling Sample(TPlotRecord& plot, const std::string& expression, const std::string& segments,
                 bool axes) {
  const TDrawSettings settings{expression, "-4", "4", "-8", "8", segments, axes, kInk};
  std::int32_t done = 0;
  TSamplingWatch watch;
  return SampleCurve(plot, settings, -1, done, watch);
}

struct TSizeCase {
  int width, height;
};

class PlaneSize : public testing::TestWithParam<TSizeCase> {};

// With the default ranges (x -4 .. 4, y -8 .. 8) the origin sits at the
// plane's centre, the left and top edges are columns and rows 0, and the
// right and bottom edges the width and the height.
TEST_P(PlaneSize, TheMappingSpansThePlane) {
  const auto [width, height] = GetParam();
  RatioPlane plane(width, height, 1);
  TPlotRecord plot(plane);
  plot.SetWindow(-4, 4, -8, 8);
  EXPECT_EQ(plot.ScaleX, width / 8.0);
  EXPECT_EQ(plot.ScaleY, height / 16.0);
  EXPECT_EQ(plot.OffsetX, width / 2.0);
  EXPECT_EQ(plot.OffsetY, height / 2.0);
  for (const double x : {-4.0, -3.0, -0.5, 0.0, 1.0, 2.5, 4.0}) {
    EXPECT_EQ(plot.PixelX(x), Pixel(x + 4.0L, 8, width)) << "x = " << x;
  }
  for (const double y : {-8.0, -1.0, 0.0, 2.0, 7.5, 8.0}) {
    EXPECT_EQ(plot.PixelY(y), Pixel(8.0L - y, 16, height)) << "y = " << y;
  }
}

// The axes cross at the origin's pixel and run across the plane, one row and
// one column: the x axis from the left edge, the y axis from the bottom up to
// the top edge, which as the end of a canvas line is not drawn.
TEST_P(PlaneSize, TheAxesCrossAtTheOrigin) {
  const auto [width, height] = GetParam();
  RatioPlane plane(width, height, 1);
  TPlotRecord plot(plane);
  plot.FillPlane(255, 255, 255);
  const TSampling drawn = Sample(plot, "100", "8", true);  // a curve far off the plane
  ASSERT_EQ(drawn.End, TSamplingEnd::Range) << drawn.Text;
  const int row = Pixel(8, 16, height);
  const int column = Pixel(4, 8, width);
  for (int c = 0; c < width; ++c) ASSERT_EQ(At(plane, c, row), kRed) << "column " << c;
  for (int r = 1; r < height; ++r) ASSERT_EQ(At(plane, column, r), kRed) << "row " << r;
  EXPECT_NE(At(plane, column, 0), kRed);
  EXPECT_NE(At(plane, column - 1, 1), kRed);
  EXPECT_NE(At(plane, column + 1, height - 1), kRed);
}

// y = 2 sampled at x = -4, -3, ..., 4: one row from the left edge to the
// pixel of x = 3 (the segment to x = 4 ends on the right edge, off the
// plane, and is left out), nothing else.
TEST_P(PlaneSize, ALevelCurveIsOneRow) {
  const auto [width, height] = GetParam();
  RatioPlane plane(width, height, 1);
  TPlotRecord plot(plane);
  plot.FillPlane(255, 255, 255);
  ASSERT_EQ(Sample(plot, "2", "8", false).End, TSamplingEnd::Range);
  const int row = Pixel(6, 16, height);
  const int last = Pixel(7, 8, width);
  std::set<std::pair<int, int>> expected, inked;
  for (int c = 0; c <= last; ++c) expected.insert({c, row});
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (At(plane, c, r) != 0xFFFFFFu) inked.insert({c, r});
  EXPECT_EQ(inked, expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, PlaneSize,
                         testing::Values(TSizeCase{500, 500}, TSizeCase{1000, 1000},
                                         TSizeCase{731, 357}, TSizeCase{50, 50}, TSizeCase{51, 53},
                                         TSizeCase{2000, 1000}, TSizeCase{8192, 50},
                                         TSizeCase{50, 8192}),
                         [](const testing::TestParamInfo<TSizeCase>& param) {
                           return std::to_string(param.param.width) + "x" +
                                  std::to_string(param.param.height);
                         });

// The standard plane maps as it always did.
TEST(PlaneSizeStandard, TheDefaultWindowOn500By500) {
  RatioPlane plane(kStandardPlaneSide, kStandardPlaneSide, 1);
  TPlotRecord plot(plane);
  plot.SetWindow(-4, 4, -8, 8);
  EXPECT_EQ(plot.ScaleX, 62.5);
  EXPECT_EQ(plot.ScaleY, 31.25);
  EXPECT_EQ(plot.OffsetX, 250);
  EXPECT_EQ(plot.OffsetY, 250);
}

TEST(PlaneSizeLimits, FromFiftyToEightThousandOneHundredNinetyTwo) {
  EXPECT_TRUE(PlaneSizeAllowed(50, 50));
  EXPECT_TRUE(PlaneSizeAllowed(8192, 8192));
  EXPECT_TRUE(PlaneSizeAllowed(50, 8192));
  EXPECT_FALSE(PlaneSizeAllowed(49, 500));
  EXPECT_FALSE(PlaneSizeAllowed(500, 49));
  EXPECT_FALSE(PlaneSizeAllowed(8193, 500));
  EXPECT_FALSE(PlaneSizeAllowed(500, 8193));
  EXPECT_FALSE(PlaneSizeAllowed(0, 0));
}

// At a ratio of 2 a tick mark of the x axis reaches 6 pixels above and
// below the axis instead of 3 (the end excluded, as every canvas line), the
// label stands twice as far off, and the axis line itself stays one row.
TEST(PlaneSizeRatio, TickMarksAndLabelsGrowWithTheRatio) {
  for (const int ratio : {1, 2, 3}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    const int side = 500 * ratio;
    RatioPlane plane(side, side, ratio);
    TPlotRecord plot(plane);
    plot.FillPlane(255, 255, 255);
    ASSERT_EQ(Sample(plot, "100", "8", true).End, TSamplingEnd::Range);
    const int axis = side / 2;
    const int tick = plot.PixelX(AxisTicks(-4, 4).Spacing);  // the tick labelled 1
    for (int r = axis - 3 * ratio; r < axis + 3 * ratio; ++r) {
      EXPECT_EQ(At(plane, tick, r), kRed) << "row " << r;
    }
    EXPECT_NE(At(plane, tick, axis - 3 * ratio - 1), kRed);
    EXPECT_NE(At(plane, tick, axis + 3 * ratio), kRed);
    EXPECT_NE(At(plane, tick + 1, axis - 1), kRed) << "the axis line is one row";
    EXPECT_NE(At(plane, tick + 1, axis + 1), kRed) << "the axis line is one row";
    // The label "1" starts 3 * ratio pixels right of its tick and 5 * ratio
    // below the axis: nothing of it lies nearer.
    int firstLabelRow = side;
    for (int r = axis + 1; r < axis + 40 * ratio; ++r)
      for (int c = tick + 1; c < tick + 20 * ratio; ++c)
        if (At(plane, c, r) == kRed) firstLabelRow = std::min(firstLabelRow, r);
    EXPECT_GE(firstLabelRow, axis + 5 * ratio);
    EXPECT_LT(firstLabelRow, axis + 40 * ratio) << "the label is drawn";
  }
}

}  // namespace
