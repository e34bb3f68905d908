// Proved pictures of curves whose pictures are known, checked against points
// of each curve computed independently of the interval evaluation: by the
// test's own formula in doubles, and at 256 bits (MPFR) wherever a point
// lies near a pixel's edge. No point lies in an off pixel; every on pixel
// holds a point the test finds; the curves that can be decided whole leave
// no pixel unknown.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "BigReal.h"
#include "Interrupt.h"
#include "PlotRecord.h"
#include "ProvedCurve.h"
#include "Standard.h"

namespace {

using bigtest::TBig;

template <class T>
T sq(const T& v) {
  return v * v;
}

// The factorial at the whole numbers 0 .. 12, NaN elsewhere.
double fa(double x) {
  if (!(x >= 0 && x <= 12 && std::floor(x) == x)) return std::nan("");
  double p = 1;
  for (double k = 2; k <= x; ++k) p *= k;
  return p;
}
TBig fa(const TBig& x) {
  const double d = x.ToDouble();
  return TBig(d) == x ? TBig(fa(d)) : TBig(std::nan(""));
}

// One formula, in doubles and at 256 bits; NaN or an infinity where the
// curve has no point.
struct TFormula {
  std::function<double(double)> InDoubles;
  std::function<TBig(const TBig&)> Precisely;
};

#define GRAPH2D_FORMULA(variable, expression)                                          \
  TFormula {                                                                           \
    [](double variable) -> double {                                                    \
      using std::sin, std::cos, std::tan, std::log, std::sqrt;                         \
      return expression;                                                               \
    },                                                                                 \
        [](const TBig& variable) -> TBig {                                             \
          using bigtest::sin, bigtest::cos, bigtest::tan, bigtest::log, bigtest::sqrt; \
          return expression;                                                           \
        }                                                                              \
  }

struct TCurveCase {
  const char* name;
  TCurveKind kind;
  const char* text;   // f(x), x(t) or r(t) as typed
  const char* yText;  // y(t)
  double xMin, xMax, yMin, yMax;
  double tFrom, tTo;
  TFormula first;               // f(x), x(t) or r(t)
  TFormula second;              // y(t)
  std::vector<double> special;  // points where the curve has isolated points or ends
  bool decidedWhole;            // no pixel may stay unknown
};

constexpr double kPi = 3.141592653589793;

std::vector<TCurveCase> Cases() {
  const TFormula none = GRAPH2D_FORMULA(t, t);
  return {
      {"sin x",
       TCurveKind::Function,
       "sin(x)",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, sin(x)),
       none,
       {},
       true},
      {"the first prepared expression",
       TCurveKind::Function,
       "((x*x+abs(x)-6)/(x*x+abs(x)+2)-sqrt(16-x*x))",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, (x * x + fabs(x) - 6) / (x * x + fabs(x) + 2) - sqrt(16 - x * x)),
       none,
       {-4, 4},
       true},
      {"the second prepared expression",
       TCurveKind::Function,
       "((x*x+abs(x)-6)/(x*x+abs(x)+2)+sqrt(16-x*x))",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, (x * x + fabs(x) - 6) / (x * x + fabs(x) + 2) + sqrt(16 - x * x)),
       none,
       {-4, 4},
       true},
      {"the spike",
       TCurveKind::Function,
       "1/(1+10^6*(x-0.1234)^2)",
       "",
       -1,
       1,
       -1,
       2,
       0,
       0,
       GRAPH2D_FORMULA(x, 1 / (1 + 1e6 * sq(x - 0.1234))),
       none,
       {0.1234},
       true},
      {"sin 628x",
       TCurveKind::Function,
       "sin(628*x)",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, sin(628 * x)),
       none,
       {},
       true},
      {"a pole off the doubles",
       TCurveKind::Function,
       "1/(x-0.30303)",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, 1 / (x - 0.30303)),
       none,
       {},
       true},
      {"a branch ending at its domain's edges",
       TCurveKind::Function,
       "sqrt(1-x^2)",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, sqrt(1 - x * x)),
       none,
       {-1, 1},
       true},
      {"tan x",
       TCurveKind::Function,
       "tan(x)",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, tan(x)),
       none,
       {},
       true},
      {"1/x",
       TCurveKind::Function,
       "1/x",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, 1 / x),
       none,
       {},
       true},
      {"a hole",
       TCurveKind::Function,
       "(x^2-1)/(x-1)",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, (x * x - 1) / (x - 1)),
       none,
       {},
       false},
      {"ln x",
       TCurveKind::Function,
       "ln(x)",
       "",
       -4,
       4,
       -8,
       8,
       0,
       0,
       GRAPH2D_FORMULA(x, log(x)),
       none,
       {},
       true},
      {"x sin(1/x) near 0",
       TCurveKind::Function,
       "x*sin(1/x)",
       "",
       -0.5,
       0.5,
       -0.5,
       0.5,
       0,
       0,
       GRAPH2D_FORMULA(x, x * sin(1 / x)),
       none,
       {},
       true},
      {"fa x, isolated points",
       TCurveKind::Function,
       "fa(x)",
       "",
       -1,
       7,
       -50,
       800,
       0,
       0,
       GRAPH2D_FORMULA(x, fa(x)),
       none,
       {0, 1, 2, 3, 4, 5, 6},
       true},
      {"a Lissajous figure",
       TCurveKind::Parametric,
       "sin(3*t)",
       "sin(2*t)",
       -1.2,
       1.2,
       -1.2,
       1.2,
       0,
       2 * kPi,
       GRAPH2D_FORMULA(t, sin(3 * t)),
       GRAPH2D_FORMULA(t, sin(2 * t)),
       {},
       true},
      {"a rose",
       TCurveKind::Polar,
       "sin(4*t)",
       "",
       -1.2,
       1.2,
       -1.2,
       1.2,
       0,
       2 * kPi,
       GRAPH2D_FORMULA(t, sin(4 * t) * cos(t)),
       GRAPH2D_FORMULA(t, sin(4 * t) * sin(t)),
       {},
       true},
  };
}

