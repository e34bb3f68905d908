// The breaks of a curve classified, and its asymptotes as x -> +-inf.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "Analysis.h"
#include "AnalysisSupport.h"

namespace analysis {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Ulp(double y) {
  const double a = std::fabs(y);
  return std::nextafter(a, kInfinity) - a;
}

// What the engine's values do towards a point from one side.
struct TSide {
  enum class TKind : std::uint8_t {
    Nowhere,    // the function has no value on this side (proved)
    Unknown,    // too few of the engine's values to tell
    Diverges,   // |f| keeps growing at an undiminished rate
    Converges,  // the values settle on Limit, within Error
    Unsettled,  // neither
  } Kind = TKind::Unknown;
  double Limit = 0, Error = 0;
  double Last = kNaN;          // the value nearest the point
  double LastX = kNaN;         // where
  double LastDistance = 0;     // how far from the point
  bool EngineRefuses = false;  // the engine has no value nearer the point
  bool EngineEdge = false;     // and its edge is the last value
};

// Halves the distance to p from `reach` away on one side (direction -1:
// the left) until the doubles end or the engine refuses, the refusal's edge
// narrowed to the last double with a value.
TSide Approach(TProgramCurve& f, double p, int direction, double reach) {
  TSide side;
  const double near = direction < 0 ? std::nextafter(p, -kInfinity) : std::nextafter(p, kInfinity);
  const double far = p + direction * reach;
  const TEnclosure around = direction < 0 ? f.Over(far, near) : f.Over(near, far);
  if (around.IsEmpty()) {
    side.Kind = TSide::TKind::Nowhere;
    return side;
  }
  std::vector<double> xs, ys;
  double d = reach;
  double lastDefined = kNaN;
  for (int k = 0; k < 1100; ++k, d /= 2) {
    const double x = p + direction * d;
    if (direction < 0 ? !(x < p) : !(x > p)) break;
    const TPointValue v = f.At(x);
    if (v.Defined()) {
      if (!xs.empty() && x == xs.back()) continue;
      xs.push_back(x);
      ys.push_back(v.Y);
      lastDefined = x;
      continue;
    }
    if (xs.empty()) continue;
    // The engine refuses from here on: its edge, on the doubles.
    TOrder in = OrderOf(lastDefined), out = OrderOf(x);
    double inY = ys.back();
    while (Distance(std::min(in, out), std::max(in, out)) > 1) {
      const TOrder m = OrderMidpoint(std::min(in, out), std::max(in, out));
      const TPointValue w = f.At(DoubleOf(m));
      if (w.Defined()) {
        in = m;
        inY = w.Y;
      } else {
        out = m;
      }
    }
    if (DoubleOf(in) != xs.back()) {
      xs.push_back(DoubleOf(in));
      ys.push_back(inY);
      side.EngineEdge = true;
    }
    side.EngineRefuses = true;
    break;
  }
  if (xs.empty()) return side;
  side.Last = ys.back();
  side.LastX = xs.back();
  side.LastDistance = std::fabs(xs.back() - p);
  // The distance halves from one value to the next up to the engine's
  // edge, which comes at any distance: only the halvings tell the trend.
  const std::size_t n = ys.size() - (side.EngineEdge ? 1 : 0);
  if (n < 4) return side;
  std::vector<Extended> steps(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) steps[k] = Extended{ys[k + 1]} - ys[k];
  // Growing: the last dozen steps all away from 0, none much smaller than
  // the first of them (a pole grows by a factor, a logarithm by a constant
  // step each time the distance halves; a limit's steps shrink).
  const std::size_t window = std::min<std::size_t>(12, n - 1);
  const std::size_t first = n - 1 - window;
  const int outward = ys[n - 1] > 0 ? 1 : (ys[n - 1] < 0 ? -1 : 0);
  bool grows = outward != 0 && std::fabs(Extended{ys[n - 1]}) > std::fabs(Extended{ys[first]});
  for (std::size_t k = first; grows && k + 1 < n; ++k) {
    grows = (steps[k] > 0 ? 1 : (steps[k] < 0 ? -1 : 0)) == outward &&
            std::fabs(steps[k]) >= std::fabs(steps[first]) / 2;
  }
  if (grows) {
    side.Kind = TSide::TKind::Diverges;
    return side;
  }
  // Settling: the least step (the nearest of equals; the first few steps,
  // far out, may meet by chance: 0.5 ln 0.5 = 0.25 ln 0.25) against the
  // largest before it, a millionth of it or rounding. Beyond the least
  // step the values may grow ragged again by cancellation near the point
  // ((sqrt(x+1)-1)/x), which the limit leaves out.
  const std::size_t from = std::min<std::size_t>(3, steps.size() - 1);
  std::size_t least = from;
  Extended largest = 0;
  for (std::size_t k = from; k < steps.size(); ++k) {
    if (std::fabs(steps[k]) <= std::fabs(steps[least])) least = k;
  }
  for (std::size_t k = 0; k <= least; ++k) largest = std::max(largest, std::fabs(steps[k]));
  const Extended smallest = std::fabs(steps[least]);
  const double limit = ys[least + 1];
  if (largest == 0 || smallest <= largest * 1e-6L || smallest <= 4 * Extended{Ulp(limit)}) {
    side.Kind = TSide::TKind::Converges;
    side.Limit = limit;
    side.Error = static_cast<double>(2 * smallest) + 2 * Ulp(limit);
    return side;
  }
  side.Kind = TSide::TKind::Unsettled;
  return side;
}

// Whether the interval evaluator proves f undefined at a point of [from,
// to]: at its ends, its middle, 0 and the doubles where the engine refuses.
bool ProvedUndefinedIn(TProgramCurve& f, double from, double to) {
  std::vector<double> points = {from, to, from / 2 + to / 2, OrderMidpoint(from, to)};
  if (from <= 0 && 0 <= to) points.push_back(0);
  for (const double x : points) {
    if (f.Over(x, x).IsEmpty()) return true;
  }
  return false;
}

}  // namespace

