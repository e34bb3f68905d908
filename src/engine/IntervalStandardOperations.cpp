// The standard notation's items on enclosures (IntervalOperations.h), each
// as the real function it denotes. Like the control panel's operations,
// each is written for one piece and lifted by MapPieces or MapPairs; the
// piece functions say through the decoration where the function is defined
// (Partial where the piece leaves its domain) and where it jumps (Defined
// on a piece that holds a jump of floor, mod, a comparison ...), and they
// keep the values on either side of a jump apart as pieces, so that the
// rows between them are proved empty.

#include <algorithm>
#include <cmath>
#include <limits>

#include "IntervalOperations.h"

namespace interval {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr TEnclosure Continuous(TInterval piece) { return {piece, TDecoration::Continuous}; }
constexpr TEnclosure Partial(TInterval piece) { return {piece, TDecoration::Partial}; }
constexpr TEnclosure Nowhere() { return {}; }

double Down(TFunction f, double x) { return PointValue(f, x).Lo; }
double Up(TFunction f, double x) { return PointValue(f, x).Hi; }

TInterval Negated(TInterval p) { return {-p.Hi, -p.Lo}; }

// p ∩ q, for two intervals that both hold the values wanted.
TInterval Intersection(TInterval p, TInterval q) {
  return {std::max(p.Lo, q.Lo), std::min(p.Hi, q.Hi)};
}

// ---- functions of one value

// f rising over every real, with its limits at the infinities.
TEnclosure Rising(TFunction f, TInterval p, double below, double above) {
  const auto at = [f, below, above](double x, bool up) {
    if (std::isinf(x)) return x < 0 ? below : above;
    return up ? Up(f, x) : Down(f, x);
  };
  return Continuous({at(p.Lo, false), at(p.Hi, true)});
}

// log10 or log2, defined for x > 0.
TEnclosure LogarithmPiece(TFunction f, TInterval p) {
  if (p.Hi <= 0) return Nowhere();
  const double lo = p.Lo <= 0 ? -kInfinity : (std::isinf(p.Lo) ? kInfinity : Down(f, p.Lo));
  const double hi = std::isinf(p.Hi) ? kInfinity : Up(f, p.Hi);
  return {{lo, hi}, p.Lo > 0 ? TDecoration::Continuous : TDecoration::Partial};
}

TEnclosure CoshPiece(TInterval p) {
  const auto at = [](double x, bool up) {
    if (std::isinf(x)) return kInfinity;
    return up ? Up(TFunction::Cosh, x) : Down(TFunction::Cosh, x);
  };
  if (p.Lo >= 0) return Continuous({at(p.Lo, false), at(p.Hi, true)});
  if (p.Hi <= 0) return Continuous({at(p.Hi, false), at(p.Lo, true)});
  return Continuous({1, std::max(at(p.Lo, true), at(p.Hi, true))});
}

// arcosh, defined for x >= 1, where it rises from 0.
TEnclosure AreaCosinePiece(TInterval p) {
  if (p.Hi < 1) return Nowhere();
  const double lo = p.Lo <= 1 ? 0 : (std::isinf(p.Lo) ? kInfinity : Down(TFunction::ArCosh, p.Lo));
  const double hi = std::isinf(p.Hi) ? kInfinity : Up(TFunction::ArCosh, p.Hi);
  return {{lo, hi}, p.Lo >= 1 ? TDecoration::Continuous : TDecoration::Partial};
}

// artanh, defined for -1 < x < 1, from -inf to +inf.
TEnclosure AreaTangentPiece(TInterval p) {
  if (p.Lo >= 1 || p.Hi <= -1) return Nowhere();
  const double lo = p.Lo <= -1 ? -kInfinity : Down(TFunction::ArTanh, p.Lo);
  const double hi = p.Hi >= 1 ? kInfinity : Up(TFunction::ArTanh, p.Hi);
  return {{lo, hi}, p.Lo > -1 && p.Hi < 1 ? TDecoration::Continuous : TDecoration::Partial};
}

// ---- Gamma

// |Gamma| at a double that is no pole, rounded down or up.
TInterval GammaMagnitude(double x) {
  const TInterval g = PointValue(TFunction::Gamma, x);
  return g.Lo >= 0 ? g : Negated(g);
}

// |Gamma| beyond -171 on [l, r] between the poles -n - 1 and -n (ends that
// are poles included): there Gamma(x) = pi / (sin(pi x) Gamma(1 - x)), with
// Gamma(1 - x) > Gamma(172) > 2^1024 and |sin(pi x)| >= 2 d for the distance
// d to the nearest whole number, so |Gamma| <= pi 2^-1025 / d.
TInterval FarGammaMagnitude(double l, double r, double n) {
  const double d = std::min(AddDown(l, n + 1), AddDown(-n, -r));
  if (!(d > 0)) return {0, kInfinity};
  const double bound = DivUp(0x1.921fb54442d19p+1, d);  // above pi / d
  // Scaled into the subnormal range, where ldexp rounds to nearest: one
  // double up keeps it a bound.
  return {0, std::isinf(bound) ? kInfinity : NextUp(std::ldexp(bound, -1025))};
}

// Gamma on [l, r] within one piece between poles, an end being a pole
// (where |Gamma| is unbounded) when its flag says so.
TInterval GammaPart(double l, bool lPole, double r, bool rPole) {
  if (l == r) return PointValue(TFunction::Gamma, l);
  const bool positive = l >= 0;
  // The piece: -1 for x > 0, n for -n - 1 < x < -n.
  const double n = positive ? -1 : -std::floor(l) - 1;
  const bool negativeValues = !positive && std::fmod(n, 2) == 0;
  const auto end = [](double x, bool pole, bool up) {
    if (pole || std::isinf(x)) return kInfinity;
    const TInterval g = GammaMagnitude(x);
    return up ? g.Hi : g.Lo;
  };
  TInterval magnitude;
  TGammaTurn turn;
  if (n <= kGammaTurns - 2 && GammaTurn(static_cast<int>(n), turn)) {
    if (r <= turn.Left) {
      magnitude = {end(r, rPole, false), end(l, lPole, true)};  // falling
    } else if (l >= turn.Right) {
      magnitude = {end(l, lPole, false), end(r, rPole, true)};  // rising
    } else {
      // Log-convex: the largest value at an end, the least at the turn.
      magnitude = {turn.Least, std::max(end(l, lPole, true), end(r, rPole, true))};
    }
  } else {
    magnitude = FarGammaMagnitude(l, r, n);
  }
  return negativeValues ? Negated(magnitude) : magnitude;
}

TEnclosure GammaPiece(TInterval p) {
  if (p.Lo == -kInfinity) return Partial(TInterval::Entire());
  // The poles in p: the whole numbers from first to last, all <= 0.
  const double first = std::ceil(p.Lo);
  const double last = std::min(std::floor(p.Hi), 0.0);
  const double poles = first <= last ? last - first + 1 : 0;
  if (poles > 3) return Partial(TInterval::Entire());
  if (p.IsPoint() && poles == 1) return Nowhere();
  TEnclosure result;
  double from = p.Lo;
  bool fromPole = poles > 0 && from == first;
  for (double pole = first; pole <= last; ++pole) {
    if (from < pole) result.Join(GammaPart(from, fromPole, pole, true));
    from = pole;
    fromPole = true;
  }
  if (from < p.Hi || !fromPole) result.Join(GammaPart(from, fromPole, p.Hi, false));
  result.SetDecoration(poles > 0 ? TDecoration::Partial : TDecoration::Continuous);
  return result;
}

// ---- the whole-number functions

// A rising step function of steps of 1 (floor, ceil, round) on p: constant
// where it takes the same value at both ends, otherwise with a jump, each
// whole number between a piece of its own while they are few and doubles.
TEnclosure Steps(TInterval p, double (*step)(double)) {
  const double first = step(p.Lo);
  const double last = step(p.Hi);
  if (first == last) return Continuous(TInterval::Point(first));
  TEnclosure result;
  if (last - first <= 3 && std::fabs(first) <= 0x1p53 && std::fabs(last) <= 0x1p53) {
    for (double k = first; k <= last; ++k) result.Join(TInterval::Point(k));
  } else {
    result.Join({first, last});
  }
  result.SetDecoration(TDecoration::Defined);
  return result;
}

double FloorOf(double x) { return std::floor(x); }
double CeilOf(double x) { return std::ceil(x); }
double RoundOf(double x) { return std::round(x); }
double SignOf(double x) { return x > 0 ? 1.0 : (x < 0 ? -1.0 : 0.0); }

// frac on p within x >= 0: x - floor(x), exact in doubles, which falls back
// to 0 at each whole number.
TEnclosure FracOfNonNegative(TInterval p) {
  if (std::isinf(p.Hi)) return {{0, 1}, TDecoration::Defined};
  const double first = std::floor(p.Lo);
  const double last = std::floor(p.Hi);
  if (first == last) return Continuous({p.Lo - first, p.Hi - last});
  TEnclosure result;
  if (last - first == 1) {
    result.Join({p.Lo - first, 1});
    result.Join({0, p.Hi - last});
  } else {
    result.Join({0, 1});
  }
  result.SetDecoration(TDecoration::Defined);
  return result;
}

// frac(-x) = -frac(x), and frac is continuous at 0, where both sides meet.
TEnclosure FracPiece(TInterval p) {
  if (p.Lo >= 0) return FracOfNonNegative(p);
  const TEnclosure negative = FracOfNonNegative({std::max(-p.Hi, 0.0), -p.Lo});
  TEnclosure result;
  for (int i = 0; i < negative.Pieces(); ++i) result.Join(Negated(negative.Piece(i)));
  TDecoration decoration = negative.Decoration();
  if (p.Hi > 0) {
    const TEnclosure positive = FracOfNonNegative({0, p.Hi});
    for (int i = 0; i < positive.Pieces(); ++i) result.Join(positive.Piece(i));
    decoration = std::min(decoration, positive.Decoration());
  }
  result.SetDecoration(decoration);
  return result;
}

// ---- operators

// atan2 at a corner (x, y) of a box within the closed upper half-plane, or
// the lower one, where a corner on the negative x half-axis takes pi, or
// -pi, the limit from below: either way the angle is continuous on the
// half-plane without the origin.
TInterval CornerAngle(double y, double x, bool lower) {
  if (y != 0) return Atan2Value(y, x);
  const TInterval angle = Atan2Value(0.0, x);  // +0: 0 or pi
  return lower && x < 0 ? Negated(angle) : angle;
}

// The angles of a box within one closed half-plane, without the origin: the
// angle is monotone along each row and column there, so its extremes lie at
// the corners.
TInterval HalfPlaneAngles(TInterval y, TInterval x, bool lower) {
  TInterval range = TInterval::Empty();
  for (const double cy : {y.Lo, y.Hi}) {
    for (const double cx : {x.Lo, x.Hi}) {
      if (cy == 0 && cx == 0) continue;
      const TInterval angle = CornerAngle(cy, cx, lower);
      range = {std::min(range.Lo, angle.Lo), std::max(range.Hi, angle.Hi)};
    }
  }
  return range;
}

TEnclosure Atan2Piece(TInterval y, TInterval x) {
  const bool origin = y.Contains(0) && x.Contains(0);
  if (origin && y.IsPoint() && x.IsPoint()) return Nowhere();
  TEnclosure result;
  if (y.Lo >= 0) {
    result.Join(HalfPlaneAngles(y, x, false));
  } else if (y.Hi < 0) {
    result.Join(HalfPlaneAngles(y, x, true));
  } else {
    result.Join(HalfPlaneAngles({0, y.Hi}, x, false));
    result.Join(HalfPlaneAngles({y.Lo, 0}, x, true));
  }
  // Across the negative x half-axis the angle jumps from -pi to pi.
  const bool cut = x.Lo < 0 && y.Lo < 0 && y.Hi >= 0;
  result.SetDecoration(origin ? TDecoration::Partial
                              : (cut ? TDecoration::Defined : TDecoration::Continuous));
  return result;
}

// The n-th root of the piece p for a whole n >= 1: of every real for an odd
// n, rising; of x >= 0 for an even one.
TEnclosure WholeRoot(double n, TInterval p) {
  if (n == 1) return Continuous(p);
  const auto at = [n](double x, bool up) {
    if (std::isinf(x)) return x;
    const TInterval root = RootValue(n, x);
    return up ? root.Hi : root.Lo;
  };
  if (std::fmod(n, 2) != 0) return Continuous({at(p.Lo, false), at(p.Hi, true)});
  if (p.Hi < 0) return Nowhere();
  const double lo = p.Lo <= 0 ? 0 : at(p.Lo, false);
  return {{lo, at(p.Hi, true)}, p.Lo >= 0 ? TDecoration::Continuous : TDecoration::Partial};
}

// The roots of |x| from lo to hi (lo >= 0) for the whole numbers n from
// first to last, last possibly infinite: x^(1/n) is monotone in x and in n,
// so its extremes lie at the corners, and for n to infinity it tends to 1.
TInterval CornerRoots(double lo, double hi, double first, double last) {
  TInterval range = TInterval::Empty();
  for (const double x : {lo, hi}) {
    for (const double n : {first, last}) {
      TInterval root = TInterval::Point(x == 0 ? 0.0 : 1.0);
      if (std::isinf(x)) {
        root = TInterval::Point(std::isinf(n) ? 1.0 : kInfinity);
        if (std::isinf(n)) root = {1, kInfinity};
      } else if (std::isfinite(n)) {
        root = RootValue(n, x);
      }
      range = {std::min(range.Lo, root.Lo), std::max(range.Hi, root.Hi)};
    }
  }
  return range;
}

TEnclosure RootPiece(TInterval n, TInterval x) {
  const double first = std::max(std::ceil(n.Lo), 1.0);
  const double last = std::floor(n.Hi);
  if (first > last) return Nowhere();
  if (n.IsPoint()) return WholeRoot(first, x);
  // Between the whole numbers n the root is undefined.
  TEnclosure result;
  if (last - first < 8) {
    for (double k = first; k <= last; ++k) {
      const TEnclosure part = WholeRoot(k, x);
      for (int i = 0; i < part.Pieces(); ++i) result.Join(part.Piece(i));
    }
  } else {
    if (x.Hi >= 0) result.Join(CornerRoots(std::max(x.Lo, 0.0), x.Hi, first, last));
    // Negative x only under the odd n: among those from first to last.
    const double odd = std::fmod(first, 2) != 0 ? first : first + 1;
    if (x.Lo < 0 && odd <= last) {
      const double oddLast = std::fmod(last, 2) != 0 || std::isinf(last) ? last : last - 1;
      result.Join(Negated(CornerRoots(std::max(-x.Hi, 0.0), -x.Lo, odd, oddLast)));
    }
  }
  result.SetDecoration(TDecoration::Partial);
  return result;
}

// a - b floor(a / b): a - k b while the whole part k of the quotient stays
// the same, and either side of a jump where it changes once.
TEnclosure ModuloPiece(TInterval a, TInterval b) {
  if (b.Lo == 0 && b.Hi == 0) return Nowhere();
  TEnclosure result;
  if (b.Contains(0)) {
    if (b.Hi > 0) result.Join({0, b.Hi});
    if (b.Lo < 0) result.Join({b.Lo, 0});
    result.SetDecoration(TDecoration::Partial);
    return result;
  }
  const TInterval range = b.Lo > 0 ? TInterval{0, b.Hi} : TInterval{b.Lo, 0};
  const TInterval quotient = IntervalQuotient(a, b);
  const double first = std::floor(quotient.Lo);
  const double last = std::floor(quotient.Hi);
  const auto rest = [&](double k) {
    return Intersection(IntervalDifference(a, IntervalProduct(TInterval::Point(k), b)), range);
  };
  if (first == last && std::isfinite(first)) return Continuous(rest(first));
  if (last - first == 1) {
    result.Join(rest(first));
    result.Join(rest(last));
  } else {
    result.Join(range);
  }
  result.SetDecoration(TDecoration::Defined);
  return result;
}

// A comparison of two enclosures: 1 where it holds, 0 where not. decide
// says of two pieces whether it holds at every pair of their points (1), at
// none (0), or maybe at some (-1).
template <class TDecide>
TEnclosure Comparison(const TEnclosure& a, const TEnclosure& b, TDecide decide) {
  if (a.IsEmpty() || b.IsEmpty()) return Nowhere();
  bool holds = false;
  bool fails = false;
  for (int i = 0; i < a.Pieces(); ++i) {
    for (int j = 0; j < b.Pieces(); ++j) {
      const int verdict = decide(a.Piece(i), b.Piece(j));
      holds |= verdict != 0;
      fails |= verdict != 1;
    }
  }
  TEnclosure result;
  if (fails) result.Join(TInterval::Point(0));
  if (holds) result.Join(TInterval::Point(1));
  const TDecoration own = holds && fails ? TDecoration::Defined : TDecoration::Continuous;
  result.SetDecoration(std::min({a.Decoration(), b.Decoration(), own}));
  return result;
}

int Verdict(bool always, bool never) { return always ? 1 : (never ? 0 : -1); }

// Two pieces are surely equal only as the same finite point.
bool SamePoint(TInterval p, TInterval q) {
  return p.IsPoint() && q.IsPoint() && p.Lo == q.Lo && std::isfinite(p.Lo);
}
bool Apart(TInterval p, TInterval q) { return p.Hi < q.Lo || q.Hi < p.Lo; }

}  // namespace