constexpr int kSide = 500;

TPostfixProgram Compile(const std::string& text) {
  std::string error;
  TPostfixProgram program{};
  ToPostfix(text, error, program);
  EXPECT_EQ(error, "") << text;
  return program;
}

// The proved picture of a case on a kSide x kSide plane, and its mapping.
struct TProof {
  TPlaneMapping mapping;
  TPixelStates states;
};

TProof Prove(const TCurveCase& c, TProofBudget budget = {}) {
  TBitmapPlane plane(kSide, kSide);
  TPlotRecord plot(plane);
  plot.SetWindow(c.xMin, c.xMax, c.yMin, c.yMax);
  TProvedCurve curve;
  curve.Kind = c.kind;
  if (c.kind == TCurveKind::Function) {
    curve.X = Compile(c.text);
  } else if (c.kind == TCurveKind::Parametric) {
    curve.X = Compile(c.text);
    curve.Y = Compile(c.yText);
  } else {
    const std::string r = std::string("(") + c.text + ")";
    curve.X = Compile(r + "*cos(t)");
    curve.Y = Compile(r + "*sin(t)");
  }
  curve.TFrom = c.tFrom;
  curve.TTo = c.tTo;
  TSamplingWatch watch;
  TProof proof{MappingOf(plot), {}};
  proof.states = ProveCurve(curve, proof.mapping, ParameterIntervals(plot), budget, watch);
  return proof;
}

// Where the mapping puts a point, unrounded: column and row positions, the
// pixel c holding those within 1/2 of c.
struct TPosition {
  double column, row;
};

