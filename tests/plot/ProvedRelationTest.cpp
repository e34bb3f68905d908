// Proved pictures of relations whose solutions are known, checked against
// points computed independently of the interval evaluation: points along
// each curve from its parametrisation, and points of each pixel where the
// test's own formula for F - G is evaluated, in doubles and at 256 bits
// (MPFR) wherever a value is too near 0 or a point too near a pixel's edge
// for doubles to tell. No solution lies in an off pixel; every on pixel of a
// curve holds a point the test shows; every inside pixel of a region holds
// only points of it, every off pixel none, and every on pixel one.

#include <gtest/gtest.h>

#include <QRegion>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "BigReal.h"
#include "Interrupt.h"
#include "PlotRecord.h"
#include "ProvedRelation.h"

namespace {

using bigtest::TBig;

// A function of x and y, in doubles and at 256 bits; NaN where it is not
// defined.
struct TFormula {
  std::function<double(double, double)> InDoubles;
  std::function<TBig(const TBig&, const TBig&)> Precisely;
};

// A curve along a parameter: x(t), y(t) for t from From to To.
struct TPath {
  std::function<double(double)> X, Y;
  std::function<TBig(const TBig&)> BigX, BigY;
  double From, To;
};

#define GRAPH2D_FORMULA(x, y, expression)                   \
  TFormula {                                                \
    [](double x, double y) -> double {                      \
      using std::sin, std::sqrt, std::fabs;                 \
      return expression;                                    \
    },                                                      \
        [](const TBig& x, const TBig& y) -> TBig {          \
          using bigtest::sin, bigtest::sqrt, bigtest::fabs; \
          return expression;                                \
        }                                                   \
  }

#define GRAPH2D_PATH(t, xOfT, yOfT, from, to)              \
  TPath {                                                  \
    [](double t) -> double {                               \
      using std::sin, std::cos, std::sqrt;                 \
      return xOfT;                                         \
    },                                                     \
        [](double t) -> double {                           \
          using std::sin, std::cos, std::sqrt;             \
          return yOfT;                                     \
        },                                                 \
        [](const TBig& t) -> TBig {                        \
          using bigtest::sin, bigtest::cos, bigtest::sqrt; \
          return xOfT;                                     \
        },                                                 \
        [](const TBig& t) -> TBig {                        \
          using bigtest::sin, bigtest::cos, bigtest::sqrt; \
          return yOfT;                                     \
        },                                                 \
        from, to                                           \
  }

template <class T>
T sq(const T& v) {
  return v * v;
}

struct TLink {
  TFormula difference;                              // F - G of the sides around the sign
  std::vector<TPath> paths;                         // the curve F = G
  std::vector<std::pair<double, double>> isolated;  // its points that paths miss or touch
  double jumpAt = std::nan("");  // F - G jumps at this x: a sign change across it proves nothing
};

struct TRelationCase {
  const char* name;
  const char* text;
  double xMin, xMax, yMin, yMax;
  std::vector<TLink> links;
  bool decidedWhole;  // no pixel may stay unknown
};

constexpr double kPi = 3.141592653589793;

std::vector<TRelationCase> Cases() {
  const TFormula circle4 = GRAPH2D_FORMULA(x, y, x * x + y * y - 4);
  const TPath circle2 = GRAPH2D_PATH(t, 2 * cos(t), 2 * sin(t), 0, 2 * kPi);
  // Bernoulli's lemniscate through the origin, x from -sqrt 2 to sqrt 2.
  const TPath lemniscate =
      GRAPH2D_PATH(t, sqrt(0 * t + 2) * cos(t) / (1 + sin(t) * sin(t)),
                   sqrt(0 * t + 2) * sin(t) * cos(t) / (1 + sin(t) * sin(t)), 0, 2 * kPi);
  return {
      {"a circle",
       "x^2+y^2=4",
       -4,
       4,
       -8,
       8,
       {{circle4, {circle2}, {{0, 2}, {0, -2}, {2, 0}, {-2, 0}}}},
       true},
      {"an ellipse",
       "x^2/9+y^2/4=1",
       -4,
       4,
       -4,
       4,
       {{GRAPH2D_FORMULA(x, y, x * x / 9 + y * y / 4 - 1),
         {GRAPH2D_PATH(t, 3 * cos(t), 2 * sin(t), 0, 2 * kPi)},
         {{3, 0}, {-3, 0}, {0, 2}, {0, -2}}}},
       true},
      {"a hyperbola",
       "x*y=1",
       -4,
       4,
       -4,
       4,
       {{GRAPH2D_FORMULA(x, y, x * y - 1),
         {GRAPH2D_PATH(t, t, 1 / t, 0.2, 5), GRAPH2D_PATH(t, -t, -1 / t, 0.2, 5)},
         {}}},
       true},
      {"two crossing lines",
       "x*y=0",
       -4,
       4,
       -4,
       4,
       {{GRAPH2D_FORMULA(x, y, x * y),
         {GRAPH2D_PATH(t, t, 0 * t, -5, 5), GRAPH2D_PATH(t, 0 * t, t, -5, 5)},
         {}}},
       true},
      {"a lemniscate",
       "(x^2+y^2)^2=2*(x^2-y^2)",
       -1.6,
       1.6,
       -0.8,
       0.8,
       {{GRAPH2D_FORMULA(x, y, sq(x * x + y * y) - 2 * (x * x - y * y)), {lemniscate}, {{0, 0}}}},
       true},
      {"y = sin x written implicitly",
       "sin(x)=y",
       -4,
       4,
       -2,
       2,
       {{GRAPH2D_FORMULA(x, y, sin(x) - y), {GRAPH2D_PATH(t, t, sin(t), -5, 5)}, {}}},
       true},
      {"a single point",
       "x^2+y^2=0",
       -4,
       4,
       -4,
       4,
       {{GRAPH2D_FORMULA(x, y, x * x + y * y), {}, {{0, 0}}}},
       true},
      {"nothing",
       "x^2+y^2=-1",
       -4,
       4,
       -4,
       4,
       {{GRAPH2D_FORMULA(x, y, x * x + y * y + 1), {}, {}}},
       true},
      {"a square on its corner",
       "abs(x)+abs(y)=1",
       -1.5,
       1.5,
       -1.5,
       1.5,
       {{GRAPH2D_FORMULA(x, y, fabs(x) + fabs(y) - 1),
         {GRAPH2D_PATH(t, t, 1 - t, 0, 1), GRAPH2D_PATH(t, -t, 1 - t, 0, 1),
          GRAPH2D_PATH(t, t, t - 1, 0, 1), GRAPH2D_PATH(t, -t, t - 1, 0, 1)},
         {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}},
       true},
      {"a jump",
       "abs(x)/x=y",
       -4,
       4,
       -2,
       2,
       {{GRAPH2D_FORMULA(x, y, fabs(x) / x - y),
         {GRAPH2D_PATH(t, t, 0 * t + 1, 1e-9, 5), GRAPH2D_PATH(t, -t, 0 * t - 1, 1e-9, 5)},
         {},
         0}},
       false},
      // The circle touches the edges of two rows at (0, 2) and (0, -2).
      {"a disc", "x^2+y^2<4", -4, 4, -8, 8, {{circle4, {circle2}, {{0, 2}, {0, -2}}}}, true},
      {"the disc's complement",
       "x^2+y^2>=4",
       -4,
       4,
       -8,
       8,
       {{circle4, {circle2}, {{0, 2}, {0, -2}}}},
       true},
      {"a ring, as a chain",
       "1<x^2+y^2<4",
       -3,
       3,
       -3,
       3,
       {{GRAPH2D_FORMULA(x, y, 1 - (x * x + y * y)),
         {GRAPH2D_PATH(t, cos(t), sin(t), 0, 2 * kPi)},
         {}},
        {circle4, {GRAPH2D_PATH(t, 2 * cos(t), 2 * sin(t), 0, 2 * kPi)}, {}}},
       true},
      {"a corner, as a chain",
       "y<x<2",
       -4,
       4,
       -3,
       3,
       {{GRAPH2D_FORMULA(x, y, y - x), {GRAPH2D_PATH(t, t, t, -5, 2)}, {}},
        {GRAPH2D_FORMULA(x, y, x - 2 + 0 * y), {GRAPH2D_PATH(t, 0 * t + 2, t, -5, 2)}, {}}},
       true},
      {"below a branch that ends at its domain's edge",
       "y<sqrt(x)",
       -3,
       3,
       -3,
       3,
       {{GRAPH2D_FORMULA(x, y, y - sqrt(x)), {GRAPH2D_PATH(t, t * t, t, 0, 2)}, {{0, 0}}}},
       true},
      {"above a wave, its boundary included",
       "y>=sin(x)",
       -4,
       4,
       -2,
       2,
       {{GRAPH2D_FORMULA(x, y, y - sin(x)), {GRAPH2D_PATH(t, t, sin(t), -5, 5)}, {}}},
       true},
  };
}

constexpr int kSide = 500;

TRelation Read(const char* text) {
  auto read = ReadRelation(text);
  if (const auto* message = std::get_if<TRelationMessage>(&read)) {
    ADD_FAILURE() << text << ": " << message->English();
    return std::get<TRelation>(ReadRelation("x=y"));
  }
  return std::get<TRelation>(std::move(read));
}

struct TProof {
  TRelation relation;
  TPlaneMapping mapping;
  TRelationStates states;
};

TProof Prove(const TRelationCase& c, TProofBudget budget = {}, int side = kSide) {
  TBitmapPlane plane(side, side);
  TPlotRecord plot(plane);
  plot.SetWindow(c.xMin, c.xMax, c.yMin, c.yMax);
  TSamplingWatch watch;
  TProof proof{Read(c.text), MappingOf(plot), {}};
  proof.states =
      ProveRelation(proof.relation, proof.mapping, ParameterIntervals(plot), budget, watch);
  return proof;
}

// ---- pixels as exact world rectangles

// A pixel's world rectangle at 256 bits: its edges, as the mapping puts
// them (column c from c - 1/2 to c + 1/2).
struct TBigPixel {
  TBig x0, x1, y0, y1;
};
TBigPixel BigPixel(const TPlaneMapping& m, int column, int row) {
  const auto edgeX = [&m](double u) { return (TBig(u) - TBig(m.OffsetX)) / TBig(m.ScaleX); };
  const auto edgeY = [&m](double v) { return (TBig(m.OffsetY) - TBig(v)) / TBig(m.ScaleY); };
  return {edgeX(column - 0.5), edgeX(column + 0.5), edgeY(row - 0.5), edgeY(row + 0.5)};
}

bool Within(const TBig& w, const TBig& a, const TBig& b) {
  return (a <= w && w <= b) || (b <= w && w <= a);
}

// The pixels that hold a point: one, or the two or four that share the edge
// it lies on, decided at 256 bits near an edge; none off the plane.
std::vector<std::pair<int, int>> PixelsOf(const TPlaneMapping& m, double px, double py,
                                          const std::function<std::pair<TBig, TBig>()>& exact) {
  std::vector<std::pair<int, int>> pixels;
  if (!std::isfinite(px) || !std::isfinite(py)) return pixels;
  const double u = m.ScaleX * px + m.OffsetX;
  const double v = m.OffsetY - m.ScaleY * py;
  if (!(std::fabs(u) < 1e6 && std::fabs(v) < 1e6)) return pixels;
  const auto nearEdge = [](double w) { return std::fabs(w - std::floor(w) - 0.5) < 1e-6; };
  const int cu = static_cast<int>(std::lround(u));
  const int cv = static_cast<int>(std::lround(v));
  if (!nearEdge(u) && !nearEdge(v)) {
    if (cu >= 0 && cu < m.Width && cv >= 0 && cv < m.Height) pixels.emplace_back(cu, cv);
    return pixels;
  }
  const auto [bx, by] = exact();
  for (int c = cu - 1; c <= cu + 1; ++c) {
    for (int r = cv - 1; r <= cv + 1; ++r) {
      if (c < 0 || c >= m.Width || r < 0 || r >= m.Height) continue;
      const TBigPixel p = BigPixel(m, c, r);
      if (Within(bx, p.x0, p.x1) && Within(by, p.y0, p.y1)) pixels.emplace_back(c, r);
    }
  }
  return pixels;
}

// ---- the sign of F - G, proved by the test's own arithmetic

enum class TSignSeen { Negative, Zero, Positive, Undefined };

// Doubles where their value is far from 0, 256 bits elsewhere.
TSignSeen SignAt(const TFormula& f, double x, double y) {
  const double d = f.InDoubles(x, y);
  if (std::isnan(d)) return TSignSeen::Undefined;
  if (std::fabs(d) > 1e-9) return d < 0 ? TSignSeen::Negative : TSignSeen::Positive;
  const TBig b = f.Precisely(TBig(x), TBig(y));
  if (b.IsNaN()) return TSignSeen::Undefined;
  const int s = Compare(b, TBig(0));
  return s < 0 ? TSignSeen::Negative : (s > 0 ? TSignSeen::Positive : TSignSeen::Zero);
}
TSignSeen SignAt(const TFormula& f, const TBig& x, const TBig& y) {
  const TBig b = f.Precisely(x, y);
  if (b.IsNaN()) return TSignSeen::Undefined;
  const int s = Compare(b, TBig(0));
  return s < 0 ? TSignSeen::Negative : (s > 0 ? TSignSeen::Positive : TSignSeen::Zero);
}

bool Satisfies(TRelationSign sign, TSignSeen s) {
  switch (sign) {
    case TRelationSign::Equal:
      return s == TSignSeen::Zero;
    case TRelationSign::Less:
      return s == TSignSeen::Negative;
    case TRelationSign::LessEqual:
      return s == TSignSeen::Negative || s == TSignSeen::Zero;
    case TRelationSign::Greater:
      return s == TSignSeen::Positive;
    case TRelationSign::GreaterEqual:
      return s == TSignSeen::Positive || s == TSignSeen::Zero;
  }
  return false;
}

// Points of a pixel: n - 1 by n - 1 inside it, in doubles, far enough from
// its edges that rounding keeps them there.
template <class TVisit>
bool AnyInnerPoint(const TPlaneMapping& m, int column, int row, int n, TVisit visit) {
  for (int i = 1; i < n; ++i) {
    const double x = (column - 0.5 + static_cast<double>(i) / n - m.OffsetX) / m.ScaleX;
    for (int j = 1; j < n; ++j) {
      const double y = (m.OffsetY - (row - 0.5 + static_cast<double>(j) / n)) / m.ScaleY;
      if (visit(x, y)) return true;
    }
  }
  return false;
}

// A solution of the link's equation in the pixel: an isolated one, or two
// neighbouring points of a grid over the pixel between which F - G changes
// its sign (F - G is continuous wherever the cases define it), or a grid
// point where it is 0. The grid is looked at in doubles first, then with
// its edges at 256 bits.
bool HoldsSolution(const TLink& link, const TPlaneMapping& m, int column, int row) {
  const TBigPixel p = BigPixel(m, column, row);
  for (const auto& [x, y] : link.isolated) {
    if (Within(TBig(x), p.x0, p.x1) && Within(TBig(y), p.y0, p.y1)) return true;
  }
  // The grid's points by column (n of them) and row; each column's side of
  // the jump, if any (0 on it).
  struct TGrid {
    int n = 0;
    std::vector<TSignSeen> signs;
    std::vector<int> sides;
  };
  const auto sideOf = [&link](const TBig& x) {
    return std::isnan(link.jumpAt) ? 1 : Compare(x, TBig(link.jumpAt));
  };
  const auto changes = [](const TGrid& grid) {
    const int n = grid.n;
    const auto at = [&grid, n](int i, int j) {
      return grid.signs[static_cast<std::size_t>(i * n + j)];
    };
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        const TSignSeen s = at(i, j);
        if (s == TSignSeen::Zero) return true;
        for (const auto& [di, dj] : {std::pair{1, 0}, std::pair{0, 1}}) {
          if (i + di >= n || j + dj >= n) continue;
          const int side = grid.sides[static_cast<std::size_t>(i)];
          if (side == 0 || side != grid.sides[static_cast<std::size_t>(i + di)]) continue;
          const TSignSeen t = at(i + di, j + dj);
          if ((s == TSignSeen::Negative && t == TSignSeen::Positive) ||
              (s == TSignSeen::Positive && t == TSignSeen::Negative)) {
            return true;
          }
        }
      }
    }
    return false;
  };
  for (int n : {8, 64}) {
    TGrid grid;
    grid.n = n - 1;
    for (int i = 1; i < n; ++i) {
      grid.sides.push_back(
          sideOf(TBig((column - 0.5 + static_cast<double>(i) / n - m.OffsetX) / m.ScaleX)));
    }
    AnyInnerPoint(m, column, row, n, [&](double x, double y) {
      grid.signs.push_back(SignAt(link.difference, x, y));
      return false;
    });
    if (changes(grid)) return true;
  }
  TGrid grid;
  grid.n = 33;
  for (int i = 0; i < grid.n; ++i) {
    const TBig x = p.x0 + (p.x1 - p.x0) * TBig(i) / TBig(grid.n - 1);
    grid.sides.push_back(sideOf(x));
    for (int j = 0; j < grid.n; ++j) {
      const TBig y = p.y0 + (p.y1 - p.y0) * TBig(j) / TBig(grid.n - 1);
      grid.signs.push_back(SignAt(link.difference, x, y));
    }
  }
  return changes(grid);
}