TEnclosure Log10(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return LogarithmPiece(TFunction::Log10, p); });
}

TEnclosure Log2(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return LogarithmPiece(TFunction::Log2, p); });
}

TEnclosure CubeRoot(const TEnclosure& x) {
  return MapPieces(x,
                   [](TInterval p) { return Rising(TFunction::Cbrt, p, -kInfinity, kInfinity); });
}

TEnclosure HyperbolicSine(const TEnclosure& x) {
  return MapPieces(x,
                   [](TInterval p) { return Rising(TFunction::Sinh, p, -kInfinity, kInfinity); });
}

TEnclosure HyperbolicCosine(const TEnclosure& x) { return MapPieces(x, CoshPiece); }

TEnclosure HyperbolicTangent(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Rising(TFunction::Tanh, p, -1, 1); });
}

TEnclosure AreaSine(const TEnclosure& x) {
  return MapPieces(x,
                   [](TInterval p) { return Rising(TFunction::ArSinh, p, -kInfinity, kInfinity); });
}

TEnclosure AreaCosine(const TEnclosure& x) { return MapPieces(x, AreaCosinePiece); }

TEnclosure AreaTangent(const TEnclosure& x) { return MapPieces(x, AreaTangentPiece); }

TEnclosure Gamma(const TEnclosure& x) { return MapPieces(x, GammaPiece); }

