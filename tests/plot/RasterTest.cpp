// Raster lines and the curve polyline, written straight into the plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "Draw2D.h"
#include "PlotFixture.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr TColor kInk = RGBColor(10, 20, 30);  // distinct bytes show their order

// Pixels of a horizontal, vertical or diagonal run from a to b, both ends
// included.
Pixels StraightRun(std::pair<int, int> a, std::pair<int, int> b) {
  Pixels run;
  const int dc = (b.first > a.first) - (b.first < a.first);
  const int dr = (b.second > a.second) - (b.second < a.second);
  for (std::pair<int, int> p = a;; p = {p.first + dc, p.second + dr}) {
    run.insert(p);
    if (p == b) break;
  }
  return run;
}

// The line as the midpoint rule defines it, without the straight runs and
// with the bounds test: what PutLine must match pixel for pixel.
Pixels ReferenceLine(TPixel from, TPixel to, int width, int height) {
  const auto inside = [&](TPixel p) { return p.X >= 0 && p.X < width && p.Y >= 0 && p.Y < height; };
  Pixels line;
  if (!inside(from) || !inside(to)) return line;
  if (to.X < from.X) std::swap(from, to);
  const int dx = to.X - from.X, dy = to.Y - from.Y;
  const bool xMajor = dx >= std::abs(dy);
  const int major = xMajor ? dx : std::abs(dy), minor = xMajor ? std::abs(dy) : dx;
  int x = from.X, y = from.Y, e = 2 * minor - major;
  line.insert({x, y});
  for (int i = 0; i < major; ++i) {
    if (xMajor) {
      ++x;
    } else {
      y += dy > 0 ? 1 : -1;
    }
    if (e > 0) {
      if (xMajor) {
        y += dy > 0 ? 1 : -1;
      } else {
        ++x;
      }
      e += 2 * (minor - major);
    } else {
      e += 2 * minor;
    }
    line.insert({x, y});
  }
  return line;
}

class RasterTest : public PlotFixture {
 protected:
  void ExpectInked(const Pixels& expected, const char* what) {
    EXPECT_EQ(Inked(), expected) << what;
    for (const auto& [c, r] : expected)
      EXPECT_EQ(At(c, r), kInk) << what << " at " << c << "," << r;
  }
  void Line(TPixel from, TPixel to) { plot->PutLine(from, to, 10, 20, 30); }
};

