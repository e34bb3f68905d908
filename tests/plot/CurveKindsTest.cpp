// Parametric and polar curves through the one sampler: their pixels against
// points computed here from the rules (the reference evaluator, the stored
// step, the mapping of the default window), and the ways a Draw ends, which
// must be those of the y = f(x) Draw that samples the same values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "DrawData.h"
#include "Expression.h"
#include "Numeric.h"
#include "PlotRecord.h"
#include "ReferenceEvaluator.h"
#include "Sampler.h"

namespace {

constexpr TColor kInk = RGBColor(10, 20, 30);

// The panel's default window (x -4 .. 4, y -8 .. 8) without axes, so that
// every inked pixel is the curve's.
TDrawSettings Curve(TCurveKind kind, std::string first, std::string second, std::string tFrom,
                    std::string tTo, std::string segments) {
  TDrawSettings s;
  s.Kind = kind;
  s.Expression = std::move(first);
  s.YOfT = std::move(second);
  s.XFrom = "-4";
  s.XTo = "4";
  s.YFrom = "-8";
  s.YTo = "8";
  s.Segments = std::move(segments);
  s.TFrom = std::move(tFrom);
  s.TTo = std::move(tTo);
  s.ShowAxes = false;
  s.Color = kInk;
  return s;
}

struct TDrawn {
  TSampling Sampling;
  std::vector<std::uint8_t> Bytes;
  std::vector<std::pair<int, int>> Inked;  // (column, row)
  double VarTAfter = -1;
};

TDrawn DrawOnBitmap(const TDrawSettings& settings) {
  TBitmapPlane plane(500, 500);
  TPlotRecord plot(plane);
  plot.FillPlane(255, 255, 255);
  std::int32_t done = 0;
  TSamplingWatch watch;
  TDrawn drawn;
  drawn.Sampling = SampleCurve(plot, settings, -1, done, watch);
  drawn.VarTAfter = plot.VarT;
  TBitmap& bitmap = plane.PlaneBitmap();
  for (int r = 0; r < 500; ++r) {
    const std::uint8_t* row = bitmap.ScanLine(r);
    drawn.Bytes.insert(drawn.Bytes.end(), row, row + 1500);
    for (int c = 0; c < 500; ++c) {
      if (PixelColor(row + 3 * c) == kInk) drawn.Inked.push_back({c, r});
    }
  }
  return drawn;
}

// The value of an expression at t by the reference evaluator.
double At(const std::string& text, double t) {
  TPostfixProgram program{};
  std::string error;
  ToPostfix(text, error, program);
  EXPECT_EQ(error, "") << text;
  const double zero = 0;
  const TVariables vars{&zero, &zero, &zero, &zero, &t, &zero, &zero, &zero};
  const double value = reference::EvaluatePostfix(program, error, vars);
  EXPECT_EQ(error, "") << text << " at t = " << t;
  return value;
}

// The samples' t: from a by the step (b - a) / segments, each sum stored as
// a double, while t stays at most b and the table has room.
std::vector<double> SampleTs(double a, double b, int segments) {
  const double step = StoreReal(DivideReal(static_cast<Extended>(b) - a, segments));
  std::vector<double> ts;
  for (double t = a; t <= b && ts.size() <= 800; t = StoreReal(static_cast<Extended>(t) + step)) {
    ts.push_back(t);
  }
  return ts;
}

// The pixel of a world point in the default window: 62.5 pixels per unit
// of x, 31.25 per unit of y, the origin at (250, 250); rounded to the
// nearest, ties to even.
std::pair<long, long> Pixel(double x, double y) {
  return {std::lrint(62.5L * x + 250), std::lrint(250 - 31.25L * y)};
}

bool InPlane(std::pair<long, long> p) {
  return p.first >= 0 && p.first < 500 && p.second >= 0 && p.second < 500;
}

// Distance of pixel p from the segment a-b, in pixels.
double Distance(std::pair<int, int> p, std::pair<long, long> a, std::pair<long, long> b) {
  const double dx = static_cast<double>(b.first - a.first);
  const double dy = static_cast<double>(b.second - a.second);
  const double px = p.first - static_cast<double>(a.first);
  const double py = p.second - static_cast<double>(a.second);
  const double length = dx * dx + dy * dy;
  const double along = length == 0 ? 0 : std::clamp((px * dx + py * dy) / length, 0.0, 1.0);
  return std::hypot(px - along * dx, py - along * dy);
}

// Checks the inked pixels against the curve through these points: every
// point that maps into the plane is inked, and every inked pixel lies within
// half a pixel (across the line) of a segment joining two neighbouring
// points that both map into the plane.
void ExpectCurveThrough(const std::vector<std::pair<double, double>>& points,
                        const std::vector<std::pair<int, int>>& inked) {
  std::vector<std::pair<long, long>> pixels;
  for (const auto& [x, y] : points) pixels.push_back(Pixel(x, y));
  int sampleMisses = 0;
  for (const auto& p : pixels) {
    if (InPlane(p) &&
        !std::binary_search(inked.begin(), inked.end(), std::pair<int, int>(p.first, p.second),
                            [](auto a, auto b) {
                              return a.second != b.second ? a.second < b.second : a.first < b.first;
                            }))
      ++sampleMisses;
  }
  EXPECT_EQ(sampleMisses, 0);
  int strays = 0;
  for (const auto& p : inked) {
    bool near = false;
    for (std::size_t i = 0; i + 1 < pixels.size() && !near; ++i) {
      near = InPlane(pixels[i]) && InPlane(pixels[i + 1]) &&
             Distance(p, pixels[i], pixels[i + 1]) <= 0.5 + 1e-9;
    }
    if (!near) ++strays;
  }
  EXPECT_EQ(strays, 0);
  EXPECT_GT(inked.size(), 100u);
}

constexpr const char* k2Pi = "6.283185307179586";

TEST(CurveKinds, UnitCircleIsTheSameAsParametricAndAsPolar) {
  const TDrawn parametric =
      DrawOnBitmap(Curve(TCurveKind::Parametric, "cos(t)", "sin(t)", "0", k2Pi, "400"));
  const TDrawn polar = DrawOnBitmap(Curve(TCurveKind::Polar, "1", "", "0", k2Pi, "400"));
  EXPECT_EQ(parametric.Sampling.End, TSamplingEnd::Range);
  EXPECT_EQ(parametric.Sampling.Samples, 401);
  EXPECT_FALSE(parametric.Inked.empty());
  EXPECT_TRUE(parametric.Bytes == polar.Bytes);
}

TEST(CurveKinds, PixelsFollowTheExactSamples) {
  struct Row {
    const char* name;
    TCurveKind kind;
    const char* first;
    const char* second;
    double tTo;
    const char* tToText;
    int segments;
  };
  const Row rows[] = {
      {"ellipse", TCurveKind::Parametric, "3*cos(t)", "5*sin(t)", 6.283185307179586, k2Pi, 300},
      {"Lissajous", TCurveKind::Parametric, "3*sin(3*t)", "6*sin(2*t)", 6.283185307179586, k2Pi,
       800},
      {"rose", TCurveKind::Polar, "3*cos(3*t)", "", 3.141592653589793, "3.141592653589793", 500},
      {"spiral", TCurveKind::Polar, "t/4", "", 15, "15", 700},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TDrawn drawn = DrawOnBitmap(
        Curve(row.kind, row.first, row.second, "0", row.tToText, std::to_string(row.segments)));
    ASSERT_EQ(drawn.Sampling.End, TSamplingEnd::Range);
    std::vector<std::pair<double, double>> points;
    for (const double t : SampleTs(0, row.tTo, row.segments)) {
      if (row.kind == TCurveKind::Parametric) {
        points.push_back({At(row.first, t), At(row.second, t)});
      } else {
        // One product of doubles, computed in the extended type and stored.
        const double r = At(row.first, t);
        points.push_back({StoreReal(static_cast<Extended>(r) * At("cos(t)", t)),
                          StoreReal(static_cast<Extended>(r) * At("sin(t)", t))});
      }
    }
    EXPECT_EQ(drawn.Sampling.Samples, static_cast<std::int32_t>(points.size()));
    ExpectCurveThrough(points, drawn.Inked);
  }
}

// A parametric curve (t, F(t)) over t from a to b samples exactly what the
// y = f(x) Draw of F over x from a to b samples: the same end, samples,
// text, fault and pixels, for every way a Draw ends.
TEST(CurveKinds, EndAsTheYOfXDrawOfTheSameValues) {
  struct Row {
    const char* f;
    const char* from;
    const char* to;
    const char* segments;
    bool whereDefined;
    TSamplingEnd end;
  };
  const Row rows[] = {
      {"@*@-3", "-4", "4", "200", false, TSamplingEnd::Range},
      {"sqrt(@)", "-1", "4", "100", false, TSamplingEnd::Message},  // below 0 at the first
      {"sqrt(@)", "-1", "4", "100", true, TSamplingEnd::Range},     // skipped there
      {"exp(@*300)", "-4", "4", "100", false, TSamplingEnd::Fault},
      {"sin(@)", "-4", "4", "1000", false, TSamplingEnd::PointLimit},
      {"@", "4", "-4", "100", false, TSamplingEnd::Range},  // reversed: one sample
      {"@", "-4", "4", "0", false, TSamplingEnd::Fault},    // no segments
      {"sin(", "-4", "4", "100", false, TSamplingEnd::Message},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.f) + " over " + row.from + " .. " + row.to + " in " +
                 row.segments + (row.whereDefined ? " where defined" : ""));
    // @ stands for the variable: x in one, t in the other.
    std::string inX = row.f, inT = row.f;
    std::replace(inX.begin(), inX.end(), '@', 'x');
    std::replace(inT.begin(), inT.end(), '@', 't');
    TDrawSettings function = Curve(TCurveKind::Function, inX, "", "", "", row.segments);
    function.XFrom = row.from;
    function.XTo = row.to;
    function.WhereDefined = row.whereDefined;
    TDrawSettings parametric =
        Curve(TCurveKind::Parametric, "t", inT, row.from, row.to, row.segments);
    parametric.XFrom = row.from;
    parametric.XTo = row.to;
    parametric.WhereDefined = row.whereDefined;
    const TDrawn a = DrawOnBitmap(function);
    const TDrawn b = DrawOnBitmap(parametric);
    EXPECT_EQ(a.Sampling.End, row.end);
    EXPECT_EQ(b.Sampling.End, a.Sampling.End);
    EXPECT_EQ(b.Sampling.Samples, a.Sampling.Samples);
    EXPECT_EQ(b.Sampling.Drawn, a.Sampling.Drawn);
    EXPECT_EQ(b.Sampling.Text, a.Sampling.Text);
    EXPECT_EQ(b.Sampling.FaultKind, a.Sampling.FaultKind);
    EXPECT_EQ(b.Sampling.Skipped, a.Sampling.Skipped);
    EXPECT_EQ(b.Sampling.SkipReason, a.Sampling.SkipReason);
    EXPECT_TRUE(a.Bytes == b.Bytes);
    EXPECT_EQ(b.VarTAfter, 0.0) << "t is 0 again for every later Draw";
  }
}

