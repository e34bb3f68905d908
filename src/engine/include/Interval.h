#pragma once
// Proving what a compiled expression does over a box: the interval
// evaluation of a program made by ToPostfix or by CompileStandard
// (Expression.h, Standard.h).
//
// Given an interval for each variable, EvaluateInterval returns an enclosure
// of every value the expression takes at the points of the box, and a
// decoration that says whether it is defined, and continuous, on all of it.
// What is enclosed is the real function that the expression denotes: exact
// real arithmetic in place of the evaluator's rounding, each operation with
// its mathematical domain (a divisor other than 0, ln for x > 0, sqrt for
// x >= 0, arcsin and arccos on [-1, 1], tan where cos x != 0, a whole
// exponent for a base <= 0, the factorial at the whole numbers 0 to 12; of
// the standard notation's, log10 and log2 for x > 0, arcosh for x >= 1,
// artanh for |x| < 1, gamma but at 0 and the negative whole numbers, the
// n-th root for a whole n >= 1 and of a negative number only for an odd n,
// atan2 but at the origin, mod for a divisor other than 0). The evaluator's
// 1e-15 thresholds and its sine of 0 beyond 2^63 are rules of its sampling,
// not of the function, and do not apply here; neither do its faults: a
// value beyond the double range is enclosed by an infinite bound. The jumps
// of floor, ceil, round, frac, sign, mod, atan2 (across the negative x
// half-axis, which takes pi) and the comparisons lower the decoration of a
// box that holds one to Defined, and keep the values on either side apart.
// A piecewise definition takes the piece that its conditions decide over
// the box, or, where they are undecided, every piece they may take, joined
// (Defined at best).
//
// Every bound is rounded outward. + - * / and the square root are exact up
// to their last rounding, which is directed; sin, cos, exp, ln, arctan,
// arcsin and arccos come from double-double kernels whose error is bounded
// and tested against an interval library, or from that library itself
// where the kernels do not reach; log10 and log2 are ln over an enclosure of
// ln 10 or ln 2, atan2 the arc tangent of a quotient; the other functions
// of the standard notation come from MPFR, rounded correctly both ways, and
// gamma between its poles from its values at the ends and where it turns.
// Nothing here sets the rounding mode or reads the floating-point flags.

#include <array>
#include <cstdint>
#include <limits>

#include "Expression.h"

/// A closed interval of reals from Lo to Hi. A bound may be infinite (an
/// unbounded interval: Lo = -inf or Hi = +inf); the empty interval has
/// Lo = +inf and Hi = -inf.
struct TInterval {
  double Lo;
  double Hi;

  /// The interval holding only v.
  static constexpr TInterval Point(double v) { return {v, v}; }
  /// The empty interval.
  static constexpr TInterval Empty() {
    return {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  }
  /// Every real number.
  static constexpr TInterval Entire() {
    return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  }
  constexpr bool IsEmpty() const { return !(Lo <= Hi); }
  constexpr bool IsPoint() const { return Lo == Hi; }
  constexpr bool Contains(double v) const { return Lo <= v && v <= Hi; }
  friend constexpr bool operator==(const TInterval&, const TInterval&) = default;
};

/// What is known of the function on the whole box, from least to most.
/// The decoration of a result is at most that of each operand (the model is
/// IEEE 1788's com/dac, def, trv and the empty set).
enum class TDecoration : std::uint8_t {
  Nowhere,     ///< defined at no point of the box; the enclosure is empty
  Partial,     ///< possibly undefined somewhere in the box
  Defined,     ///< defined at every point of the box, possibly not continuous
  Continuous,  ///< defined at every point and continuous on the box
};

/// The most pieces an enclosure keeps; more are joined into their hull.
inline constexpr int kMaxEnclosurePieces = 4;

/// An enclosure of a function's values over a box: the union of up to
/// kMaxEnclosurePieces disjoint intervals in increasing order, with the
/// decoration. 1/x over [-1, 1] is (-inf, -1] and [1, +inf), so the values
/// between the branches of a pole are proved absent. Empty exactly when the
/// decoration is Nowhere.
class TEnclosure {
 public:
  /// The empty enclosure, decorated Nowhere.
  constexpr TEnclosure() = default;
  /// One interval with a decoration (Nowhere when the interval is empty).
  constexpr TEnclosure(TInterval piece, TDecoration decoration) {
    Join(piece);
    SetDecoration(decoration);
  }

  constexpr int Pieces() const { return count_; }
  constexpr const TInterval& Piece(int i) const { return pieces_[static_cast<std::size_t>(i)]; }
  constexpr TDecoration Decoration() const { return decoration_; }
  constexpr bool IsEmpty() const { return count_ == 0; }
  /// The smallest interval holding every piece (empty for no piece).
  constexpr TInterval Hull() const {
    return count_ == 0 ? TInterval::Empty()
                       : TInterval{pieces_[0].Lo, pieces_[static_cast<std::size_t>(count_ - 1)].Hi};
  }
  /// Whether v lies in one of the pieces.
  constexpr bool Contains(double v) const {
    for (int i = 0; i < count_; ++i) {
      if (Piece(i).Contains(v)) return true;
    }
    return false;
  }