// The pixels (column, row) of the plane that hold a point of the curve, at
// double x: exactly one, or the two or four that share an edge the point
// lies on, decided at 256 bits when the point is near an edge; none for a
// point off the plane or where the formula has no value.
std::vector<std::pair<int, int>> PixelsOf(const TPlaneMapping& m, double px, double py,
                                          const std::function<std::pair<TBig, TBig>()>& exact) {
  std::vector<std::pair<int, int>> pixels;
  if (!std::isfinite(px) || !std::isfinite(py)) return pixels;
  const double u = m.ScaleX * px + m.OffsetX;
  const double v = m.OffsetY - m.ScaleY * py;
  const auto nearEdge = [](double w) { return std::fabs(w - std::floor(w) - 0.5) < 1e-6; };
  std::vector<int> columns, rows;
  if (!nearEdge(u) && !nearEdge(v)) {
    columns = {static_cast<int>(std::lround(u))};
    rows = {static_cast<int>(std::lround(v))};
  } else {
    const auto [bx, by] = exact();
    if (bx.IsNaN() || by.IsNaN()) return pixels;
    const TBig bu = TBig(m.ScaleX) * bx + TBig(m.OffsetX);
    const TBig bv = TBig(m.OffsetY) - TBig(m.ScaleY) * by;
    const auto within = [](const TBig& w, int k) {
      return bigtest::fabs(w - TBig(k)) <= TBig(0.5);
    };
    const int cu = static_cast<int>(std::lround(u));
    const int cv = static_cast<int>(std::lround(v));
    for (int k = cu - 1; k <= cu + 1; ++k) {
      if (within(bu, k)) columns.push_back(k);
    }
    for (int k = cv - 1; k <= cv + 1; ++k) {
      if (within(bv, k)) rows.push_back(k);
    }
  }
  for (int c : columns) {
    for (int r : rows) {
      if (c >= 0 && c < m.Width && r >= 0 && r < m.Height) pixels.emplace_back(c, r);
    }
  }
  return pixels;
}

// Points of the curve, each with the pixels holding it.
class TPoints {
 public:
  TPoints(const TCurveCase& c, const TPlaneMapping& m) : c_(c), m_(m) {}

  std::vector<std::pair<int, int>> At(double parameter) const {
    const double a = c_.first.InDoubles(parameter);
    double px = parameter, py = a;
    if (c_.kind != TCurveKind::Function) {
      px = a;
      py = c_.second.InDoubles(parameter);
    }
    return PixelsOf(m_, px, py, [this, parameter] {
      const TBig p(parameter);
      if (c_.kind == TCurveKind::Function) return std::pair{p, c_.first.Precisely(p)};
      return std::pair{c_.first.Precisely(p), c_.second.Precisely(p)};
    });
  }

 private:
  const TCurveCase& c_;
  const TPlaneMapping& m_;
};

// Parameters to look at: many per column (or along t), and the special
// points.
std::vector<double> Parameters(const TCurveCase& c, const TPlaneMapping& m) {
  std::vector<double> parameters;
  if (c.kind == TCurveKind::Function) {
    constexpr int kPerColumn = 64;
    for (int column = 0; column < m.Width; ++column) {
      for (int i = 0; i < kPerColumn; ++i) {
        // From the column's left edge on.
        const double u = column - 0.5 + static_cast<double>(i) / kPerColumn;
        parameters.push_back((u - m.OffsetX) / m.ScaleX);
      }
    }
  } else {
    constexpr int kCount = 1 << 21;
    for (int i = 0; i <= kCount; ++i)
      parameters.push_back(c.tFrom + (c.tTo - c.tFrom) * i / kCount);
  }
  parameters.insert(parameters.end(), c.special.begin(), c.special.end());
  return parameters;
}

