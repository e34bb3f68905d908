#pragma once
// The pieces of the interval evaluation (Interval.h): bounds rounded in one
// direction, enclosures of the functions at a point, and one operation per
// item kind. For the evaluator and its tests; nothing outside the engine
// includes it.
//
// Adding an item kind to the evaluation is adding its operation to
// kIntervalOperations (IntervalEvaluate.cpp) or, for the standard
// notation's, kStandardIntervalOperations (IntervalStandardOperations.cpp):
// a unary or binary function on enclosures, usually a function on one piece
// (an interval) lifted by MapPieces or MapPairs, which join the pieces of
// the results and lower the decoration. The control items are walked by
// EvaluateWithControl (IntervalControl.cpp).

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
enum class TFunction : std::uint8_t {
  Sin,
  Cos,
  Exp,
  Ln,
  ArcTan,
  ArcSin,
  ArcCos,
  // The standard notation's: log10 and log2 from ln (exact at the powers of
  // ten and two that are doubles), the others from MPFR's directed rounding.
  Log10,
  Log2,
  Cbrt,
  Sinh,
  Cosh,
  Tanh,
  ArSinh,
  ArCosh,  ///< x >= 1
  ArTanh,  ///< |x| < 1
  Gamma,   ///< x not 0 or a negative whole number
};

/// An enclosure of f(x) for a finite double x in f's domain (ln: x > 0;
/// arcsin, arccos: |x| <= 1), a few units in the last place wide at most:
/// exact where the value is a double (sin 0, cos 0, e^0, ln 1, arctan 0,
/// arcsin 0, arccos 1); from the double-double kernels of the evaluator with
/// an allowance of 2^-56 of the value (32 times their proved error) where
/// they apply and the CPU has the fused multiply-add; from the interval
/// library elsewhere.
TInterval PointValue(TFunction f, double x);
/// The interval library's enclosure of f(x), always (for the tests): MPFI,
/// or MPFR rounded both ways.
TInterval LibraryValue(TFunction f, double x);
/// The kernels' enclosure of f(x); false where they do not apply.
bool KernelValue(TFunction f, double x, TInterval& value);

/// An enclosure of atan2(y, x), the angle of the point (x, y) in [-pi, pi],
/// for doubles not both 0 (infinities taken as limits): from the arc
/// tangent of y / x, or from MPFR. The sign of a zero counts as MPFR counts
/// it: atan2(-0, -1) is -pi.
TInterval Atan2Value(double y, double x);
/// An enclosure of the n-th root of x for a whole n >= 1 (x >= 0 for an even
/// n; the root of a negative x is negative).
TInterval RootValue(double n, double x);

/// Where Gamma turns between two poles. |Gamma| is log-convex there, so it
/// falls to one least value and rises again: at a point within [Left,
/// Right), two neighbouring doubles, where it is at least Least (rounded
/// down). Piece -1 is x > 0; piece n >= 0 lies from -n - 1 to -n.
struct TGammaTurn {
  double Left = 0;
  double Right = 0;
  double Least = 0;
};
/// The turn of a piece from -1 to kGammaTurns - 2, found once per thread
/// (the digamma function's sign, bisected); false for the others, beyond
/// -171, where |Gamma| stays below the least double but near the poles.
bool GammaTurn(int piece, TGammaTurn& turn);
inline constexpr int kGammaTurns = 172;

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