  /// Adds an interval to the union (an empty one changes nothing): pieces
  /// that overlap or touch become one, and beyond kMaxEnclosurePieces the
  /// two pieces with the narrowest gap between them are joined.
  constexpr void Join(TInterval piece);
  /// Sets the decoration; an empty enclosure stays Nowhere, and a non-empty
  /// one is never Nowhere (it becomes Partial).
  constexpr void SetDecoration(TDecoration decoration) {
    if (count_ == 0) {
      decoration_ = TDecoration::Nowhere;
    } else {
      decoration_ = decoration == TDecoration::Nowhere ? TDecoration::Partial : decoration;
    }
  }

 private:
  std::array<TInterval, kMaxEnclosurePieces> pieces_{};
  std::uint8_t count_ = 0;
  TDecoration decoration_ = TDecoration::Nowhere;
};

constexpr void TEnclosure::Join(TInterval piece) {
  if (piece.IsEmpty()) return;
  // Insert in order of the lower bound, then join what overlaps.
  std::array<TInterval, kMaxEnclosurePieces + 1> all{};
  int n = 0;
  bool placed = false;
  for (int i = 0; i < count_; ++i) {
    if (!placed && piece.Lo < Piece(i).Lo) {
      all[static_cast<std::size_t>(n++)] = piece;
      placed = true;
    }
    all[static_cast<std::size_t>(n++)] = Piece(i);
  }
  if (!placed) all[static_cast<std::size_t>(n++)] = piece;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    const TInterval& next = all[static_cast<std::size_t>(i)];
    if (m > 0 && next.Lo <= all[static_cast<std::size_t>(m - 1)].Hi) {
      TInterval& last = all[static_cast<std::size_t>(m - 1)];
      if (next.Hi > last.Hi) last.Hi = next.Hi;
    } else {
      all[static_cast<std::size_t>(m++)] = next;
    }
  }
  if (m > kMaxEnclosurePieces) {
    int narrowest = 0;
    for (int i = 1; i + 1 < m; ++i) {
      const auto gap = [&all](int k) {
        return all[static_cast<std::size_t>(k + 1)].Lo - all[static_cast<std::size_t>(k)].Hi;
      };
      if (gap(i) < gap(narrowest)) narrowest = i;
    }
    all[static_cast<std::size_t>(narrowest)].Hi = all[static_cast<std::size_t>(narrowest + 1)].Hi;
    for (int i = narrowest + 1; i + 1 < m; ++i) {
      all[static_cast<std::size_t>(i)] = all[static_cast<std::size_t>(i + 1)];
    }
    --m;
  }
  for (int i = 0; i < m; ++i)
    pieces_[static_cast<std::size_t>(i)] = all[static_cast<std::size_t>(i)];
  count_ = static_cast<std::uint8_t>(m);
  if (decoration_ == TDecoration::Nowhere) decoration_ = TDecoration::Partial;
}

/// The intervals of the eight variables K N R S T X Y Z. A letter that is a
/// parameter takes its value as a point interval (Point); the curve's own
/// variable (x, or t, or x and y of a relation) its interval.
struct TIntervalVariables {
  TInterval K = TInterval::Point(0);
  TInterval N = TInterval::Point(0);
  TInterval R = TInterval::Point(0);
  TInterval S = TInterval::Point(0);
  TInterval T = TInterval::Point(0);
  TInterval X = TInterval::Point(0);
  TInterval Y = TInterval::Point(0);
  TInterval Z = TInterval::Point(0);
};

/// Whether a program can be evaluated on intervals.
enum class TIntervalProgram {
  Ready,        ///< every item is known and the operands add up to one value
                ///< on every path its jumps may take
  Malformed,    ///< too few operands somewhere, not one value at the end, or
                ///< a malformed control item (EvaluatePostfix says "Chybný
                ///< výraz"); paths that meet with different numbers of
                ///< values, a slot loaded on a path that did not store it
  Unsupported,  ///< an item kind without an interval operation
};

/// Checks a program (read to its first '%' or its end) before it is
/// evaluated on intervals; the answer depends on the program alone.
TIntervalProgram CheckIntervalProgram(const TPostfixProgram& program);

/// The enclosure of the program's values over the box of the variables, and
/// its decoration. A variable of an empty interval makes the result empty.
/// For a program that CheckIntervalProgram does not find Ready the result
/// says nothing: every real, decorated Partial; so it says for a program
/// whose undecided conditions would need more than 16 paths through it at
/// once. Raises nothing and reads no state but its arguments (and, once per
/// thread, where gamma turns between two of its poles); nothing is allocated
/// but by the interval library, where a function needs it. A program with
/// jumps or slots takes some 80 KB of stack.
TEnclosure EvaluateInterval(const TPostfixProgram& program, const TIntervalVariables& variables);

// Interval arithmetic on plain intervals, each bound rounded outward, for
// whoever computes with intervals beside the evaluator (the mapping of a
// plane to pixels).
/// a + b.
TInterval IntervalSum(TInterval a, TInterval b);
/// a - b.
TInterval IntervalDifference(TInterval a, TInterval b);
/// a * b (0 times an infinite bound is 0).
TInterval IntervalProduct(TInterval a, TInterval b);
/// a / b for a divisor that does not contain 0 (Entire otherwise).
TInterval IntervalQuotient(TInterval a, TInterval b);

/// The double just above x (+inf stays, the largest double goes to +inf).
double NextUp(double x);
/// The double just below x.
double NextDown(double x);