// Points of each path, finely spaced, with the pixels that hold them.
template <class TVisit>
void ForPathPoints(const TLink& link, const TPlaneMapping& m, TVisit visit) {
  constexpr int kCount = 1 << 16;
  for (const TPath& path : link.paths) {
    for (int i = 0; i <= kCount; ++i) {
      const double t = path.From + (path.To - path.From) * i / kCount;
      for (const auto& pixel : PixelsOf(m, path.X(t), path.Y(t), [&path, t] {
             return std::pair{path.BigX(TBig(t)), path.BigY(TBig(t))};
           })) {
        visit(pixel);
      }
    }
  }
  for (const auto& [x, y] : link.isolated) {
    for (const auto& pixel : PixelsOf(m, x, y, [x = x, y = y] {
           return std::pair{TBig(x), TBig(y)};
         })) {
      visit(pixel);
    }
  }
}

// Checks each curve of a proof: no point of it in an off pixel, a solution
// in each on pixel.
void CheckCurves(const TRelationCase& c, const TProof& proof) {
  ASSERT_EQ(proof.states.Curves.size(), c.links.size());
  for (std::size_t i = 0; i < c.links.size(); ++i) {
    SCOPED_TRACE("curve " + std::to_string(i));
    const TPixelStates& curve = proof.states.Curves[i];
    int failures = 0;
    ForPathPoints(c.links[i], proof.mapping, [&](std::pair<int, int> pixel) {
      if (curve.At(pixel.first, pixel.second) == TPixelState::Off && ++failures <= 5) {
        ADD_FAILURE() << "a solution lies in the off pixel " << pixel.first << ", " << pixel.second;
      }
    });
    for (int row = 0; row < curve.Height(); ++row) {
      for (int column = 0; column < curve.Width(); ++column) {
        if (curve.At(column, row) != TPixelState::On) continue;
        if (!HoldsSolution(c.links[i], proof.mapping, column, row) && ++failures <= 5) {
          ADD_FAILURE() << "no solution found in the on pixel " << column << ", " << row;
        }
      }
    }
  }
}