TBreakOutcome ClassifyBreak(TProgramCurve& f, double from, double to, double reach) {
  TBreakOutcome out;
  const TSide left = Approach(f, from, -1, reach);
  const TSide right = Approach(f, to, 1, reach);
  using K = TSide::TKind;
  const bool leftGrows = left.Kind == K::Diverges, rightGrows = right.Kind == K::Diverges;
  if (leftGrows || rightGrows) {
    TFeature pole;
    pole.Kind = TFeatureKind::VerticalAsymptote;
    pole.X = from;
    pole.XTo = to;
    pole.Y = left.Last;
    pole.YTo = right.Last;
    pole.Sides =
        leftGrows && rightGrows ? TSides::Both : (leftGrows ? TSides::Left : TSides::Right);
    pole.Bound = leftGrows && rightGrows ? std::min(std::fabs(left.Last), std::fabs(right.Last))
                                         : std::fabs(leftGrows ? left.Last : right.Last);
    pole.Within = leftGrows && rightGrows ? std::max(left.LastDistance, right.LastDistance)
                                          : (leftGrows ? left.LastDistance : right.LastDistance);
    out.Features.push_back(pole);
    out.Explained = true;
    out.Pole = true;
    return out;
  }
  if (left.Kind == K::Converges && right.Kind == K::Converges) {
    const double spread = std::fabs(left.Limit - right.Limit);
    const double tolerance = 8 * (left.Error + right.Error) +
                             16 * Ulp(std::max(std::fabs(left.Limit), std::fabs(right.Limit)));
    const TGap gap{std::min(from, left.LastX), std::max(to, right.LastX), left.Limit, right.Limit};
    if (spread <= tolerance) {
      // Both sides alike: a hole where f is proved to have no value, or
      // where the engine has none (tan(x)*cos(x) at pi/2, which lies between
      // doubles, at each of which f has a value); where f and the engine have
      // values at every point looked at, no break is shown at all.
      out.Explained = true;
      if (!left.EngineRefuses && !right.EngineRefuses && !ProvedUndefinedIn(f, from, to)) {
        return out;
      }
      TFeature hole;
      hole.Kind = TFeatureKind::Hole;
      hole.X = from;
      hole.XTo = to;
      hole.Y = hole.YTo = left.Limit / 2 + right.Limit / 2;
      hole.Within = spread + left.Error + right.Error;
      out.Features.push_back(hole);
      out.Gaps.push_back(gap);
      return out;
    }
    TFeature jump;
    jump.Kind = TFeatureKind::Jump;
    jump.X = from;
    jump.XTo = to;
    jump.Y = left.Limit;
    jump.YTo = right.Limit;
    jump.Within = left.Error + right.Error;
    out.Features.push_back(jump);
    out.Gaps.push_back(gap);
    out.Explained = true;
    return out;
  }
  // An edge of the domain (one side has no value), or a point of its own.
  const bool leftNowhere = left.Kind == K::Nowhere, rightNowhere = right.Kind == K::Nowhere;
  if ((leftNowhere && (right.Kind == K::Converges || rightNowhere)) ||
      (rightNowhere && left.Kind == K::Converges)) {
    out.Explained = true;
    return out;
  }
  if (left.Kind == K::Unsettled || right.Kind == K::Unsettled) {
    TFeature unsettled;
    unsettled.Kind = TFeatureKind::Break;
    unsettled.X = from;
    unsettled.XTo = to;
    unsettled.Y = left.Last;
    unsettled.YTo = right.Last;
    out.Features.push_back(unsettled);
    out.Explained = true;
    out.Pole = true;
  }
  return out;
}