TEnclosure Floor(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Steps(p, FloorOf); });
}

TEnclosure Ceil(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Steps(p, CeilOf); });
}

TEnclosure Round(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Steps(p, RoundOf); });
}

TEnclosure Frac(const TEnclosure& x) { return MapPieces(x, FracPiece); }

TEnclosure Sign(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Steps(p, SignOf); });
}

TEnclosure Atan2(const TEnclosure& a, const TEnclosure& b) { return MapPairs(a, b, Atan2Piece); }

TEnclosure NthRoot(const TEnclosure& a, const TEnclosure& b) { return MapPairs(a, b, RootPiece); }

TEnclosure Modulo(const TEnclosure& a, const TEnclosure& b) { return MapPairs(a, b, ModuloPiece); }

TEnclosure Minimum(const TEnclosure& a, const TEnclosure& b) {
  return MapPairs(a, b, [](TInterval p, TInterval q) {
    return Continuous({std::min(p.Lo, q.Lo), std::min(p.Hi, q.Hi)});
  });
}

TEnclosure Maximum(const TEnclosure& a, const TEnclosure& b) {
  return MapPairs(a, b, [](TInterval p, TInterval q) {
    return Continuous({std::max(p.Lo, q.Lo), std::max(p.Hi, q.Hi)});
  });
}