// Whether the relation holds at a point, by the test's formulas.
bool HoldsAt(const TRelationCase& c, const TRelation& relation, double x, double y) {
  for (std::size_t i = 0; i < c.links.size(); ++i) {
    if (!Satisfies(relation.Signs[i], SignAt(c.links[i].difference, x, y))) return false;
  }
  return true;
}

bool HoldsAt(const TRelationCase& c, const TRelation& relation, const TBig& x, const TBig& y) {
  for (std::size_t i = 0; i < c.links.size(); ++i) {
    if (!Satisfies(relation.Signs[i], SignAt(c.links[i].difference, x, y))) return false;
  }
  return true;
}

// A point of the region in the pixel, its edges and corners included (at
// 256 bits): the region may hold no more than a corner of it.
bool HoldsRegionPoint(const TRelationCase& c, const TRelation& relation, const TPlaneMapping& m,
                      int column, int row) {
  if (AnyInnerPoint(m, column, row, 16,
                    [&](double x, double y) { return HoldsAt(c, relation, x, y); })) {
    return true;
  }
  constexpr int kEdgeGrid = 33;
  const TBigPixel p = BigPixel(m, column, row);
  for (int i = 0; i < kEdgeGrid; ++i) {
    const TBig x = p.x0 + (p.x1 - p.x0) * TBig(i) / TBig(kEdgeGrid - 1);
    for (int j = 0; j < kEdgeGrid; ++j) {
      if (HoldsAt(c, relation, x, p.y0 + (p.y1 - p.y0) * TBig(j) / TBig(kEdgeGrid - 1))) {
        return true;
      }
    }
  }
  return false;
}

