// The axes: tick spacing and indexes, and what the axes draw on the plane.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Draw2D.h"
#include "PlotFixture.h"

namespace {

using Pixels = std::set<std::pair<int, int>>;
constexpr TColor kRed = RGBColor(255, 0, 0);
constexpr TColor kWhite = 0xFFFFFFu;

// The ticks by the stepping that defines them: the spacing shrinks by 0.1 at
// a time, the first index walks out from 1 or -1, and the tick loop walks to
// the end. Takes |from| / s passes, so only for moderate windows.
TAxisTicks SteppedTicks(double from, double to) {
  const Extended range = Extended{to} - from;
  double s = 1e30;
  std::int32_t e = 30;
  while (range / s < 3) {
    s = static_cast<double>(s * 0.1L);
    --e;
  }
  const auto at = [s](std::int64_t k) { return static_cast<Extended>(k) * s; };
  std::int64_t k = 0;
  if (from >= 0) {
    for (k = 1; at(k + 1) <= from; ++k) {
    }
  } else {
    for (k = -1; at(k - 1) >= from; --k) {
    }
  }
  const std::int64_t first = k;
  std::int64_t last = k;
  do {
    last = k;
    ++k;
  } while (!(at(k + 1) > to));
  return {s, e, static_cast<std::int32_t>(first), static_cast<std::int32_t>(last)};
}

std::string Describe(double from, double to) {
  char text[80];
  std::snprintf(text, sizeof text, "%.17g .. %.17g", from, to);
  return text;
}

TEST(AxisTicks, MatchTheSteppingForManyWindows) {
  // Ends at, just beside and between the tick positions, over spacings from
  // 10^-20 to the cap at 10^30, ranges from one to about forty spacings.
  std::vector<double> spacings;
  for (double s = 1e30; spacings.size() < 51; s = static_cast<double>(s * 0.1L))
    spacings.push_back(s);
  std::mt19937_64 random(20240611);
  const auto pick = [&](int lo, int hi) {
    return std::uniform_int_distribution<int>(lo, hi)(random);
  };
  const auto nudged = [&](Extended position, double unit) {
    const double at = static_cast<double>(position);
    switch (pick(0, 3)) {
      case 0:
        return at;
      case 1:
        return std::nextafter(at, HUGE_VAL);
      case 2:
        return std::nextafter(at, -HUGE_VAL);
      default:
        return static_cast<double>(position + unit * (pick(1, 999) / 1000.0L));
    }
  };
  int checked = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const double unit = spacings[static_cast<std::size_t>(pick(0, 50))];
    const int n = pick(-60, 60);
    const double from = nudged(static_cast<Extended>(n) * unit, unit);
    const double to = nudged(static_cast<Extended>(n + pick(1, 40)) * unit, unit);
    if (!(to > from)) continue;
    const TAxisTicks want = SteppedTicks(from, to);
    const TAxisTicks got = AxisTicks(from, to);
    ASSERT_TRUE(got.Spacing == want.Spacing && got.Exponent == want.Exponent &&
                got.First == want.First && got.Last == want.Last)
        << Describe(from, to) << ": got " << got.First << ".." << got.Last << " e " << got.Exponent
        << ", stepping gives " << want.First << ".." << want.Last << " e " << want.Exponent;
    ++checked;
  }
  EXPECT_GT(checked, 10000);
}

TEST(AxisTicks, ListedRanges) {
  struct Case {
    double from, to;
    double spacing;
    std::int32_t exponent, first, last;
  };
  const Case cases[] = {
      {-4, 4, 1.0000000000000004, 0, -3, 2},  // no tick at -4, none at 3
      {0, 30, 1.0000000000000004, 0, 1, 28},  // 30 / 10.000000000000004 is below 3
      {-100, 100, 10.000000000000004, 1, -9, 8}, {-1, 1, 0.10000000000000005, -1, -9, 8},
      {0, 10, 1.0000000000000004, 0, 1, 8},      // no tick at the origin
      {2.5, 10, 1.0000000000000004, 0, 2, 8},    // the first tick left of the window
      {-0.5, 10, 1.0000000000000004, 0, -1, 8},  // never a tick at 0
  };
  for (const Case& c : cases) {
    const TAxisTicks got = AxisTicks(c.from, c.to);
    EXPECT_EQ(got.Spacing, c.spacing) << Describe(c.from, c.to);
    EXPECT_EQ(got.Exponent, c.exponent) << Describe(c.from, c.to);
    EXPECT_EQ(got.First, c.first) << Describe(c.from, c.to);
    EXPECT_EQ(got.Last, c.last) << Describe(c.from, c.to);
  }
}