// A point of the curve in the pixel, looked for more finely than the
// points every pixel gets: y = f(x) across the column, bisecting between
// two values on either side of the row; a parametric curve between the
// steps of t that came near the pixel.
class TPointSearch {
 public:
  TPointSearch(const TCurveCase& c, const TPlaneMapping& m, const TPoints& points,
               const std::vector<double>& parameters)
      : c_(c), m_(m), points_(points), parameters_(parameters) {
    if (c.kind == TCurveKind::Function) return;
    near_.resize(static_cast<std::size_t>(m.Width) * static_cast<std::size_t>(m.Height));
    for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
      const double x = c.first.InDoubles(parameters[i]);
      const double y = c.second.InDoubles(parameters[i]);
      const long column = std::lround(m.ScaleX * x + m.OffsetX);
      const long row = std::lround(m.OffsetY - m.ScaleY * y);
      if (column >= 0 && column < m.Width && row >= 0 && row < m.Height) {
        near_[static_cast<std::size_t>(row * m.Width + column)].push_back(i);
      }
    }
  }

  bool Find(int column, int row) const {
    const std::pair<int, int> pixel{column, row};
    const auto holds = [&](double p) {
      for (const auto& found : points_.At(p)) {
        if (found == pixel) return true;
      }
      return false;
    };
    if (c_.kind != TCurveKind::Function) {
      for (int r = row - 1; r <= row + 1; ++r) {
        for (int k = column - 1; k <= column + 1; ++k) {
          if (r < 0 || r >= m_.Height || k < 0 || k >= m_.Width) continue;
          for (std::size_t i : near_[static_cast<std::size_t>(r * m_.Width + k)]) {
            const double from = parameters_[i == 0 ? 0 : i - 1];
            const double to = parameters_[i + 1];
            for (int j = 0; j <= 1024; ++j) {
              if (holds(from + (to - from) * j / 1024)) return true;
            }
          }
        }
      }
      return false;
    }
    // Across the column, its edges included; between two steps on either
    // side of the row's middle or of one of its edges, bisected to where the
    // curve crosses it.
    constexpr int kSteps = 4096;
    const auto xAt = [this, column](double u) { return (column + u - m_.OffsetX) / m_.ScaleX; };
    const auto offRow = [this, row](double x, double level) {
      return m_.OffsetY - m_.ScaleY * c_.first.InDoubles(x) - (row + level);
    };
    double previous = xAt(-0.5);
    if (holds(previous)) return true;
    for (int i = 1; i <= kSteps; ++i) {
      const double x = xAt(-0.5 + static_cast<double>(i) / kSteps);
      if (holds(x)) return true;
      for (double level : {0.0, -0.5, 0.5}) {
        double a = previous, b = x;
        const double fa = offRow(a, level), fb = offRow(b, level);
        if (!std::isfinite(fa) || !std::isfinite(fb) || (fa < 0) == (fb < 0)) continue;
        for (int k = 0; k < 200; ++k) {
          const double middle = a / 2 + b / 2;
          if (middle == a || middle == b) break;
          if ((offRow(middle, level) < 0) == (fa < 0)) {
            a = middle;
          } else {
            b = middle;
          }
        }
        // The doubles next to the crossing, on both sides: which of them
        // lies in the pixel is a matter of the last bits of f.
        for (int k = 0; k < 8; ++k) {
          if (holds(a) || holds(b)) return true;
          a = std::nextafter(a, -HUGE_VAL);
          b = std::nextafter(b, HUGE_VAL);
        }
      }
      previous = x;
    }
    return false;
  }

 private:
  const TCurveCase& c_;
  const TPlaneMapping& m_;
  const TPoints& points_;
  const std::vector<double>& parameters_;
  std::vector<std::vector<std::size_t>> near_;
};

// Checks a proved picture of a case against the points of its curve.
void CheckAgainstPoints(const TCurveCase& c, const TProof& proof) {
  const TPixelStates& states = proof.states;
  ASSERT_EQ(states.Width(), kSide);
  const TPoints points(c, proof.mapping);
  const std::vector<double> parameters = Parameters(c, proof.mapping);

  // No point of the curve in an off pixel; the pixels the points show.
  std::set<std::pair<int, int>> shown;
  int misplaced = 0;
  for (double p : parameters) {
    for (const auto& pixel : points.At(p)) {
      shown.insert(pixel);
      if (states.At(pixel.first, pixel.second) == TPixelState::Off && ++misplaced <= 5) {
        ADD_FAILURE() << "a point at " << p << " lies in the off pixel " << pixel.first << ", "
                      << pixel.second;
      }
    }
  }

  // Each on pixel shows a point: one of those above, or one looked for
  // more finely.
  const TPointSearch search(c, proof.mapping, points, parameters);
  int unshown = 0;
  for (int column = 0; column < kSide; ++column) {
    for (int row = 0; row < kSide; ++row) {
      if (states.At(column, row) != TPixelState::On || shown.count({column, row}) != 0) continue;
      if (!search.Find(column, row) && ++unshown <= 5) {
        ADD_FAILURE() << "no point of the curve found in the on pixel " << column << ", " << row;
      }
    }
  }
}