// The standard notation's items (Expression.h), each as the real function:
// without the evaluator's 1e-15 thresholds, and with the jumps of the
// whole-number functions stated in the decoration (Defined on a piece that
// holds one, the values on either side kept apart as pieces).
/// Defined for x > 0.
TEnclosure Log10(const TEnclosure& x);
TEnclosure Log2(const TEnclosure& x);
TEnclosure CubeRoot(const TEnclosure& x);
TEnclosure HyperbolicSine(const TEnclosure& x);
TEnclosure HyperbolicCosine(const TEnclosure& x);
TEnclosure HyperbolicTangent(const TEnclosure& x);
TEnclosure AreaSine(const TEnclosure& x);
/// Defined for x >= 1.
TEnclosure AreaCosine(const TEnclosure& x);
/// Defined for |x| < 1.
TEnclosure AreaTangent(const TEnclosure& x);
/// Undefined at 0 and the negative whole numbers, its poles.
TEnclosure Gamma(const TEnclosure& x);
TEnclosure Floor(const TEnclosure& x);
TEnclosure Ceil(const TEnclosure& x);
/// Halves away from 0.
TEnclosure Round(const TEnclosure& x);
/// x - trunc(x): jumps at the whole numbers but 0.
TEnclosure Frac(const TEnclosure& x);
TEnclosure Sign(const TEnclosure& x);
/// The angle of the point (b, a), in (-pi, pi]: undefined at the origin and
/// not continuous across the negative b half-axis, which takes pi.
TEnclosure Atan2(const TEnclosure& a, const TEnclosure& b);
/// The a-th root of b, for a whole a >= 1; of a negative b only for an odd a.
TEnclosure NthRoot(const TEnclosure& a, const TEnclosure& b);
/// a - b floor(a / b), for b != 0: in [0, b) or (b, 0], with jumps where a / b
/// is whole.
TEnclosure Modulo(const TEnclosure& a, const TEnclosure& b);
TEnclosure Minimum(const TEnclosure& a, const TEnclosure& b);
TEnclosure Maximum(const TEnclosure& a, const TEnclosure& b);
/// 1 where a < b holds and 0 where not: both values, decorated Defined, where
/// the box holds points of either kind.
TEnclosure Less(const TEnclosure& a, const TEnclosure& b);
TEnclosure LessEqual(const TEnclosure& a, const TEnclosure& b);
TEnclosure Greater(const TEnclosure& a, const TEnclosure& b);
TEnclosure GreaterEqual(const TEnclosure& a, const TEnclosure& b);
TEnclosure Equal(const TEnclosure& a, const TEnclosure& b);
TEnclosure NotEqual(const TEnclosure& a, const TEnclosure& b);
/// b on the domain of a: b's values, with the decoration of b where a is
/// defined everywhere (a's continuity does not matter), Partial where a may
/// be undefined, nothing where a is nowhere defined.
TEnclosure Then(const TEnclosure& a, const TEnclosure& b);

/// The operations of the item kinds other than values and the end marker:
/// the control panel's language's, and the standard notation's. The control
/// items (jumps, slots, NoValue) have none; the evaluation walks them itself.
extern const std::array<TIntervalOperation, 18> kIntervalOperations;
extern const std::array<TIntervalOperation, 27> kStandardIntervalOperations;

/// The operation of an item kind; nullptr for numbers, variables, the end
/// marker, the control items and kinds the interval evaluation does not
/// know.
const TIntervalOperation* IntervalOperationOf(std::uint8_t kind);

// ---- programs with control items
/// Whether a program can be evaluated on intervals, walking every path its
/// jumps may take, and how much room its walk needs. A program without
/// control items is Ready when its operands add up to one value; with them,
/// every path must: the same number of values wherever two paths meet, a
/// value for each conditional jump and store, a slot stored on every path
/// before it is loaded, jumps within the program and one value wherever a
/// path ends (a path that reaches NoValue ends without one).
struct TProgramShape {
  TIntervalProgram Verdict = TIntervalProgram::Ready;
  bool Control = false;  ///< it has jumps, slots or NoValue
  int Depth = 0;         ///< the most values on the stack at once
  int Slots = 0;         ///< one more than the highest slot it stores
};
TProgramShape ShapeOf(const TPostfixProgram& program);

/// Whether an item kind is a control item: a jump, a slot's store or load,
/// or NoValue.
bool IsControlKind(std::uint8_t kind);

/// The interval of a number or variable item; false for any other kind.
bool ReadValue(const TPostfixItem& item, const TIntervalVariables& variables, TInterval& value);

/// EvaluateInterval of a program with control items: the paths of its
/// undecided conditions walked side by side and joined where they meet, a
/// value that differs between them decorated Defined at best. Every real,
/// decorated Partial, for a program that ShapeOf does not find Ready or
/// whose walk needs more paths at once than it has room for.
TEnclosure EvaluateWithControl(const TPostfixProgram& program, const TIntervalVariables& variables);

}  // namespace interval
