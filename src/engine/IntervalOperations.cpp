// One operation per item kind on enclosures (IntervalOperations.h). Each is
// written for one piece, an interval, and lifted to enclosures by MapPieces
// or MapPairs; the piece functions state the operation's domain through the
// decoration they return: Continuous where the piece lies in the domain,
// Partial where it leaves it, an empty result where it misses it.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "IntervalOperations.h"

namespace interval {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

constexpr TEnclosure Continuous(TInterval piece) { return {piece, TDecoration::Continuous}; }
constexpr TEnclosure Partial(TInterval piece) { return {piece, TDecoration::Partial}; }
constexpr TEnclosure Nowhere() { return {}; }

// ---- arithmetic on pieces

TInterval Sum(TInterval a, TInterval b) { return {AddDown(a.Lo, b.Lo), AddUp(a.Hi, b.Hi)}; }

TInterval Difference(TInterval a, TInterval b) {
  return {AddDown(a.Lo, -b.Hi), AddUp(a.Hi, -b.Lo)};
}

TInterval Product(TInterval a, TInterval b) {
  const double lo = std::min(
      {MulDown(a.Lo, b.Lo), MulDown(a.Lo, b.Hi), MulDown(a.Hi, b.Lo), MulDown(a.Hi, b.Hi)});
  const double hi =
      std::max({MulUp(a.Lo, b.Lo), MulUp(a.Lo, b.Hi), MulUp(a.Hi, b.Lo), MulUp(a.Hi, b.Hi)});
  return {lo, hi};
}

// a / b for b wholly above or wholly below 0. The bounds are chosen by the
// signs, so that no bound is an infinity over an infinity.
TInterval RegularQuotient(TInterval a, TInterval b) {
  if (b.Lo > 0) {
    if (a.Lo >= 0) return {DivDown(a.Lo, b.Hi), DivUp(a.Hi, b.Lo)};
    if (a.Hi <= 0) return {DivDown(a.Lo, b.Lo), DivUp(a.Hi, b.Hi)};
    return {DivDown(a.Lo, b.Lo), DivUp(a.Hi, b.Lo)};
  }
  if (a.Lo >= 0) return {DivDown(a.Hi, b.Hi), DivUp(a.Lo, b.Lo)};
  if (a.Hi <= 0) return {DivDown(a.Hi, b.Lo), DivUp(a.Lo, b.Hi)};
  return {DivDown(a.Hi, b.Hi), DivUp(a.Lo, b.Hi)};
}

// a / b for b from 0 (excluded) to b.Hi > 0, or from b.Lo < 0 to 0.
TInterval QuotientTowardZero(TInterval a, TInterval b) {
  if (a.Lo == 0 && a.Hi == 0) return TInterval::Point(0);
  const bool positive = b.Hi > 0;
  if (a.Lo >= 0) {
    return positive ? TInterval{DivDown(a.Lo, b.Hi), kInfinity}
                    : TInterval{-kInfinity, DivUp(a.Lo, b.Lo)};
  }
  if (a.Hi <= 0) {
    return positive ? TInterval{-kInfinity, DivUp(a.Hi, b.Hi)}
                    : TInterval{DivDown(a.Hi, b.Lo), kInfinity};
  }
  return TInterval::Entire();
}

TEnclosure QuotientPiece(TInterval a, TInterval b) {
  if (b.Lo > 0 || b.Hi < 0) return Continuous(RegularQuotient(a, b));
  if (b.Lo == 0 && b.Hi == 0) return Nowhere();
  // The divisor may be 0: the branches on either side of it.
  TEnclosure result;
  if (b.Hi > 0) result.Join(QuotientTowardZero(a, {0, b.Hi}));
  if (b.Lo < 0) result.Join(QuotientTowardZero(a, {b.Lo, 0}));
  result.SetDecoration(TDecoration::Partial);
  return result;
}

// ---- powers

// x^m for x >= 0 (infinity included) and a whole m >= 1, rounded down or
// up: by squaring, each product rounded the same way, which keeps the bound
// on its side since every factor is non-negative.
double PowerBound(double x, double m, bool up) {
  if (x == 0 || x == 1 || std::isinf(x)) return x;
  if (m > 0x1p62) {
    // Only even exponents are this large (every double from 2^53 on is
    // even): e^(m ln x), which lies beyond the range unless x is near 1.
    const TInterval ln = PointValue(TFunction::Ln, x);
    const double exponent = up ? MulUp(m, ln.Hi) : MulDown(m, ln.Lo);
    if (exponent == kInfinity) return up ? kInfinity : std::numeric_limits<double>::max();
    if (exponent == -kInfinity) return up ? std::numeric_limits<double>::denorm_min() : 0;
    const TInterval value = PointValue(TFunction::Exp, exponent);
    return up ? value.Hi : value.Lo;
  }
  auto count = static_cast<std::uint64_t>(m);
  double result = 1;
  double base = x;
  for (;;) {
    if ((count & 1) != 0) result = up ? MulUp(result, base) : MulDown(result, base);
    count >>= 1;
    if (count == 0) return result;
    base = up ? MulUp(base, base) : MulDown(base, base);
  }
}

// x^m for any x and a whole m >= 1, rounded down or up.
double SignedPowerBound(double x, double m, bool odd, bool up) {
  if (x >= 0 || !odd) return PowerBound(std::fabs(x), m, up);
  return -PowerBound(-x, m, !up);
}

// p^n for a whole n >= 1.
TInterval PositivePower(TInterval p, double n) {
  const bool odd = std::fmod(n, 2) != 0;
  if (odd) return {SignedPowerBound(p.Lo, n, true, false), SignedPowerBound(p.Hi, n, true, true)};
  if (p.Lo >= 0) return {PowerBound(p.Lo, n, false), PowerBound(p.Hi, n, true)};
  if (p.Hi <= 0) return {PowerBound(-p.Hi, n, false), PowerBound(-p.Lo, n, true)};
  return {0, PowerBound(std::max(-p.Lo, p.Hi), n, true)};
}

// p^n for a whole n: 0^0 = 1, and a negative power is undefined at 0.
TEnclosure WholePower(TInterval p, double n) {
  if (n == 0) return Continuous(TInterval::Point(1));
  if (n > 0) return Continuous(PositivePower(p, n));
  const TInterval one = TInterval::Point(1);
  // Away from 0, (1/p)^-n: the reciprocal first, so that a power too small
  // for a double does not turn into a divisor of 0.
  if (p.Lo > 0 || p.Hi < 0) return Continuous(PositivePower(RegularQuotient(one, p), -n));
  if (p.Lo < 0 && p.Hi > 0) {
    TEnclosure result = QuotientPiece(one, PositivePower({p.Lo, 0}, -n));
    const TEnclosure right = QuotientPiece(one, PositivePower({0, p.Hi}, -n));
    for (int i = 0; i < right.Pieces(); ++i) result.Join(right.Piece(i));
    result.SetDecoration(TDecoration::Partial);
    return result;
  }
  return QuotientPiece(one, PositivePower(p, -n));
}

bool IsWhole(double v) { return std::isfinite(v) && std::floor(v) == v; }

TInterval ExponentialPiece(TInterval p);
TInterval LogarithmOfPositive(TInterval p);

// base^exponent on one pair of pieces.
TEnclosure PowerPiece(TInterval base, TInterval exponent) {
  if (exponent.IsPoint() && IsWhole(exponent.Lo)) return WholePower(base, exponent.Lo);
  TEnclosure result;
  // A positive base takes any exponent: e^(exponent ln base), whose extremes
  // lie at the corners.
  if (base.Hi > 0) {
    const TInterval positive = {std::max(base.Lo, 0.0), base.Hi};
    result.Join(ExponentialPiece(Product(exponent, LogarithmOfPositive(positive))));
  }
  // A base <= 0 takes only the whole exponents.
  if (base.Lo <= 0 && !exponent.IsPoint()) {
    const TInterval nonPositive = {base.Lo, std::min(base.Hi, 0.0)};
    const double first = std::ceil(exponent.Lo);
    const double last = std::floor(exponent.Hi);
    if (!(last - first < 16)) {
      result.Join(TInterval::Entire());
    } else {
      for (double n = first; n <= last; ++n) {
        const TEnclosure part = WholePower(nonPositive, n);
        for (int i = 0; i < part.Pieces(); ++i) result.Join(part.Piece(i));
      }
    }
  }
  result.SetDecoration(base.Lo > 0 ? TDecoration::Continuous : TDecoration::Partial);
  return result;
}

// ---- the functions

double Bound(TFunction f, double x, bool up) {
  const TInterval value = PointValue(f, x);
  return up ? value.Hi : value.Lo;
}

TInterval ExponentialPiece(TInterval p) {
  const double lo = p.Lo == -kInfinity ? 0 : Bound(TFunction::Exp, p.Lo, false);
  const double hi = p.Hi == kInfinity ? kInfinity : Bound(TFunction::Exp, p.Hi, true);
  return {std::max(lo, 0.0), hi};
}

// ln of a piece with p.Hi > 0 and p.Lo >= 0, where a bound of 0 is the
// limit -inf.
TInterval LogarithmOfPositive(TInterval p) {
  const double lo = p.Lo == 0 ? -kInfinity : Bound(TFunction::Ln, p.Lo, false);
  const double hi = p.Hi == kInfinity ? kInfinity : Bound(TFunction::Ln, p.Hi, true);
  return {lo, hi};
}

// Where f's derivative has its sign: +1, -1, or 0 when the enclosure holds 0.
int SignOf(TInterval value) { return value.Lo > 0 ? 1 : (value.Hi < 0 ? -1 : 0); }

// sin (or cos) on [u, v], v - u at most 3, less than the distance pi between
// two extremes: the values at the ends, and the extreme between them where
// the derivative changes its sign.
TInterval SineOfShortPiece(TFunction f, double u, double v) {
  const TFunction derivative = f == TFunction::Sin ? TFunction::Cos : TFunction::Sin;
  const int flip = f == TFunction::Sin ? 1 : -1;  // cos' = -sin
  const TInterval fu = PointValue(f, u);
  const TInterval fv = PointValue(f, v);
  TInterval result = {std::min(fu.Lo, fv.Lo), std::max(fu.Hi, fv.Hi)};
  const int du = flip * SignOf(PointValue(derivative, u));
  const int dv = flip * SignOf(PointValue(derivative, v));
  if (du != 0 && du == dv) {
    // monotone between the ends
  } else if (du > 0 && dv < 0) {
    result.Hi = 1;
  } else if (du < 0 && dv > 0) {
    result.Lo = -1;
  } else {
    // An end within rounding of an extreme, whose value says which: the
    // next extreme lies pi away, beyond the piece.
    for (const auto& [sign, end] : {std::pair{du, fu}, std::pair{dv, fv}}) {
      if (sign != 0) continue;
      if (end.Lo > 0) {
        result.Hi = 1;
      } else if (end.Hi < 0) {
        result.Lo = -1;
      } else {
        result = {-1, 1};
      }
    }
  }
  return {std::max(result.Lo, -1.0), std::min(result.Hi, 1.0)};
}

// [u, v] in at most three pieces no longer than 3, for an interval no
// longer than 6.2 (shorter than 2 pi); calls piece(u', v') for each.
template <class TPiece>
void InShortPieces(TInterval p, TPiece piece) {
  const double width = p.Hi - p.Lo;
  const int count = width <= 3 ? 1 : (width <= 6 ? 2 : 3);
  double from = p.Lo;
  for (int i = 1; i <= count; ++i) {
    const double to = i == count ? p.Hi : std::min(p.Lo + width * i / count, p.Hi);
    piece(from, std::max(to, from));
    from = std::max(to, from);
  }
}

TEnclosure SineLike(TFunction f, TInterval p) {
  if (!std::isfinite(p.Lo) || !std::isfinite(p.Hi) || p.Hi - p.Lo > 6.2) {
    return Continuous({-1, 1});
  }
  if (p.IsPoint()) {
    const TInterval value = PointValue(f, p.Lo);
    return Continuous({std::max(value.Lo, -1.0), std::min(value.Hi, 1.0)});
  }
  TInterval result = TInterval::Empty();
  InShortPieces(p, [&](double u, double v) {
    const TInterval part = SineOfShortPiece(f, u, v);
    result = {std::min(result.Lo, part.Lo), std::max(result.Hi, part.Hi)};
  });
  return Continuous(result);
}

TInterval TangentAt(double x) {
  return RegularQuotient(PointValue(TFunction::Sin, x), PointValue(TFunction::Cos, x));
}

// tan on [u, v], v - u at most 3: at most one pole (the zeros of cos lie pi
// apart), which lies between the ends when cos changes its sign.
TEnclosure TangentOfShortPiece(double u, double v) {
  const int cu = SignOf(PointValue(TFunction::Cos, u));
  const int cv = SignOf(PointValue(TFunction::Cos, v));
  if (cu != 0 && cu == cv) return Continuous({TangentAt(u).Lo, TangentAt(v).Hi});
  if (cu != 0 && cv != 0) {
    TEnclosure result;
    result.Join({TangentAt(u).Lo, kInfinity});
    result.Join({-kInfinity, TangentAt(v).Hi});
    result.SetDecoration(TDecoration::Partial);
    return result;
  }
  return Partial(TInterval::Entire());
}

TEnclosure TangentPiece(TInterval p) {
  if (!std::isfinite(p.Lo) || !std::isfinite(p.Hi) || p.Hi - p.Lo > 6.2) {
    return Partial(TInterval::Entire());
  }
  if (p.IsPoint()) {
    const TInterval cosine = PointValue(TFunction::Cos, p.Lo);
    if (SignOf(cosine) == 0) return Partial(TInterval::Entire());
    return Continuous(TangentAt(p.Lo));
  }
  TEnclosure result;
  TDecoration decoration = TDecoration::Continuous;
  InShortPieces(p, [&](double u, double v) {
    const TEnclosure part = TangentOfShortPiece(u, v);
    for (int i = 0; i < part.Pieces(); ++i) result.Join(part.Piece(i));
    decoration = std::min(decoration, part.Decoration());
  });
  result.SetDecoration(decoration);
  return result;
}

// f on the part of p within [-1, 1], increasing (arcsin) or decreasing
// (arccos).
TEnclosure ArcSineLike(TFunction f, TInterval p) {
  const TInterval inside = {std::max(p.Lo, -1.0), std::min(p.Hi, 1.0)};
  if (inside.IsEmpty()) return Nowhere();
  const TDecoration decoration =
      p.Lo >= -1 && p.Hi <= 1 ? TDecoration::Continuous : TDecoration::Partial;
  if (f == TFunction::ArcSin) {
    return {{Bound(f, inside.Lo, false), Bound(f, inside.Hi, true)}, decoration};
  }
  return {{Bound(f, inside.Hi, false), Bound(f, inside.Lo, true)}, decoration};
}

// n! of the whole numbers 0 .. 12, exact.
double FactorialOf(double n) {
  double product = 1;
  for (double k = 2; k <= n; ++k) product *= k;
  return product;
}

TEnclosure FactorialPiece(TInterval p) {
  const double first = std::max(std::ceil(p.Lo), 0.0);
  const double last = std::min(std::floor(p.Hi), 12.0);
  if (first > last) return Nowhere();
  // n! grows from 1 on (0! = 1! = 1); between the whole numbers it is
  // undefined, so only a point is a box where it is defined.
  return {{FactorialOf(first), FactorialOf(last)},
          p.IsPoint() ? TDecoration::Continuous : TDecoration::Partial};
}

}  // namespace