TEST(ProvedCurve, KnownPicturesAgreeWithPointsComputedIndependently) {
  for (const TCurveCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TProof proof = Prove(c);
    EXPECT_FALSE(proof.states.Statistics.Stopped);
    EXPECT_GT(proof.states.Count(TPixelState::On), 0);
    CheckAgainstPoints(c, proof);
    if (c.decidedWhole) {
      EXPECT_EQ(proof.states.UnknownCount(), 0);
    }
  }
}

// A budget spent long before the pictures are decided leaves pixels unknown,
// never a wrong state.
TEST(ProvedCurve, ASmallBudgetLeavesUnknownPixelsButNoWrongOnes) {
  std::int64_t unknown = 0;
  for (const TCurveCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TProof proof = Prove(c, TProofBudget{kSide});
    CheckAgainstPoints(c, proof);
    unknown += proof.states.UnknownCount();
  }
  EXPECT_GT(unknown, 0);
}

// A case by name.
TCurveCase Case(const std::string& name) {
  for (const TCurveCase& c : Cases()) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << name;
  return Cases().front();
}

// Stops the proof at its n-th poll, and notes what it was told.
class TStoppingWatch final : public TSamplingWatch {
 public:
  explicit TStoppingWatch(int polls) : polls_(polls) {}
  void Begin(const std::int32_t& done, std::int32_t expected) override {
    done_ = &done;
    expected = expected_ = expected;
  }
  void Poll() override {
    if (--polls_ == 0) throw DrawInterrupted();
  }
  void End() override { ended_ = true; }
  const std::int32_t* done_ = nullptr;
  std::int32_t expected_ = 0;
  bool ended_ = false;

 private:
  int polls_;
};

TEST(ProvedCurve, AStoppedProofKeepsWhatItProvedAndLeavesTheRestUnknown) {
  const TCurveCase sine = Case("sin x");
  const TProof whole = Prove(sine);
  TBitmapPlane plane(kSide, kSide);
  TPlotRecord plot(plane);
  plot.SetWindow(sine.xMin, sine.xMax, sine.yMin, sine.yMax);
  plot.ToPostfix(sine.text, plot.ErrorText, plot.Postfix);
  TStoppingWatch watch(101);  // as column 100 begins
  const TPixelStates stopped = ProveCurve(plot, 0, 0, {}, watch);
  EXPECT_TRUE(stopped.Statistics.Stopped);
  EXPECT_TRUE(watch.ended_);
  EXPECT_EQ(watch.expected_, kSide);
  for (int column = 0; column < kSide; ++column) {
    for (int row = 0; row < kSide; ++row) {
      const TPixelState expected =
          column < 100 ? whole.states.At(column, row) : TPixelState::Unknown;
      ASSERT_EQ(stopped.At(column, row), expected) << column << ", " << row;
    }
  }
}

TEST(ProvedCurve, TheProgramsInterruptStopsAProofWithItsDefaultWatch) {
  const TCurveCase lissajous = Case("a Lissajous figure");
  const TInterruptHandler before = SetInterruptHandler([] { throw DrawInterrupted(); });
  RaiseAttention();
  const TProof stopped = Prove(lissajous);
  SetInterruptHandler(before);
  EXPECT_TRUE(stopped.states.Statistics.Stopped);
  // Nothing was proved before the first poll, so nothing is off.
  EXPECT_EQ(stopped.states.UnknownCount(), std::int64_t{kSide} * kSide);
}