// Checks the region of an inequality: each inside pixel holds only points
// of it, each off pixel none, each on pixel some (one of its points, or a
// point of a boundary that belongs to the region).
void CheckRegion(const TRelationCase& c, const TProof& proof) {
  const TPixelStates& region = proof.states.Region;
  const TPlaneMapping& m = proof.mapping;
  ASSERT_EQ(region.Width(), m.Width);
  int failures = 0;
  // The boundary of a strict sign is no part of the region; that of a
  // single sign <= or >= is.
  std::set<std::pair<int, int>> boundaryPoints;
  for (std::size_t i = 0; i < c.links.size(); ++i) {
    const bool strict = proof.relation.IsStrict(i);
    if (!strict && c.links.size() > 1) continue;
    ForPathPoints(c.links[i], m, [&](std::pair<int, int> pixel) {
      if (!strict) {
        boundaryPoints.insert(pixel);
      } else if (region.At(pixel.first, pixel.second) == TPixelState::Inside && ++failures <= 5) {
        ADD_FAILURE() << "a point of the strict boundary lies in the inside pixel " << pixel.first
                      << ", " << pixel.second;
      }
    });
  }
  for (int row = 0; row < m.Height; ++row) {
    for (int column = 0; column < m.Width; ++column) {
      const auto holds = [&](double x, double y) { return HoldsAt(c, proof.relation, x, y); };
      const auto fails = [&](double x, double y) { return !holds(x, y); };
      bool wrong = false;
      switch (region.At(column, row)) {
        case TPixelState::Inside:
          wrong = AnyInnerPoint(m, column, row, 6, fails);
          break;
        case TPixelState::Off:
          wrong =
              AnyInnerPoint(m, column, row, 6, holds) || boundaryPoints.count({column, row}) != 0;
          break;
        case TPixelState::On:
          wrong = boundaryPoints.count({column, row}) == 0 &&
                  !HoldsRegionPoint(c, proof.relation, m, column, row);
          break;
        case TPixelState::Unknown:
          break;
      }
      if (wrong && ++failures <= 5) {
        ADD_FAILURE() << "the region's pixel " << column << ", " << row << " is wrongly "
                      << static_cast<int>(region.At(column, row));
      }
    }
  }
}