TEnclosure Less(const TEnclosure& a, const TEnclosure& b) {
  return Comparison(a, b,
                    [](TInterval p, TInterval q) { return Verdict(p.Hi < q.Lo, p.Lo >= q.Hi); });
}

TEnclosure LessEqual(const TEnclosure& a, const TEnclosure& b) {
  return Comparison(a, b,
                    [](TInterval p, TInterval q) { return Verdict(p.Hi <= q.Lo, p.Lo > q.Hi); });
}

TEnclosure Greater(const TEnclosure& a, const TEnclosure& b) { return Less(b, a); }

TEnclosure GreaterEqual(const TEnclosure& a, const TEnclosure& b) { return LessEqual(b, a); }

TEnclosure Equal(const TEnclosure& a, const TEnclosure& b) {
  return Comparison(a, b,
                    [](TInterval p, TInterval q) { return Verdict(SamePoint(p, q), Apart(p, q)); });
}

TEnclosure NotEqual(const TEnclosure& a, const TEnclosure& b) {
  return Comparison(a, b,
                    [](TInterval p, TInterval q) { return Verdict(Apart(p, q), SamePoint(p, q)); });
}

TEnclosure Then(const TEnclosure& a, const TEnclosure& b) {
  if (a.IsEmpty()) return Nowhere();
  TEnclosure result = b;
  result.SetDecoration(a.Decoration() >= TDecoration::Defined
                           ? b.Decoration()
                           : std::min(a.Decoration(), b.Decoration()));
  return result;
}