// Windows too far out for the stepping: the result must still satisfy what
// the stepping defines, or fault when an index leaves the 32-bit range.
TEST(AxisTicks, FarAndHugeWindows) {
  struct Case {
    double from, to;
    std::optional<TFaultKind> fault;
  };
  const Case cases[] = {
      {1e15, 1e15 + 10, TFaultKind::InvalidOperation},
      {-1e15 - 10, -1e15, TFaultKind::InvalidOperation},
      {0, 1e300, TFaultKind::InvalidOperation},
      {-1e40, 1e40, TFaultKind::InvalidOperation},
      {-1e39, 1e39, std::nullopt},  // two billion ticks at the 10^30 cap
      {2147483600, 2147483610, std::nullopt},
      {2147483640, 2147483650, TFaultKind::InvalidOperation},  // last tick 2^31
      {-2147483650.0, -2147483640.0, TFaultKind::InvalidOperation},
      {-2147483640.0, -2147483630.0, std::nullopt},
      {-1.7e308, 1.7e308, TFaultKind::InvalidOperation},
  };
  for (const Case& c : cases) {
    const std::int64_t before = AxisTickEvaluations();
    std::optional<TFaultKind> fault;
    std::optional<TAxisTicks> ticks;
    try {
      ticks = AxisTicks(c.from, c.to);
    } catch (const FloatingPointFault& f) {
      fault = f.Kind();
    }
    // Computed, not walked: a walk would take up to 2^31 steps here.
    EXPECT_LE(AxisTickEvaluations() - before, 16) << Describe(c.from, c.to);
    EXPECT_EQ(fault, c.fault) << Describe(c.from, c.to);
    if (!ticks) continue;
    const TAxisTicks got = *ticks;
    const auto at = [&](std::int64_t k) { return static_cast<Extended>(k) * got.Spacing; };
    if (c.from >= 0) {
      EXPECT_TRUE(got.First == 1 || at(got.First) <= c.from) << Describe(c.from, c.to);
      EXPECT_GT(at(std::int64_t{got.First} + 1), c.from) << Describe(c.from, c.to);
    } else {
      EXPECT_TRUE(got.First == -1 || at(got.First) >= c.from) << Describe(c.from, c.to);
      EXPECT_LT(at(std::int64_t{got.First} - 1), c.from) << Describe(c.from, c.to);
    }
    EXPECT_TRUE(got.Last == got.First || at(std::int64_t{got.Last} + 1) <= c.to)
        << Describe(c.from, c.to);
    EXPECT_GT(at(std::int64_t{got.Last} + 2), c.to) << Describe(c.from, c.to);
  }
}

TEST(AxisTicks, ReversedAndEqualRangesFault) {
  const std::pair<std::pair<double, double>, TFaultKind> cases[] = {
      {{4, -4}, TFaultKind::ZeroDivide},
      {{1e-300, -1e-300}, TFaultKind::ZeroDivide},
      {{1, 1}, TFaultKind::InvalidOperation},
      {{0, 0}, TFaultKind::InvalidOperation},
  };
  for (const auto& [range, kind] : cases) {
    try {
      AxisTicks(range.first, range.second);
      ADD_FAILURE() << "no fault for " << Describe(range.first, range.second);
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.Kind(), kind) << Describe(range.first, range.second);
    }
  }
}

// ---------------------------------------------------------------- drawing

struct Label {
  int x, y;
  std::string text;
};

class AxesTest : public PlotFixture {
 protected:
  AxesTest() : canvas(plot->Picture->Canvas()) {
    // As a Draw prepares the canvas; a label drawn opaquely would show the
    // brush colour.
    canvas.Pen.Width = 1;
    canvas.Font.Height = 10;
    canvas.Font.Color = plot->Color();
    canvas.Brush.Color = RGBColor(0, 255, 0);
  }