void Check(const TRelationCase& c, const TProof& proof) {
  CheckCurves(c, proof);
  if (!proof.relation.IsEquation()) CheckRegion(c, proof);
}

TEST(ProvedRelation, KnownRelationsAgreeWithPointsComputedIndependently) {
  for (const TRelationCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TProof proof = Prove(c);
    EXPECT_FALSE(proof.states.Statistics.Stopped);
    Check(c, proof);
    if (c.decidedWhole) {
      EXPECT_EQ(proof.states.UnknownCount(), 0);
    }
  }
}

// A budget spent long before the pictures are decided leaves pixels unknown,
// never a wrong state: in the tiles the proof reached, in the pixel it was
// splitting when the budget ended, and in those it never reached.
TEST(ProvedRelation, ASmallBudgetLeavesUnknownPixelsButNoWrongOnes) {
  for (std::int64_t budget : {0, 200, 1000}) {
    SCOPED_TRACE(budget);
    std::int64_t unknown = 0;
    for (const TRelationCase& c : Cases()) {
      SCOPED_TRACE(c.name);
      const TProof proof = Prove(c, TProofBudget{budget});
      Check(c, proof);
      unknown += proof.states.UnknownCount();
    }
    EXPECT_GT(unknown, 0);
  }
}

// A case by name.
TRelationCase Case(const std::string& name) {
  for (const TRelationCase& c : Cases()) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << name;
  return Cases().front();
}