TEST(CurveKinds, AnExpressionThatReadsXIsTold) {
  const struct {
    TCurveKind kind;
    const char* first;
    const char* second;
  } rows[] = {
      {TCurveKind::Parametric, "x", "t"},
      {TCurveKind::Parametric, "t", "sin(X)"},
      {TCurveKind::Polar, "1+x", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.first);
    const TDrawn drawn = DrawOnBitmap(Curve(row.kind, row.first, row.second, "0", "1", "10"));
    EXPECT_EQ(drawn.Sampling.End, TSamplingEnd::Message);
    EXPECT_EQ(drawn.Sampling.Text, kMsgCurveReadsX);
    EXPECT_TRUE(drawn.Inked.empty());
  }
  // A text that does not compile gets the engine's message first.
  EXPECT_EQ(DrawOnBitmap(Curve(TCurveKind::Polar, "x+", "", "0", "1", "10")).Sampling.Text,
            "Chybny vyraz");
  // A polar r whose brackets pair only with the ones around it is refused
  // on its own, not read as another curve.
  EXPECT_EQ(DrawOnBitmap(Curve(TCurveKind::Polar, "1)*(2", "", "0", "1", "10")).Sampling.Text,
            "Chybny vyraz");
}

TEST(CurveKinds, AYOfXDrawAfterOneFindsTZero) {
  TBitmapPlane plane(500, 500);
  TPlotRecord plot(plane);
  std::int32_t done = 0;
  TSamplingWatch watch;
  SampleCurve(plot, Curve(TCurveKind::Polar, "t", "", "0", "8", "8"), -1, done, watch);
  EXPECT_EQ(plot.Kind, TCurveKind::Polar);
  EXPECT_EQ(plot.ParameterT[8], 8.0);
  SampleCurve(plot, Curve(TCurveKind::Function, "x+t", "", "", "", "10"), -1, done, watch);
  EXPECT_EQ(plot.Kind, TCurveKind::Function);
  EXPECT_EQ(plot.Points[10].Y, plot.Points[10].X);
}

}  // namespace