  // The plane must hold the strokes (axis line and marks, exact to the
  // pixel) and, for each label, some ink in the small box that starts at
  // its anchor; nothing else may be inked, and all ink is red.
  void ExpectAxis(const Pixels& strokes, const std::vector<Label>& labels) {
    const QFontMetrics metrics(canvas.QtFont());
    std::vector<QRect> boxes;
    for (const Label& label : labels)
      boxes.emplace_back(label.x, label.y,
                         metrics.horizontalAdvance(QString::fromStdString(label.text)) + 1,
                         metrics.height());
    const QRect plane(0, 0, 500, 500);
    const Pixels inked = Inked();
    for (const auto& [c, r] : strokes) {
      if (plane.contains(c, r)) {
        EXPECT_EQ(At(c, r), kRed) << "stroke at " << c << "," << r;
      }
    }
    std::vector<int> inkInBox(boxes.size(), 0);
    int stray = 0;
    for (const auto& [c, r] : inked) {
      EXPECT_EQ(At(c, r), kRed) << c << "," << r;
      if (strokes.count({c, r}) != 0) continue;
      bool boxed = false;
      for (std::size_t i = 0; i < boxes.size(); ++i)
        if (boxes[i].contains(c, r)) {
          ++inkInBox[i];
          boxed = true;
        }
      if (!boxed && ++stray <= 10) ADD_FAILURE() << "stray ink at " << c << "," << r;
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].intersects(plane)) {
        EXPECT_GT(inkInBox[i], 0) << "no ink for \"" << labels[i].text << "\" at " << labels[i].x
                                  << "," << labels[i].y;
      }
    }
  }

  TCanvas& canvas;
};

Pixels Row(int row, int fromColumn, int toColumn) {
  Pixels pixels;
  for (int c = fromColumn; c <= toColumn; ++c) pixels.insert({c, row});
  return pixels;
}

Pixels Column(int column, int fromRow, int toRow) {
  Pixels pixels;
  for (int r = fromRow; r <= toRow; ++r) pixels.insert({column, r});
  return pixels;
}

TEST_F(AxesTest, DefaultWindowXAxis) {
  plot->SetWindow(-4, 4, -8, 8);
  plot->DrawAxisX(-4, 4, 0, 255, 0, 0);
  Pixels strokes = Row(250, 0, 499);
  std::vector<Label> labels;
  const int columns[] = {62, 125, 187, 250, 313, 375};  // ticks -3 .. 2
  for (int i = 0; i < 6; ++i) {
    strokes.merge(Column(columns[i], 247, 252));
    EXPECT_EQ(At(columns[i], 253), kWhite) << "the mark's end is excluded";
    labels.push_back({columns[i] + 3, 255, std::to_string(i - 3)});
  }
  labels.push_back({460, 255, "*10"});
  labels.push_back({480, 251, "0"});
  ExpectAxis(strokes, labels);
  EXPECT_EQ(canvas.BkMode(), TBkMode::Transparent);
}

TEST_F(AxesTest, DefaultWindowYAxis) {
  plot->SetWindow(-4, 4, -8, 8);
  plot->DrawAxisY(-8, 8, 0, 255, 0, 0);
  Pixels strokes = Column(250, 1, 499);  // from row 500 up to row 0, excluded
  std::vector<Label> labels;
  const int rows[] = {469, 438, 406, 375, 344, 313, 281, 250, 219, 187, 156, 125, 94, 62};
  for (int i = 0; i < 14; ++i) {  // ticks -7 .. 6
    strokes.merge(Row(rows[i], 247, 252));
    EXPECT_EQ(At(253, rows[i]), kWhite) << "the mark's end is excluded";
    labels.push_back({225, rows[i] - 15, std::to_string(i - 7)});
  }
  labels.push_back({255, 10, "*10"});
  labels.push_back({275, 3, "0"});
  ExpectAxis(strokes, labels);
}