void ExpectSameStates(const TPixelStates& a, const TPixelStates& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  for (int row = 0; row < a.Height(); ++row) {
    for (int column = 0; column < a.Width(); ++column) {
      ASSERT_EQ(a.At(column, row), b.At(column, row)) << column << ", " << row;
    }
  }
}

// Stops the proof at its n-th poll, and notes what it was told.
class TStoppingWatch final : public TSamplingWatch {
 public:
  explicit TStoppingWatch(int polls) : polls_(polls) {}
  void Begin(const std::int32_t& done, std::int32_t expected) override {
    done_ = &done;
    expected_ = expected;
  }
  void Poll() override {
    if (--polls_ == 0) {
      doneWhenStopped_ = *done_;
      throw DrawInterrupted();
    }
  }
  void End() override { ended_ = true; }
  const std::int32_t* done_ = nullptr;
  std::int32_t expected_ = 0;
  std::int32_t doneWhenStopped_ = -1;
  bool ended_ = false;

 private:
  int polls_;
};

TEST(ProvedRelation, AStoppedProofKeepsWhatItProvedAndLeavesTheRestUnknown) {
  const TRelationCase ring = Case("a ring, as a chain");
  const TProof whole = Prove(ring);
  TBitmapPlane plane(kSide, kSide);
  TPlotRecord plot(plane);
  plot.SetWindow(ring.xMin, ring.xMax, ring.yMin, ring.yMax);
  TStoppingWatch watch(40);
  const TRelationStates stopped = ProveRelation(plot, whole.relation, {}, watch);
  EXPECT_TRUE(stopped.Statistics.Stopped);
  EXPECT_TRUE(watch.ended_);
  // Stopped after some parts of the plane, before the others.
  ASSERT_GT(watch.doneWhenStopped_, 0);
  ASSERT_LT(watch.doneWhenStopped_, watch.expected_);
  // Whatever is not unknown is as the whole proof has it.
  std::vector<const TPixelStates*> layers = {&stopped.Region};
  for (const TPixelStates& curve : stopped.Curves) layers.push_back(&curve);
  std::vector<const TPixelStates*> wholeLayers = {&whole.states.Region};
  for (const TPixelStates& curve : whole.states.Curves) wholeLayers.push_back(&curve);
  for (std::size_t l = 0; l < layers.size(); ++l) {
    std::int64_t decided = 0;
    for (int row = 0; row < kSide; ++row) {
      for (int column = 0; column < kSide; ++column) {
        const TPixelState state = layers[l]->At(column, row);
        if (state == TPixelState::Unknown) continue;
        ++decided;
        ASSERT_EQ(state, wholeLayers[l]->At(column, row)) << l << ": " << column << ", " << row;
      }
    }
    EXPECT_GT(decided, 0);
    EXPECT_LT(decided, std::int64_t{kSide} * kSide);
  }
}