TEST(ProvedCurve, AMirroredWindowMirrorsThePicture) {
  TCurveCase mirrored = Case("the first prepared expression");
  const TProof upright = Prove(mirrored);
  std::swap(mirrored.xMin, mirrored.xMax);
  std::swap(mirrored.yMin, mirrored.yMax);
  const TProof turned = Prove(mirrored);
  // Column 0 of the turned plane is centred on x = 4, the upright plane's
  // column 500, just off it.
  for (int column = 1; column < kSide; ++column) {
    for (int row = 1; row < kSide; ++row) {
      ASSERT_EQ(turned.states.At(column, row), upright.states.At(kSide - column, kSide - row))
          << column << ", " << row;
    }
  }
}

TEST(ProvedCurve, ParametersTakeTheirValuesAndUnfitProgramsProveNothing) {
  TBitmapPlane plane(300, 200);
  TPlotRecord plot(plane);
  plot.SetWindow(-4, 4, -8, 8);
  TSamplingWatch watch;
  plot.VarK = 2.5;
  plot.ToPostfix("sin(x)+k", plot.ErrorText, plot.Postfix);
  const TPixelStates withK = ProveCurve(plot, 0, 0, {}, watch);
  plot.ToPostfix("sin(x)+2.5", plot.ErrorText, plot.Postfix);
  const TPixelStates withTwo = ProveCurve(plot, 0, 0, {}, watch);
  ASSERT_EQ(withK.Width(), 300);
  ASSERT_EQ(withK.Height(), 200);
  EXPECT_GT(withK.Count(TPixelState::On), 0);
  for (int column = 0; column < 300; ++column) {
    for (int row = 0; row < 200; ++row) ASSERT_EQ(withK.At(column, row), withTwo.At(column, row));
  }
  // "2x" leaves two values: nothing about it is proved.
  plot.ToPostfix("2x", plot.ErrorText, plot.Postfix);
  EXPECT_EQ(ProveCurve(plot, 0, 0, {}, watch).UnknownCount(), 300 * 200);
}

TEST(ProvedCurve, PaintStatesPaintsOnInTheColourAndUnknownInItsTint) {
  EXPECT_EQ(UnknownTint(RGBColor(0, 0, 200)), RGBColor(191, 191, 241));
  EXPECT_EQ(UnknownTint(0xFFFFFF), 0xFFFFFFu);
  TBitmapPlane plane(60, 50);
  TPlotRecord plot(plane);
  plot.FillPlane(10, 20, 30);
  TPixelStates states(60, 50);
  states.Set(3, 4, TPixelState::On);
  states.Set(59, 49, TPixelState::Unknown);
  const TColor color = RGBColor(200, 0, 0);
  PaintStates(plane, states, color);
  for (int row = 0; row < 50; ++row) {
    for (int column = 0; column < 60; ++column) {
      TColor expected = RGBColor(10, 20, 30);
      if (column == 3 && row == 4) expected = color;
      if (column == 59 && row == 49) expected = UnknownTint(color);
      ASSERT_EQ(PixelColor(plane.PlaneBitmap().ScanLine(row) + 3 * column), expected)
          << column << ", " << row;
    }
  }
}

// ---- the standard notation

// Functions of MPFR without a rounding mode of their own, and the rest of
// those the standard notation's curves below need, at 256 bits.
TBig Floor(const TBig& x) {
  TBig r;
  mpfr_floor(r.get(), x.get());
  return r;
}
TBig Minimum(const TBig& a, const TBig& b) { return b < a ? b : a; }

// A curve of the standard notation, with the definitions it may use.
struct TStandardCurveCase {
  TCurveCase curve;  // its text in the standard notation
  std::vector<std::string> definitions;
};