// The marks of an axis lie exactly at the pixels of the ticks the stepping
// defines. One line of pixels beside the axis holds only marks: row 248
// above the x axis, column 252 right of the y axis (its labels end further
// left). The window is the axis's range, as a Draw sets it, or mirrored.
TEST_F(AxesTest, MarksStandAtTheSteppedTicks) {
  struct Case {
    bool vertical;
    double from, to;
    bool mirrored;
  };
  const Case cases[] = {
      {false, 0, 30, false},
      {false, -100, 100, false},
      {false, -1, 1, false},
      {false, 0, 10, false},
      {false, 2.5, 10, false},
      {true, -1, 1, false},
      {true, 2.5, 10, false},
      {false, -1e32, 1e32, false},
      // Several ticks to a pixel: each pixel still gets its mark.
      {false, -1e33, 1e33, false},
      {true, -1e33, 1e33, false},
      {false, -1e33, 1e33, true},
      {true, -1e33, 1e33, true},
      {true, -3e33, 1e32, false},
  };
  for (const Case& c : cases) {
    plot->FillPlane(255, 255, 255);
    const double lo = c.mirrored ? c.to : c.from, hi = c.mirrored ? c.from : c.to;
    if (c.vertical) {
      plot->SetWindow(-4, 4, lo, hi);
      plot->DrawAxisY(c.from, c.to, 0, 255, 0, 0);
    } else {
      plot->SetWindow(lo, hi, -8, 8);
      plot->DrawAxisX(c.from, c.to, 0, 255, 0, 0);
    }
    const TAxisTicks ticks = SteppedTicks(c.from, c.to);
    std::set<int> want, got;
    for (std::int64_t k = ticks.First; k <= ticks.Last; ++k) {
      const double at = static_cast<double>(static_cast<Extended>(k) * ticks.Spacing);
      const int p = c.vertical ? plot->PixelY(at) : plot->PixelX(at);
      if (p >= 0 && p < 500) want.insert(p);
    }
    for (int p = 0; p < 500; ++p)
      if ((c.vertical ? At(252, p) : At(p, 248)) != kWhite) got.insert(p);
    EXPECT_EQ(got, want) << (c.vertical ? "y " : "x ") << Describe(c.from, c.to)
                         << (c.mirrored ? " mirrored" : "");
  }
}

TEST_F(AxesTest, ReversedAndEqualRangesFaultAfterTheAxisLine) {
  struct Case {
    bool vertical;
    double from, to;
    TFaultKind fault;
    Pixels line;
  };
  const Case cases[] = {
      {false, 4, -4, TFaultKind::ZeroDivide, Row(250, 1, 499)},  // from 500 to 0, excluded
      {true, 8, -8, TFaultKind::ZeroDivide, Column(250, 0, 499)},
      {false, 1, 1, TFaultKind::InvalidOperation, {}},  // a line of no length
      {true, 2, 2, TFaultKind::InvalidOperation, {}},
  };
  plot->SetWindow(-4, 4, -8, 8);
  for (const Case& c : cases) {
    plot->FillPlane(255, 255, 255);
    canvas.Font.Color = kWhite;
    try {
      if (c.vertical) {
        plot->DrawAxisY(c.from, c.to, 0, 255, 0, 0);
      } else {
        plot->DrawAxisX(c.from, c.to, 0, 255, 0, 0);
      }
      ADD_FAILURE() << "no fault for " << Describe(c.from, c.to);
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.Kind(), c.fault) << Describe(c.from, c.to);
    }
    EXPECT_EQ(Inked(), c.line) << Describe(c.from, c.to);
    EXPECT_EQ(canvas.Font.Color, kRed) << "the colours are set before the spacing";
  }
}

// Also at the ends of the integer range, where a mark or a label offset from
// the axis would wrap around into the plane.
TEST_F(AxesTest, AxisOffThePlaneLeavesItWhite) {
  struct Case {
    bool vertical;
    double window[4];
  };
  const Case cases[] = {
      {false, {-4, 4, 1, 9}},                    // 0 below the y range: the x axis at row 562
      {true, {1, 9, -8, 8}},                     // 0 left of the x range: the y axis at column -62
      {false, {-4, 4, 2147483146, 2147483646}},  // the x axis at row 2^31 - 2
      {true, {2147483647, 2147484147, -8, 8}},   // the y axis at column -(2^31 - 1)
  };
  for (const Case& c : cases) {
    plot->SetWindow(c.window[0], c.window[1], c.window[2], c.window[3]);
    if (c.vertical) {
      plot->DrawAxisY(c.window[2], c.window[3], 0, 255, 0, 0);
    } else {
      plot->DrawAxisX(c.window[0], c.window[1], 0, 255, 0, 0);
    }
    EXPECT_TRUE(Inked().empty()) << (c.vertical ? "y " : "x ") << c.window[0] << " " << c.window[2];
  }
}