TEST(ProvedRelation, AMirroredWindowMirrorsThePicture) {
  TRelationCase mirrored = Case("below a branch that ends at its domain's edge");
  const TProof upright = Prove(mirrored);
  std::swap(mirrored.xMin, mirrored.xMax);
  std::swap(mirrored.yMin, mirrored.yMax);
  const TProof turned = Prove(mirrored);
  // Column 0 of the turned plane is centred on x = 3, the upright plane's
  // column 500, just off it.
  const auto expectTurned = [](const TPixelStates& a, const TPixelStates& b) {
    for (int column = 1; column < kSide; ++column) {
      for (int row = 1; row < kSide; ++row) {
        ASSERT_EQ(a.At(column, row), b.At(kSide - column, kSide - row)) << column << ", " << row;
      }
    }
  };
  expectTurned(turned.states.Region, upright.states.Region);
  expectTurned(turned.states.Curves[0], upright.states.Curves[0]);
}

// Each link's boundary is drawn only where the other links may hold: y = x
// left of x = 2, and x = 2 below y = 2.
TEST(ProvedRelation, AChainDrawsEachBoundaryOnlyWhereItBoundsTheRegion) {
  const TProof proof = Prove(Case("a corner, as a chain"));
  const TPlaneMapping& m = proof.mapping;
  const int column2 = static_cast<int>(std::lround(m.ScaleX * 2 + m.OffsetX));
  const int row2 = static_cast<int>(std::lround(m.OffsetY - m.ScaleY * 2));
  std::int64_t diagonal = 0, upright = 0;
  for (int row = 0; row < m.Height; ++row) {
    for (int column = 0; column < m.Width; ++column) {
      if (proof.states.Curves[0].At(column, row) == TPixelState::On) {
        ++diagonal;
        EXPECT_LE(column, column2 + 1) << row;
      }
      if (proof.states.Curves[1].At(column, row) == TPixelState::On) {
        ++upright;
        EXPECT_GE(row, row2 - 1) << column;
      }
    }
  }
  EXPECT_GT(diagonal, column2 - 10);
  EXPECT_GT(upright, m.Height - row2 - 10);
}