TEnclosure Add(const TEnclosure& a, const TEnclosure& b) {
  return MapPairs(a, b, [](TInterval p, TInterval q) { return Continuous(Sum(p, q)); });
}

TEnclosure Subtract(const TEnclosure& a, const TEnclosure& b) {
  return MapPairs(a, b, [](TInterval p, TInterval q) { return Continuous(Difference(p, q)); });
}

TEnclosure Multiply(const TEnclosure& a, const TEnclosure& b) {
  return MapPairs(a, b, [](TInterval p, TInterval q) { return Continuous(Product(p, q)); });
}

TEnclosure Divide(const TEnclosure& a, const TEnclosure& b) {
  return MapPairs(a, b, QuotientPiece);
}

TEnclosure Power(const TEnclosure& base, const TEnclosure& exponent) {
  return MapPairs(base, exponent, PowerPiece);
}

TEnclosure Negate(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Continuous({-p.Hi, -p.Lo}); });
}

TEnclosure Sine(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return SineLike(TFunction::Sin, p); });
}

TEnclosure Cosine(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return SineLike(TFunction::Cos, p); });
}

TEnclosure Exponential(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Continuous(ExponentialPiece(p)); });
}

TEnclosure Logarithm(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) -> TEnclosure {
    if (p.Hi <= 0) return Nowhere();
    const TInterval value = LogarithmOfPositive({std::max(p.Lo, 0.0), p.Hi});
    return {value, p.Lo > 0 ? TDecoration::Continuous : TDecoration::Partial};
  });
}