// ---- asymptotes

namespace {

// The double in [lo, hi] with the fewest significant digits.
double Shortest(double lo, double hi) {
  if (lo <= 0 && 0 <= hi) return 0;
  const double middle = lo / 2 + hi / 2;
  for (int digits = 1; digits <= 17; ++digits) {
    std::array<char, 40> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), middle,
                                       std::chars_format::scientific, digits - 1);
    double value = 0;
    std::from_chars(text.data(), written.ptr, value);
    if (lo <= value && value <= hi) return value;
  }
  return middle;
}

struct TLimit {
  double Value = 0;
  double Beyond = 0;  // for |x| >= Beyond
  double Within = 0;  // f lies within this of Value there
};

// The limit of a program as x -> direction * inf: the enclosures of f over
// [2^e, +inf) for growing e, the tightest giving the value, the first that
// is tight to 2^-40 of it where it is approached.
std::optional<TLimit> LimitOf(TProgramCurve& f, const TPostfixProgram& program, int direction) {
  std::optional<TInterval> tightest;
  std::vector<std::pair<double, TInterval>> seen;
  for (const int e : {10, 20, 40, 80, 160, 320, 640, 1000}) {
    const double m = std::ldexp(1.0, e);
    const TEnclosure enclosure =
        direction > 0 ? f.OverWith(program, m, kInfinity) : f.OverWith(program, -kInfinity, -m);
    if (enclosure.IsEmpty() || enclosure.Decoration() < TDecoration::Defined) return std::nullopt;
    const TInterval hull = enclosure.Hull();
    if (!std::isfinite(hull.Lo) || !std::isfinite(hull.Hi)) continue;
    seen.emplace_back(m, hull);
    if (!tightest || hull.Hi - hull.Lo <= tightest->Hi - tightest->Lo) tightest = hull;
  }
  if (!tightest) return std::nullopt;
  const double value = Shortest(tightest->Lo, tightest->Hi);
  const double tolerance = 0x1p-40 * std::max(1.0, std::fabs(value));
  for (const auto& [m, hull] : seen) {
    const double within = std::max(std::fabs(hull.Lo - value), std::fabs(hull.Hi - value));
    if (hull.Contains(value) && within <= tolerance) return TLimit{value, m, within};
  }
  return std::nullopt;
}

bool IsVariable(std::uint8_t kind) {
  return kind == 'K' || kind == 'N' || kind == 'R' || kind == 'S' || kind == 'T' || kind == 'X' ||
         kind == 'Y' || kind == 'Z';
}

bool IsBinary(std::uint8_t kind) {
  return kind == '+' || kind == '-' || kind == '*' || kind == '/' || kind == '^';
}

// How many values an item leaves on the stack, less those it takes.
int StackEffect(std::uint8_t kind) {
  if (kind == kindNumber || IsVariable(kind)) return 1;
  if (IsBinary(kind)) return -1;
  return 0;
}

std::size_t ProgramLength(const TPostfixProgram& program) {
  std::size_t n = 0;
  while (n < program.size() && program[n].Kind != kindEnd) ++n;
  return n;
}

TPostfixProgram Piece(const TPostfixProgram& program, std::size_t from, std::size_t to) {
  TPostfixProgram piece{};
  for (TPostfixItem& item : piece) item = {kindEnd, 0};
  for (std::size_t i = from; i < to; ++i) piece[i - from] = program[i];
  return piece;
}