TEST(ProvedRelation, ParametersTakeTheirValuesAndUnfitRelationsProveNothing) {
  TBitmapPlane plane(300, 200);
  TPlotRecord plot(plane);
  plot.SetWindow(-4, 4, -8, 8);
  plot.VarK = 4;
  plot.VarT = 0.5;
  TSamplingWatch watch;
  const auto prove = [&](const char* text) {
    return ProveRelation(plot, std::get<TRelation>(ReadRelation(text)), {}, watch);
  };
  for (const auto& [withParameters, withNumbers] :
       {std::pair{"x^2+y^2=k", "x^2+y^2=4"}, std::pair{"t*x<y<=k", "0.5*x<y<=4"}}) {
    SCOPED_TRACE(withParameters);
    const TRelationStates a = prove(withParameters);
    const TRelationStates b = prove(withNumbers);
    ASSERT_EQ(a.Curves.size(), b.Curves.size());
    for (std::size_t i = 0; i < a.Curves.size(); ++i) {
      EXPECT_GT(a.Curves[i].Count(TPixelState::On), 0);
      ExpectSameStates(a.Curves[i], b.Curves[i]);
    }
    if (a.Region.Width() > 0) ExpectSameStates(a.Region, b.Region);
  }
  // A side that leaves two values, or a sign without its sides, proves
  // nothing.
  TRelation unfit = std::get<TRelation>(ReadRelation("x=y"));
  std::string error;
  ToPostfix("2x", error, unfit.Sides[1]);
  EXPECT_EQ(ProveRelation(plot, unfit, {}, watch).UnknownCount(), 300 * 200);
  TRelation lopsided = std::get<TRelation>(ReadRelation("x<y"));
  lopsided.Sides.pop_back();
  EXPECT_EQ(ProveRelation(plot, lopsided, {}, watch).UnknownCount(), 300 * 200);
}

TEST(ProvedRelation, PaintRelationTintsTheRegionAndDrawsItsBoundaryOverIt) {
  constexpr int kWidth = 30, kHeight = 6;
  TBitmapPlane plane(kWidth, kHeight);
  TRelationStates states;
  states.Region = TPixelStates(kWidth, kHeight);
  states.Curves.emplace_back(kWidth, kHeight);
  states.Dashed.push_back(false);
  // The region: a row inside, one partly, one unknown; its boundary along
  // the partly inside row, an unknown pixel at its end.
  for (int column = 0; column < kWidth; ++column) {
    states.Region.Set(column, 3, TPixelState::Inside);
    states.Region.Set(column, 2, TPixelState::On);
    states.Region.Set(column, 1, TPixelState::Unknown);
    states.Curves[0].Set(column, 2, column < 24 ? TPixelState::On : TPixelState::Off);
  }
  states.Curves[0].Set(29, 2, TPixelState::Unknown);
  const TColor color = RGBColor(0, 0, 200);
  const TColor inside = RGBColor(160, 160, 235);  // 6/16 of the way from white
  const TColor edge = RGBColor(208, 208, 245);    // 3/16
  for (bool dashed : {false, true}) {
    SCOPED_TRACE(dashed);
    plane.PlaneBitmap().Image().fill(Qt::white);
    plane.PlaneBitmap().TakeChanges();
    states.Dashed[0] = dashed;
    PaintRelation(plane, states, color);
    for (int row = 0; row < kHeight; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        TColor expected = 0xFFFFFF;
        if (row == 3) expected = inside;
        if (row == 1) expected = edge;
        if (row == 2) {
          // Dashes of 6 pixels and gaps of 4 from the left end of the line,
          // its gaps showing the region under it.
          const bool drawn = column < 24 && (!dashed || column % 10 < 6);
          expected = drawn ? color : (column == 29 ? UnknownTint(color) : edge);
        }
        ASSERT_EQ(PixelColor(plane.PlaneBitmap().ScanLine(row) + 3 * column), expected)
            << column << ", " << row;
      }
    }
    // What was painted is noted, so a plane that shows its changes shows it.
    QRegion changed;
    for (const QRect& rect : plane.PlaneBitmap().TakeChanges()) changed += rect;
    EXPECT_TRUE(changed.contains(QRect(0, 1, kWidth, 3)));
  }
}

// Dashes go across a curve several pixels thick: along it, each step of the
// walk from its first pixel reaches the pixels that lie side by side there.
TEST(ProvedRelation, DashesCrossAThickCurve) {
  TPixelStates band(40, 8);
  for (int column = 5; column < 35; ++column) {
    for (int row = 2; row < 5; ++row) band.Set(column, row, TPixelState::On);
  }
  band.Set(0, 0, TPixelState::Unknown);
  const TPixelStates dashed = DashedCurve(band);
  for (int column = 0; column < 40; ++column) {
    for (int row = 0; row < 8; ++row) {
      TPixelState expected = band.At(column, row);
      if (expected == TPixelState::On && (column - 5) % 10 >= 6) expected = TPixelState::Off;
      ASSERT_EQ(dashed.At(column, row), expected) << column << ", " << row;
    }
  }
}

}  // namespace