TEST_F(AxesTest, AxisJustAboveThePlaneShowsMarkEndsAndLabels) {
  plot->SetWindow(-4, 4, -502, -2);  // the x axis at row -2
  plot->DrawAxisX(-4, 4, 0, 255, 0, 0);
  Pixels strokes;
  std::vector<Label> labels;
  const int columns[] = {62, 125, 187, 250, 313, 375};
  for (int i = 0; i < 6; ++i) {
    strokes.insert({columns[i], 0});  // marks from row -5 to row 0
    labels.push_back({columns[i] + 3, 3, std::to_string(i - 3)});
  }
  labels.push_back({460, 3, "*10"});
  labels.push_back({480, -1, "0"});
  ExpectAxis(strokes, labels);
}

// Tick positions an axis may compute on the 500-pixel plane: a few per pixel
// within reach of it, and two bisections. A walk over the ticks of the wide
// windows below would take billions.
constexpr std::int64_t kAxisWorkBound = 40000;

// Ticks that run two pixels apart far past both edges of the plane, within
// the integer range: only those near the plane are visited.
TEST_F(AxesTest, TicksFarPastThePlaneFinishQuickly) {
  plot->SetWindow(-1.25e32, 1.25e32, -8, 8);  // 10^30, the spacing, is 2 pixels
  const std::int64_t before = AxisTickEvaluations();
  plot->DrawAxisX(-1e39, 1e39, 0, 255, 0, 0);  // pixels -2 * 10^9 .. 2 * 10^9
  // Two billion ticks in the range; only those near the plane are visited.
  EXPECT_LT(AxisTickEvaluations() - before, kAxisWorkBound);
  const double s = AxisTicks(-1e39, 1e39).Spacing;
  for (int c = 0; c < 500; ++c) {
    const int k = (c - 250) / 2;
    const bool tick = plot->PixelX(static_cast<double>(static_cast<Extended>(k) * s)) == c;
    EXPECT_EQ(At(c, 248), tick ? kRed : kWhite) << c;
  }
}

// A window far from zero faults at once, after its axis line; a window so
// wide that billions of ticks share the plane draws one mark per pixel.
TEST_F(AxesTest, FarAndHugeWindowsFinishQuickly) {
  struct Case {
    bool vertical;
    double from, to;
    bool faults;
  };
  const Case cases[] = {
      {false, 1e15, 1e15 + 10, true},
      {true, -1e15 - 10, -1e15, true},
      {false, -1e39, 1e39, false},
      {true, -1e39, 1e39, false},
  };
  for (const Case& c : cases) {
    plot->FillPlane(255, 255, 255);
    const std::int64_t before = AxisTickEvaluations();
    bool faulted = false;
    try {
      if (c.vertical) {
        plot->SetWindow(-4, 4, c.from, c.to);
        plot->DrawAxisY(c.from, c.to, 0, 255, 0, 0);
      } else {
        plot->SetWindow(c.from, c.to, -8, 8);
        plot->DrawAxisX(c.from, c.to, 0, 255, 0, 0);
      }
    } catch (const FloatingPointFault& fault) {
      EXPECT_EQ(fault.Kind(), TFaultKind::InvalidOperation);
      faulted = true;
    }
    EXPECT_LT(AxisTickEvaluations() - before, kAxisWorkBound) << Describe(c.from, c.to);
    EXPECT_EQ(faulted, c.faults) << Describe(c.from, c.to);
    for (int p = 0; p < 500; ++p) {
      const TColor line = c.vertical ? At(250, p) : At(p, 250);
      const TColor beside = c.vertical ? At(252, p) : At(p, 248);
      if (c.vertical && p == 0) continue;  // the line's excluded end
      ASSERT_EQ(line, kRed) << Describe(c.from, c.to) << " line at " << p;
      ASSERT_EQ(beside, c.faults ? kWhite : kRed) << Describe(c.from, c.to) << " mark at " << p;
    }
  }
}

}  // namespace