struct TTerm {
  int Sign = 1;
  TPostfixProgram Program{};
};

// The terms of a sum (or difference) at the top of the program, with their
// signs; a program that is no sum is one term.
void Terms(const TPostfixProgram& program, int sign, std::vector<TTerm>& terms, int depth = 0) {
  const std::size_t n = ProgramLength(program);
  if (n == 0) return;
  const std::uint8_t top = program[n - 1].Kind;
  if (depth < 64 && top == opNeg) {
    Terms(Piece(program, 0, n - 1), -sign, terms, depth + 1);
    return;
  }
  if (depth < 64 && (top == '+' || top == '-') && n >= 3) {
    int count = 0;
    std::size_t start = n - 1;
    while (start-- > 0) {
      count += StackEffect(program[start].Kind);
      if (count == 1) break;
    }
    if (count == 1 && start > 0) {
      Terms(Piece(program, 0, start), sign, terms, depth + 1);
      Terms(Piece(program, start, n - 1), top == '-' ? -sign : sign, terms, depth + 1);
      return;
    }
  }
  terms.push_back({sign, program});
}

// A term that is a line a x + b by its items alone: c, x, c*x, x*c, x/c.
bool Line(const TPostfixProgram& term, double& a, double& b) {
  const std::size_t n = ProgramLength(term);
  const auto is = [&term](std::size_t i, std::uint8_t kind) { return term[i].Kind == kind; };
  a = b = 0;
  if (n == 1 && is(0, kindNumber)) return b = term[0].Value, true;
  if (n == 1 && is(0, 'X')) return a = 1, true;
  if (n == 3 && is(2, '*') && is(0, kindNumber) && is(1, 'X')) return a = term[0].Value, true;
  if (n == 3 && is(2, '*') && is(0, 'X') && is(1, kindNumber)) return a = term[1].Value, true;
  if (n == 3 && is(2, '/') && is(0, 'X') && is(1, kindNumber) && term[1].Value != 0) {
    return a = 1 / term[1].Value, true;
  }
  return false;
}

}  // namespace

void FindAsymptotes(TProgramCurve& f, std::vector<TFeature>& features) {
  const TPostfixProgram& program = f.Program();
  const std::size_t n = ProgramLength(program);
  bool readsX = false;
  for (std::size_t i = 0; i < n; ++i) readsX = readsX || program[i].Kind == 'X';
  if (!readsX) return;
  std::vector<TTerm> terms;
  Terms(program, 1, terms);
  double slope = 0, intercept = 0;
  bool line = true;
  for (const TTerm& term : terms) {
    double a = 0, b = 0;
    line = line && Line(term.Program, a, b);
  }
  if (line) return;  // f is a line: its own asymptote, nothing to tell
  for (const int direction : {-1, 1}) {
    const double at = direction * kInfinity;
    if (const std::optional<TLimit> limit = LimitOf(f, program, direction)) {
      TFeature horizontal;
      horizontal.Kind = TFeatureKind::HorizontalAsymptote;
      horizontal.X = horizontal.XTo = at;
      horizontal.Y = horizontal.YTo = limit->Value;
      horizontal.Bound = limit->Beyond;
      horizontal.Within = limit->Within;
      features.push_back(horizontal);
      continue;
    }
    if (terms.size() < 2) continue;
    slope = intercept = 0;
    double within = 0, beyond = 0;
    bool proved = true;
    for (const TTerm& term : terms) {
      double a = 0, b = 0;
      if (Line(term.Program, a, b)) {
        slope += term.Sign * a;
        intercept += term.Sign * b;
        continue;
      }
      const std::optional<TLimit> limit = LimitOf(f, term.Program, direction);
      if (!limit) {
        proved = false;
        break;
      }
      intercept += term.Sign * limit->Value;
      within += limit->Within;
      beyond = std::max(beyond, limit->Beyond);
    }
    if (!proved || slope == 0) continue;
    TFeature oblique;
    oblique.Kind = TFeatureKind::ObliqueAsymptote;
    oblique.X = oblique.XTo = at;
    oblique.Y = slope;
    oblique.YTo = intercept;
    oblique.Bound = beyond;
    oblique.Within = within;
    features.push_back(oblique);
  }
}

}  // namespace analysis