// The plane shows which pixels a line set, not in which order; the order
// below is the tracing order, left end first. Drawing each line both ways
// shows that the tracing starts from the left end (tracing from the right
// would break the ties the other way).
TEST_F(RasterTest, LinesAndTiesBothWays) {
  struct Case {
    TPixel from, to;
    std::vector<std::pair<int, int>> pixels;
  };
  const Case cases[] = {
      {{0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
      {{0, 0}, {2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
      {{0, 5}, {5, 3}, {{0, 5}, {1, 5}, {2, 4}, {3, 4}, {4, 3}, {5, 3}}},
      {{0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},  // ties keep the row
      {{0, 1}, {2, 0}, {{0, 1}, {1, 1}, {2, 0}}},
      {{0, 4}, {2, 0}, {{0, 4}, {0, 3}, {1, 2}, {1, 1}, {2, 0}}},  // ties keep the column
      {{3, 0}, {0, 3}, {{0, 3}, {1, 2}, {2, 1}, {3, 0}}},
      {{2, 5}, {2, 1}, {{2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}}},
      {{7, 7}, {7, 7}, {{7, 7}}},
  };
  for (const Case& c : cases) {
    const Pixels expected(c.pixels.begin(), c.pixels.end());
    plot->FillPlane(255, 255, 255);
    Line(c.from, c.to);
    ExpectInked(expected, "forward");
    plot->FillPlane(255, 255, 255);
    Line(c.to, c.from);
    ExpectInked(expected, "reversed");
  }
}

TEST_F(RasterTest, MainDiagonalOfThePlane) {
  Line({0, 0}, {499, 499});
  Pixels diagonal;
  for (int i = 0; i < 500; ++i) diagonal.insert({i, i});
  ExpectInked(diagonal, "diagonal");
}

TEST_F(RasterTest, AnEndOffThePlaneDrawsNothing) {
  const std::pair<TPixel, TPixel> lines[] = {
      {{0, 0}, {500, 0}},     {{10, -1}, {20, 20}},    {{499, 499}, {499, 500}},
      {{-1, 250}, {10, 250}}, {{250, 250}, {250, -1}},
  };
  for (const auto& [from, to] : lines) Line(from, to);
  EXPECT_TRUE(Inked().empty());
}

// Every line between two positions of a small plane, ends just off it
// included, against the midpoint rule: the straight runs, the two tracing
// directions and the bounds test must all agree with it.
TEST_F(RasterTest, EveryLineOfASmallPlaneFollowsTheMidpointRule) {
  constexpr int kSize = 8;
  plot->SetPlaneSize(kSize, kSize);
  TBitmap& bitmap = plot->Picture->Bitmap();
  const auto whiten = [&] {
    for (int r = 0; r < kSize; ++r) std::fill_n(bitmap.ScanLine(r), 3 * kSize, 0xFF);
  };
  const auto inked = [&] {
    Pixels set;
    for (int r = 0; r < kSize; ++r)
      for (int c = 0; c < kSize; ++c)
        if (At(c, r) != 0xFFFFFFu) set.insert({c, r});
    return set;
  };
  for (int x0 = -1; x0 <= kSize; ++x0)
    for (int y0 = -1; y0 <= kSize; ++y0)
      for (int x1 = -1; x1 <= kSize; ++x1)
        for (int y1 = -1; y1 <= kSize; ++y1) {
          whiten();
          Line({x0, y0}, {x1, y1});
          ASSERT_EQ(inked(), ReferenceLine({x0, y0}, {x1, y1}, kSize, kSize))
              << "(" << x0 << "," << y0 << ") to (" << x1 << "," << y1 << ")";
        }
}

// Polylines on a window that maps world coordinates to the same pixel
// numbers (y mirrored), so that points read as pixels.
TEST_F(RasterTest, PolylineJoinsThePointsOnThePlane) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    std::uint16_t count;
    std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> runs;
  };
  const std::vector<std::pair<double, double>> path = {{10, 10}, {100, 10}, {100, 200}, {150, 250}};
  const Case cases[] = {
      {"count 4",
       path,
       4,
       {{{10, 10}, {100, 10}}, {{100, 10}, {100, 200}}, {{100, 200}, {150, 250}}}},
      {"count 2", path, 2, {{{10, 10}, {100, 10}}}},
      {"count 1", path, 1, {}},
      {"count 0", path, 0, {}},
      {"a point off the plane takes both its segments",
       {{10, 10}, {100, 10}, {500, 10}, {200, 100}, {200, 300}},
       5,
       {{{10, 10}, {100, 10}}, {{200, 100}, {200, 300}}}},
      {"a last point at the right edge takes the last segment",
       {{10, 10}, {100, 10}, {100, 100}, {500, 100}},
       4,
       {{{10, 10}, {100, 10}}, {{100, 10}, {100, 100}}}},
  };
  plot->SetWindow(0, 500, 500, 0);
  for (const Case& c : cases) {
    plot->FillPlane(255, 255, 255);
    TPointTable table{};
    for (std::size_t i = 0; i < c.points.size(); ++i)
      table[i] = {c.points[i].first, c.points[i].second, 0};
    const TPointTable before = table;
    plot->DrawPolyline(table, c.count, 10, 20, 30);
    Pixels expected;
    for (const auto& [a, b] : c.runs) expected.merge(StraightRun(a, b));
    ExpectInked(expected, c.what);
    EXPECT_EQ(std::memcmp(&before, &table, sizeof table), 0) << c.what;
  }
}

TEST_F(RasterTest, PolylineStopsAtAPointBeyondTheIntegerRange) {
  plot->SetWindow(0, 500, 500, 0);
  TPointTable table{};
  table[0] = {10, 10, 0};
  table[1] = {100, 10, 0};
  table[2] = {100, 1e300, 0};
  table[3] = {200, 200, 0};
  try {
    plot->DrawPolyline(table, 4, 10, 20, 30);
    FAIL() << "no fault";
  } catch (const FloatingPointFault& fault) {
    EXPECT_EQ(fault.Kind(), TFaultKind::InvalidOperation);
  }
  ExpectInked(StraightRun({10, 10}, {100, 10}), "the segment before the fault");
}

}  // namespace