const std::array<TIntervalOperation, 27> kStandardIntervalOperations = {{
    {fnLog10, Log10, nullptr, "log10"},
    {fnLog2, Log2, nullptr, "log2"},
    {fnCbrt, CubeRoot, nullptr, "cbrt"},
    {fnSinh, HyperbolicSine, nullptr, "sinh"},
    {fnCosh, HyperbolicCosine, nullptr, "cosh"},
    {fnTanh, HyperbolicTangent, nullptr, "tanh"},
    {fnArSinh, AreaSine, nullptr, "asinh"},
    {fnArCosh, AreaCosine, nullptr, "acosh"},
    {fnArTanh, AreaTangent, nullptr, "atanh"},
    {fnGamma, Gamma, nullptr, "gamma"},
    {fnFloor, Floor, nullptr, "floor"},
    {fnCeil, Ceil, nullptr, "ceil"},
    {fnRound, Round, nullptr, "round"},
    {fnFrac, Frac, nullptr, "frac"},
    {fnSign, Sign, nullptr, "sign"},
    {opAtan2, nullptr, Atan2, "atan2"},
    {opRoot, nullptr, NthRoot, "root"},
    {opMod, nullptr, Modulo, "mod"},
    {opMin, nullptr, Minimum, "min"},
    {opMax, nullptr, Maximum, "max"},
    {opLess, nullptr, Less, "<"},
    {opLessEqual, nullptr, LessEqual, "<="},
    {opGreater, nullptr, Greater, ">"},
    {opGreaterEqual, nullptr, GreaterEqual, ">="},
    {opEqual, nullptr, Equal, "="},
    {opNotEqual, nullptr, NotEqual, "!="},
    {opThen, nullptr, Then, "then"},
}};

}  // namespace interval