TEnclosure ArcTangent(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) {
    const double lo =
        p.Lo == -kInfinity ? -0x1.921fb54442d19p+0 : Bound(TFunction::ArcTan, p.Lo, false);
    const double hi =
        p.Hi == kInfinity ? 0x1.921fb54442d19p+0 : Bound(TFunction::ArcTan, p.Hi, true);
    return Continuous({lo, hi});
  });
}

TEnclosure Tangent(const TEnclosure& x) { return MapPieces(x, TangentPiece); }

TEnclosure Square(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return Continuous(PositivePower(p, 2)); });
}

TEnclosure Root(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) -> TEnclosure {
    if (p.Hi < 0) return Nowhere();
    if (p.Lo < 0) return Partial({0, SqrtUp(p.Hi)});
    return Continuous({SqrtDown(p.Lo), SqrtUp(p.Hi)});
  });
}

TEnclosure Absolute(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) -> TEnclosure {
    if (p.Lo >= 0) return Continuous(p);
    if (p.Hi <= 0) return Continuous({-p.Hi, -p.Lo});
    return Continuous({0, std::max(-p.Lo, p.Hi)});
  });
}

TEnclosure ArcSine(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return ArcSineLike(TFunction::ArcSin, p); });
}

TEnclosure ArcCosine(const TEnclosure& x) {
  return MapPieces(x, [](TInterval p) { return ArcSineLike(TFunction::ArcCos, p); });
}

TEnclosure Factorial(const TEnclosure& x) { return MapPieces(x, FactorialPiece); }

}  // namespace interval

TInterval IntervalSum(TInterval a, TInterval b) {
  if (a.IsEmpty() || b.IsEmpty()) return TInterval::Empty();
  return interval::Sum(a, b);
}

TInterval IntervalDifference(TInterval a, TInterval b) {
  if (a.IsEmpty() || b.IsEmpty()) return TInterval::Empty();
  return interval::Difference(a, b);
}

TInterval IntervalProduct(TInterval a, TInterval b) {
  if (a.IsEmpty() || b.IsEmpty()) return TInterval::Empty();
  return interval::Product(a, b);
}

TInterval IntervalQuotient(TInterval a, TInterval b) {
  if (a.IsEmpty() || b.IsEmpty()) return TInterval::Empty();
  if (!(b.Lo > 0 || b.Hi < 0)) return TInterval::Entire();
  return interval::RegularQuotient(a, b);
}