TProof ProveStandard(const TStandardCurveCase& c) {
  TBitmapPlane plane(kSide, kSide);
  TPlotRecord plot(plane);
  plot.SetWindow(c.curve.xMin, c.curve.xMax, c.curve.yMin, c.curve.yMax);
  const TStandardProgram compiled = CompileStandard(c.curve.text, c.definitions);
  EXPECT_FALSE(compiled.Error) << c.curve.text;
  TProvedCurve curve;
  curve.X = compiled.Program;
  TSamplingWatch watch;
  TProof proof{MappingOf(plot), {}};
  proof.states = ProveCurve(curve, proof.mapping, ParameterIntervals(plot), {}, watch);
  return proof;
}

// y = f(x), x from xMin to xMax (-4 to 4 unless told) and y from -8 to 8.
TStandardCurveCase Function(const char* name, const char* text, TFormula formula,
                            std::vector<double> special = {},
                            std::vector<std::string> definitions = {}, double xMin = -4,
                            double xMax = 4) {
  return {{name, TCurveKind::Function, text, "", xMin, xMax, -8, 8, 0, 0, std::move(formula),
           GRAPH2D_FORMULA(t, t), std::move(special), true},
          std::move(definitions)};
}

// The x where log10 x takes each value from `from` to `to` in steps of
// 1/200, finer than a row.
std::vector<double> Steep(double from, double to) {
  std::vector<double> points;
  for (int k = 0; from + k / 200.0 <= to; ++k) points.push_back(std::pow(10.0, from + k / 200.0));
  return points;
}

TEST(ProvedCurve, CurvesOfTheStandardNotationAreDecidedWhole) {
  const std::vector<TStandardCurveCase> cases = {
      // It falls to -8 within 10^-8 of 0, far inside the column's first
      // step, where the test looks for its points one by one.
      Function("log10 x", "log10(x)",
               {[](double x) { return std::log10(x); },
                [](const TBig& x) { return TBig::Unary<mpfr_log10>(x); }},
               Steep(-8, -5)),
      Function("sinh x", "sinh(x)",
               {[](double x) { return std::sinh(x); },
                [](const TBig& x) { return TBig::Unary<mpfr_sinh>(x); }}),
      // Its jumps leave the rows between the steps off.
      Function("floor x", "floor(x)",
               {[](double x) { return std::floor(x); }, [](const TBig& x) { return Floor(x); }},
               {-4, -3, -2, -1, 0, 1, 2, 3}),
      Function("a piecewise definition", "{x < 0: -x, x^2}",
               {[](double x) { return x < 0 ? -x : x * x; },
                [](const TBig& x) { return x < TBig(0) ? -x : x * x; }}),
      Function("a piecewise definition with a jump", "{x < 1: x, x - 2}",
               {[](double x) { return x < 1 ? x : x - 2; },
                [](const TBig& x) { return x < TBig(1) ? x : x - TBig(2); }},
               {1}),
      // From -3 to 3: on the default window its branch 1 - x passes through
      // corners of pixels, which no double can tell.
      Function("min(x, 1 - x)", "min(x, 1 - x)",
               {[](double x) { return std::min(x, 1 - x); },
                [](const TBig& x) { return Minimum(x, TBig(1) - x); }},
               {}, {}, -3, 3),
      Function("the derivative of a definition", "f'(x)",
               {[](double x) { return 3 * x * x - 2; },
                [](const TBig& x) { return TBig(3) * x * x - TBig(2); }},
               {}, {"f(x) = x^3 - 2x"}),
      Function("gamma x", "gamma(x)",
               {[](double x) { return std::tgamma(x); },
                [](const TBig& x) { return TBig::Unary<mpfr_gamma>(x); }}),
  };
  for (const TStandardCurveCase& c : cases) {
    SCOPED_TRACE(c.curve.name);
    const TProof proof = ProveStandard(c);
    EXPECT_GT(proof.states.Count(TPixelState::On), 0);
    CheckAgainstPoints(c.curve, proof);
    EXPECT_EQ(proof.states.UnknownCount(), 0);
  }
}

}  // namespace
