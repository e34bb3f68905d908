// The graph workspace's axes: which ticks a view gets and what their numbers
// read, worked out by hand for each view; the numbers' forms; the view
// widened to an equal scale.
#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

#include "GraphAxes.h"

namespace {

// Every character of a number 7 pixels wide: the steps below follow from
// the numbers' lengths alone, whatever the fonts.
double SevenPerCharacter(const std::string& label) {
  return 7.0 * static_cast<double>(QString::fromStdString(label).size());
}

struct TTicksCase {
  const char* name;
  double from, to;
  int pixels;
  bool pi;
  double step;  // 0: not looked at
  std::vector<std::string> labels;
  double first, last;  // the first and last major tick's value, exactly
  std::size_t minor;   // the number of minor ticks
};

// With ticks at least 50 pixels apart and 12 pixels between two numbers.
const TTicksCase kTicks[] = {
    // 62.5 pixels a unit: a step of 1 (0.5 would be 31 pixels).
    {"UnitSteps",
     -4,
     4,
     500,
     false,
     1,
     {"\u22124", "\u22123", "\u22122", "\u22121", "0", "1", "2", "3", "4"},
     -4,
     4,
     8 * 4},
    // 25 pixels a unit: 2 (50 pixels), numbers of three characters fit.
    {"StepsOfTwo",
     -10,
     10,
     500,
     false,
     2,
     {"\u221210", "\u22128", "\u22126", "\u22124", "\u22122", "0", "2", "4", "6", "8", "10"},
     -10,
     10,
     10 * 3},
    // 1000 pixels a unit: 0.05 (50 pixels), decimals read at the nearest
    // doubles.
    {"Hundredths", 0, 0.2, 200, false, 0.05, {"0", "0.05", "0.1", "0.15", "0.2"}, 0, 0.2, 4 * 4},
    // Whole hundreds beside a thousand: four digits stay together.
    {"FourDigits",
     1000,
     5000,
     600,
     false,
     500,
     {"1000", "1500", "2000", "2500", "3000", "3500", "4000", "4500", "5000"},
     1000,
     5000,
     8 * 4},
    // Five digits and more are grouped by threes with thin spaces.
    {"GroupedThousands",
     0,
     60000,
     300,
     false,
     20000,
     {"0", "20\u2009000", "40\u2009000", "60\u2009000"},
     0,
     60000,
     3 * 3},
    // 10^6 takes seven digits: the whole axis in the scientific form.
    {"MillionsInTheScientificForm",
     0,
     1e6,
     500,
     false,
     1e5,
     {"0", "1\u00d710\u2075", "2\u00d710\u2075", "3\u00d710\u2075", "4\u00d710\u2075",
      "5\u00d710\u2075", "6\u00d710\u2075", "7\u00d710\u2075", "8\u00d710\u2075", "9\u00d710\u2075",
      "1\u00d710\u2076"},
     0,
     1e6,
     10 * 4},
    // 0.0000001 takes eight digits, and its scientific form "1×10⁻⁷" (42
    // pixels and 12 between) does not fit in 50: steps of 2×10⁻⁷.
    {"SmallInTheScientificForm",
     0,
     1e-6,
     500,
     false,
     2e-7,
     {"0", "2\u00d710\u207b\u2077", "4\u00d710\u207b\u2077", "6\u00d710\u207b\u2077",
      "8\u00d710\u207b\u2077", "1\u00d710\u207b\u2076"},
     0,
     1e-6,
     5 * 3},
    // A million and a few: "1.000002×10⁶" is 84 pixels, so steps of 2 (100).
    {"FarFromZero",
     1e6,
     1e6 + 10,
     500,
     false,
     2,
     {"1\u00d710\u2076", "1.000002\u00d710\u2076", "1.000004\u00d710\u2076",
      "1.000006\u00d710\u2076", "1.000008\u00d710\u2076", "1.00001\u00d710\u2076"},
     1e6,
     1e6 + 10,
     5 * 3},
    // π/4 would be 34 pixels; π/2 is 67.
    {"HalvesOfPi",
     -7,
     7,
     600,
     true,
     0,
     {"\u22122\u03c0", "\u22123\u03c0/2", "\u2212\u03c0", "\u2212\u03c0/2", "0", "\u03c0/2",
      "\u03c0", "3\u03c0/2", "2\u03c0"},
     -2 * 3.14159265358979323846,
     2 * 3.14159265358979323846,
     8},
    // So far out that the steps are a hundred π (50π would be 31 pixels).
    {"HundredsOfPi",
     0,
     2000,
     400,
     true,
     0,
     {"0", "100\u03c0", "200\u03c0", "300\u03c0", "400\u03c0", "500\u03c0", "600\u03c0"},
     0,
     600 * 3.14159265358979323846,
     25},
    // Not two multiples of π in sight: decimals.
    {"PiTooWideForTheRange",
     0,
     0.5,
     500,
     true,
     0.05,
     {"0", "0.05", "0.1", "0.15", "0.2", "0.25", "0.3", "0.35", "0.4", "0.45", "0.5"},
     0,
     0.5,
     10 * 4},
};

class GraphTicksTable : public testing::TestWithParam<TTicksCase> {};

TEST_P(GraphTicksTable, StepsNumbersAndMinorTicks) {
  const TTicksCase& c = GetParam();
  const TAxisMapping axis(c.from, c.to, c.pixels, false);
  const TGraphTicks ticks = GraphTicks(axis, 50, c.pi, SevenPerCharacter, 12);
  std::vector<std::string> labels;
  for (const TGraphTick& tick : ticks.Major) labels.push_back(tick.Label);
  EXPECT_EQ(labels, c.labels);
  if (c.step != 0) {
    EXPECT_EQ(ticks.Step, c.step);
  }
  ASSERT_FALSE(ticks.Major.empty());
  EXPECT_EQ(ticks.Major.front().Value, c.first);
  EXPECT_DOUBLE_EQ(ticks.Major.back().Value, c.last);
  EXPECT_EQ(ticks.Minor.size(), c.minor);
  for (std::size_t i = 1; i < ticks.Major.size(); ++i) {
    EXPECT_LT(ticks.Major[i - 1].Value, ticks.Major[i].Value);
  }
  for (const double minor : ticks.Minor) {
    EXPECT_GE(minor, c.from);
    EXPECT_LE(minor, c.to);
    for (const TGraphTick& major : ticks.Major) EXPECT_NE(minor, major.Value);
  }
}

INSTANTIATE_TEST_SUITE_P(Views, GraphTicksTable, testing::ValuesIn(kTicks),
                         [](const testing::TestParamInfo<TTicksCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(GraphTicks, WideNumbersTakeALargerStep) {
  // At 62.5 pixels a unit a step of 1 is 62.5 pixels apart; numbers 60
  // pixels wide with 12 between need 72, so the step is 2.
  const TAxisMapping axis(-4, 4, 500, false);
  const TGraphTicks ticks = GraphTicks(
      axis, 50, false, [](const std::string&) { return 60.0; }, 12);
  EXPECT_EQ(ticks.Step, 2);
}

TEST(GraphNumbers, Forms) {
  struct TCase {
    std::string text, expected;
  };
  const TCase cases[] = {
      {PlainNumber(12, 3), "12\u2009000"},
      {PlainNumber(15, 2), "1500"},
      {PlainNumber(-25, -2), "\u22120.25"},
      {PlainNumber(10, -1), "1"},
      {PlainNumber(5, -6), "0.000005"},
      {PlainNumber(1234567, 0), "1\u2009234\u2009567"},
      {PlainNumber(-123456, -3), "\u2212123.456"},
      {PlainNumber(0, -4), "0"},
      {ScientificNumber(2, -7), "2\u00d710\u207b\u2077"},
      {ScientificNumber(-15, 7), "\u22121.5\u00d710\u2078"},
      {ScientificNumber(100, 0), "1\u00d710\u00b2"},
      {ScientificNumber(1000001, 0), "1.000001\u00d710\u2076"},
      {PiMultiple(1, 2), "\u03c0/2"},
      {PiMultiple(-1, 1), "\u2212\u03c0"},
      {PiMultiple(3, 2), "3\u03c0/2"},
      {PiMultiple(2, 4), "\u03c0/2"},
      {PiMultiple(-6, 4), "\u22123\u03c0/2"},
      {PiMultiple(10, 1), "10\u03c0"},
      {PiMultiple(0, 4), "0"},
  };
  for (const TCase& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(GraphView, EqualScaleWidensTheRangeWithMorePixelsPerUnit) {
  struct TCase {
    TGraphView view;
    int width, height;
    bool equal;
    TGraphView expected;
  };
  const TCase cases[] = {
      // 62.5 pixels a unit along x, 31.25 along y: x is widened to 31.25.
      {{-4, 4, -8, 8}, 500, 500, true, {-8, 8, -8, 8}},
      // 0.015 and 0.016 units a pixel: x to 0.016 about its middle.
      {{-6, 6, -4, 4}, 800, 500, true, {-6.4, 6.4, -4, 4}},
      // y widened about its middle, off zero.
      {{0, 10, 1, 2}, 100, 100, true, {0, 10, -3.5, 6.5}},
      {{-4, 4, -8, 8}, 500, 500, false, {-4, 4, -8, 8}},
  };
  for (const TCase& c : cases) {
    const TGraphView fitted = FitView(c.view, c.width, c.height, c.equal);
    EXPECT_DOUBLE_EQ(fitted.XMin, c.expected.XMin);
    EXPECT_DOUBLE_EQ(fitted.XMax, c.expected.XMax);
    EXPECT_DOUBLE_EQ(fitted.YMin, c.expected.YMin);
    EXPECT_DOUBLE_EQ(fitted.YMax, c.expected.YMax);
  }
}

TEST(GraphView, WhichViewsCanBeDrawn) {
  struct TCase {
    TGraphView view;
    bool drawable;
  };
  const TCase cases[] = {
      {{-4, 4, -8, 8}, true},
      {{4, -4, -8, 8}, false},  // reversed
      {{1, 1, -8, 8}, false},   // empty
      {{-4, 4, -8, INFINITY}, false},
      {{-4, 4, NAN, 8}, false},
      {{1e9, 1e9 + 1e-3, -1, 1}, false},  // a pixel could not tell its values apart
      {{-1e308, 1e308, -1, 1}, false},    // wider than the doubles
      {{1e-280, 2e-280, -1, 1}, true},
      {{1e-300, 2e-300, -1, 1}, false},  // narrower than any view
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ViewDrawable(c.view), c.drawable)
        << c.view.XMin << " " << c.view.XMax << " " << c.view.YMin << " " << c.view.YMax;
  }
}

TEST(GraphMapping, MapsAsThePlaneDoes) {
  // The plane's window -4 .. 4 on 500 pixels: 0 at column 250, a pixel's
  // middle half a pixel on; y grows upwards.
  const TAxisMapping x(-4, 4, 500, false);
  EXPECT_EQ(x.ToDevice(-4), 0.5);
  EXPECT_EQ(x.ToDevice(0), 250.5);
  EXPECT_EQ(x.ToDevice(4), 500.5);
  EXPECT_EQ(x.ToWorld(x.ToDevice(1.25)), 1.25);
  const TAxisMapping y(-8, 8, 500, true);
  EXPECT_EQ(y.ToDevice(8), 0.5);
  EXPECT_EQ(y.ToDevice(-8), 500.5);
  EXPECT_EQ(y.PixelsPerUnit(), 31.25);
}

}  // namespace
