#pragma once
// The pieces of the interval evaluation (Interval.h): bounds rounded in one
// direction, enclosures of the functions at a point, and one operation per
// item kind. For the evaluator and its tests; nothing outside the engine
// includes it.
//
// Adding an item kind to the evaluation is adding its operation to
// kIntervalOperations (IntervalEvaluate.cpp): a unary or binary function on
// enclosures, usually a function on one piece (an interval) lifted by
// MapPieces or MapPairs, which join the pieces of the results and lower the
// decoration.

#include <array>
#include <cstdint>

#include "Interval.h"

namespace interval {

// ---- bounds rounded down or up: the exact result of the operation on two
// doubles, rounded to the double below (Down) or above (Up) it. Infinite
// operands follow the limits, and 0 times an infinity is 0 (an interval
// bound, not an IEEE product). A result beyond the double range is the
// largest double on the side towards zero and infinity on the other.
double AddDown(double a, double b);
double AddUp(double a, double b);
double MulDown(double a, double b);
double MulUp(double a, double b);
/// For b != 0 and not both a and b infinite.
double DivDown(double a, double b);
double DivUp(double a, double b);
/// For a >= 0.
double SqrtDown(double a);
double SqrtUp(double a);

// ---- the functions at a point
enum class TFunction : std::uint8_t { Sin, Cos, Exp, Ln, ArcTan, ArcSin, ArcCos };

/// An enclosure of f(x) for a finite double x in f's domain (ln: x > 0;
/// arcsin, arccos: |x| <= 1), a few units in the last place wide at most:
/// exact where the value is a double (sin 0, cos 0, e^0, ln 1, arctan 0,
/// arcsin 0, arccos 1); from the double-double kernels of the evaluator with
/// an allowance of 2^-56 of the value (32 times their proved error) where
/// they apply and the CPU has the fused multiply-add; from the interval
/// library elsewhere.
TInterval PointValue(TFunction f, double x);
/// The interval library's enclosure of f(x), always (for the tests).
TInterval LibraryValue(TFunction f, double x);
/// The kernels' enclosure of f(x); false where they do not apply.
bool KernelValue(TFunction f, double x, TInterval& value);

// ---- lifting a function on pieces
/// f on each piece of x: a function from an interval to an enclosure whose
/// decoration is the operation's own on that interval. The result joins
/// every piece and is decorated with the least of x's decoration and those
/// of the pieces (Partial when some piece gave nothing but others did).
template <class TPieceFunction>
TEnclosure MapPieces(const TEnclosure& x, TPieceFunction f) {
  TEnclosure result;
  if (x.IsEmpty()) return result;
  TDecoration decoration = x.Decoration();
  bool someEmpty = false;
  for (int i = 0; i < x.Pieces(); ++i) {
    const TEnclosure part = f(x.Piece(i));
    if (part.IsEmpty()) {
      someEmpty = true;
      continue;
    }
    for (int j = 0; j < part.Pieces(); ++j) result.Join(part.Piece(j));
    if (part.Decoration() < decoration) decoration = part.Decoration();
  }
  if (someEmpty && decoration > TDecoration::Partial) decoration = TDecoration::Partial;
  result.SetDecoration(decoration);
  return result;
}

/// f on each pair of pieces of a and b, likewise.
template <class TPairFunction>
TEnclosure MapPairs(const TEnclosure& a, const TEnclosure& b, TPairFunction f) {
  TEnclosure result;
  if (a.IsEmpty() || b.IsEmpty()) return result;
  TDecoration decoration = a.Decoration() < b.Decoration() ? a.Decoration() : b.Decoration();
  bool someEmpty = false;
  for (int i = 0; i < a.Pieces(); ++i) {
    for (int j = 0; j < b.Pieces(); ++j) {
      const TEnclosure part = f(a.Piece(i), b.Piece(j));
      if (part.IsEmpty()) {
        someEmpty = true;
        continue;
      }
      for (int k = 0; k < part.Pieces(); ++k) result.Join(part.Piece(k));
      if (part.Decoration() < decoration) decoration = part.Decoration();
    }
  }
  if (someEmpty && decoration > TDecoration::Partial) decoration = TDecoration::Partial;
  result.SetDecoration(decoration);
  return result;
}

// ---- one operation per item kind
using TUnaryOperation = TEnclosure (*)(const TEnclosure&);
using TBinaryOperation = TEnclosure (*)(const TEnclosure&, const TEnclosure&);

/// What an item of one kind does on the stack of enclosures: a unary
/// operation replaces the top, a binary one the two top enclosures (the
/// lower one its left operand).
struct TIntervalOperation {
  std::uint8_t Kind = 0;
  TUnaryOperation Unary = nullptr;
  TBinaryOperation Binary = nullptr;
  const char* Name = nullptr;  ///< for test messages
};

TEnclosure Add(const TEnclosure& a, const TEnclosure& b);
TEnclosure Subtract(const TEnclosure& a, const TEnclosure& b);
TEnclosure Multiply(const TEnclosure& a, const TEnclosure& b);
/// Undefined where the divisor is 0.
TEnclosure Divide(const TEnclosure& a, const TEnclosure& b);
/// A whole exponent: any base (a negative exponent excludes 0); any other
/// exponent: a positive base. 0^0 = 1.
TEnclosure Power(const TEnclosure& base, const TEnclosure& exponent);
TEnclosure Negate(const TEnclosure& x);
TEnclosure Sine(const TEnclosure& x);
TEnclosure Cosine(const TEnclosure& x);
TEnclosure Exponential(const TEnclosure& x);
/// Defined for x > 0.
TEnclosure Logarithm(const TEnclosure& x);
TEnclosure ArcTangent(const TEnclosure& x);
/// Undefined where cos x = 0.
TEnclosure Tangent(const TEnclosure& x);
TEnclosure Square(const TEnclosure& x);
/// Defined for x >= 0.
TEnclosure Root(const TEnclosure& x);
TEnclosure Absolute(const TEnclosure& x);
/// Defined on [-1, 1].
TEnclosure ArcSine(const TEnclosure& x);
TEnclosure ArcCosine(const TEnclosure& x);
/// Defined at the whole numbers 0 to 12.
TEnclosure Factorial(const TEnclosure& x);

/// The operations of the item kinds other than values and the end marker.
extern const std::array<TIntervalOperation, 18> kIntervalOperations;

/// The operation of an item kind; nullptr for numbers, variables, the end
/// marker and kinds the interval evaluation does not know.
const TIntervalOperation* IntervalOperationOf(std::uint8_t kind);

}  // namespace interval
