/*
 * Runs a postfix program on a stack of doubles and returns the value left on top, or 0 with a
 * message in errorText when an item is refused. EvaluatePostfix walks the items and sorts them
 * with VariableValue, IsBinary and IsUnary, then hands operators and functions to Operate,
 * OperateStandard, Apply or ApplyStandard, whose result replaces the operands. These report
 * failure through a shared TRefusal and still return a number, so the loop has to look at the
 * refusal after an item before going on to the next. Whole powers also draw on one step budget,
 * passed by reference down to WholePower.
 */
#include "ReferenceEvaluator.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string_view>

#include "EvaluationConstants.h"

namespace reference {
namespace {

// A refusal's message, or empty while the evaluation goes on.
using TRefusal = std::string_view;

// The 0.0 lets a caller refuse in a single return statement. Only a view is kept, so the message's
// text must live until EvaluatePostfix copies it into errorText.
double Refuse(TRefusal& refusal, std::string_view message) {
  refusal = message;
  return 0.0;
}

// x^n: a running value from 1, multiplied by x |n| times, each product
// stored; for n < 0 the reciprocal of the whole positive power. Once a step
// gives back its own input the remaining steps all do (a fixed point: 0,
// base 1, the smallest denormals), and once it gives back the input's
// negative they alternate (base -1, or a zero times a negative base); only
// then does the loop stop early.
double WholePower(std::int32_t n, double x, std::uint64_t& budget) {
  // Widened before the negation, because the smallest 32-bit integer has no positive counterpart
  // in 32 bits.
  const auto steps = static_cast<std::uint64_t>(n < 0 ? -static_cast<std::int64_t>(n) : n);
  double r = 1.0;
  for (std::uint64_t k = 0; k < steps; ++k) {
    if (budget == 0) throw TBudgetExceeded();
    --budget;
    const double next = StoreReal(static_cast<Extended>(r) * static_cast<Extended>(x));
    const std::uint64_t left = steps - k - 1;
    // Bits are compared rather than values, so that 0 and -0 count as different and a NaN can
    // equal itself.
    if (std::bit_cast<std::uint64_t>(next) == std::bit_cast<std::uint64_t>(r)) break;
    if (std::bit_cast<std::uint64_t>(next) == std::bit_cast<std::uint64_t>(-r)) {
      // An even number of remaining steps ends on next, an odd number on r. For (-1)^5 the first
      // step gives -1 with 4 left, so the result is -1; for (-1)^4 there are 3 left and r stays 1.
      if (left % 2 == 0) r = next;
      break;
    }
    r = next;
  }
  if (n >= 0) return r;
  return StoreReal(DivideReal(1.0L, static_cast<Extended>(r)));
}

// The argument of the arc tangent that gives arcsin x, for |x| < 1.
Extended ArcSinArgument(Extended x) { return x / SqrtReal(1.0L - x * x); }

// The default branch takes whatever kind is not listed, so it relies on the caller passing only
// kinds that IsBinary accepts and that lie below opAtan2.
double Operate(std::uint8_t kind, double a, double b, std::uint64_t& budget, TRefusal& refusal) {
  const auto ea = static_cast<Extended>(a);
  const auto eb = static_cast<Extended>(b);
  switch (kind) {
    case '+':
      return StoreReal(ea + eb);
    case '-':
      return StoreReal(ea - eb);
    case '*':
      return StoreReal(ea * eb);
    case '/':
      if (std::fabs(eb) < kZeroThreshold) return Refuse(refusal, msgDivisionByZero);
      return StoreReal(ea / eb);
    default: {  // '^'
      if (std::fabs(ea) < kZeroThreshold && eb < 0) return Refuse(refusal, msgBadPowerBase);
      // An exponent is whole when rounding leaves it unchanged. Whole ones go to WholePower, which
      // also takes negative bases, and an exponent of 0 gives 1 there without a step. Others, such
      // as 0.5, need a logarithm and so a base above the threshold.
      const std::int32_t n = RoundToInt(eb);
      if (static_cast<Extended>(n) == eb) return WholePower(n, a, budget);
      if (ea > kZeroThreshold) return StoreReal(ExpReal(eb * LnReal(ea)));
      return Refuse(refusal, msgBadPowerBase);
    }
  }
}

double Apply(std::uint8_t kind, double x, TRefusal& refusal) {
  const auto ex = static_cast<Extended>(x);
  switch (kind) {
    case opNeg:
      return -x;
    case fnAbs:
      return std::fabs(x);
    case fnSqr:
      return StoreReal(ex * ex);
    case fnSqrt:
      if (ex < 0) return Refuse(refusal, msgNegativeRoot);
      return StoreReal(SqrtReal(ex));
    case fnSin:
      return StoreReal(SinReal(ex));
    case fnCos:
      return StoreReal(CosReal(ex));
    case fnExp:
      return StoreReal(ExpReal(ex));
    case fnLn:
      // The threshold itself is refused here, whereas fnLog10 and fnLog2 accept it.
      if (ex <= kZeroThreshold) return Refuse(refusal, msgBadLogArgument);
      return StoreReal(LnReal(ex));
    case fnArcTan:
      return StoreReal(ArcTanReal(ex));
    case fnTan: {
      const Extended cosine = CosReal(ex);
      if (std::fabs(cosine) <= kZeroThreshold) return Refuse(refusal, msgUndefinedTangent);
      return StoreReal(SinReal(ex) / cosine);
    }
    case fnArcSin:
      // The ends are handled apart because ArcSinArgument would divide by zero at 1 and -1. For
      // 0.6 it gives 0.6 / 0.8 = 0.75, whose arc tangent is arcsin 0.6. A NaN fails all three
      // tests and is refused.
      if (std::fabs(ex) < 1) return StoreReal(ArcTanReal(ArcSinArgument(ex)));
      if (ex == 1) return kPiHalf;
      if (ex == -1) return kMinusPiHalf;
      return Refuse(refusal, msgBadArcSin);
    case fnArcCos:
      if (std::fabs(ex) < 1) return StoreReal(kPiHalfExtended - ArcTanReal(ArcSinArgument(ex)));
      if (ex == 1) return 0.0;
      if (ex == -1) return kPi;
      return Refuse(refusal, msgBadArcCos);
    default: {  // fnFact
      if (ex < 0) return Refuse(refusal, msgBadFactorial);
      const std::int32_t n = RoundToInt(ex);
      // 13! no longer fits in 32 bits; such arguments are refused.
      if (static_cast<Extended>(n) != ex || n >= 13) return Refuse(refusal, msgBadFactorial);
      // For 0 and 1 the loop does not run and the product stays 1; the largest result is 12! =
      // 479001600.
      std::int64_t product = 1;
      for (std::int64_t k = 2; k <= n; ++k) product *= k;
      return static_cast<double>(product);
    }
  }
}

// The standard notation's functions of one value, as Expression.h states
// their rules.
double ApplyStandard(std::uint8_t kind, double x, TRefusal& refusal) {
  const auto ex = static_cast<Extended>(x);
  const bool whole = std::trunc(x) == x;
  switch (kind) {
    case fnLog10:
      if (ex < kZeroThreshold) return Refuse(refusal, msgOutsideDomain);
      return StoreReal(log10l(ex));
    case fnLog2:
      if (ex < kZeroThreshold) return Refuse(refusal, msgOutsideDomain);
      return StoreReal(log2l(ex));
    case fnCbrt:
      return StoreReal(cbrtl(ex));
    case fnSinh:
      return StoreReal(sinhl(ex));
    case fnCosh:
      return StoreReal(coshl(ex));
    case fnTanh:
      return StoreReal(tanhl(ex));
    case fnArSinh:
      return StoreReal(asinhl(ex));
    case fnArCosh:
      if (ex < 1) return Refuse(refusal, msgOutsideDomain);
      return StoreReal(acoshl(ex));
    case fnArTanh:
      if (std::fabs(ex) >= 1) return Refuse(refusal, msgOutsideDomain);
      return StoreReal(atanhl(ex));
    case fnGamma:
      // Zero and the negative whole numbers are poles of the gamma function; -0.5 is not and goes
      // through.
      if (ex <= 0 && whole) return Refuse(refusal, msgOutsideDomain);
      return StoreReal(tgammal(ex));
    case fnFloor:
      return std::floor(x);
    case fnCeil:
      return std::ceil(x);
    case fnRound: {
      // Halves away from zero, written out.
      const double down = std::floor(std::fabs(x));
      // With 2.5, down is 2 and the remaining 0.5 makes up 3; -2.5 gives -3 once copysign restores
      // the sign, and -0.3 gives -0.
      const double up = std::fabs(x) - down >= 0.5 ? down + 1 : down;
      return std::copysign(up, x);
    }
    case fnFrac:
      // The subtraction below would give +0 for -2; this keeps the argument's sign on the zero.
      if (whole) return std::copysign(0.0, x);
      return StoreReal(ex - std::trunc(ex));
    default:  // fnSign
      return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
  }
}

// The standard notation's operators of two values.
double OperateStandard(std::uint8_t kind, double a, double b, TRefusal& refusal) {
  const auto ea = static_cast<Extended>(a);
  const auto eb = static_cast<Extended>(b);
  switch (kind) {
    case opAtan2:
      if (a == 0 && b == 0) return Refuse(refusal, msgOutsideDomain);
      return StoreReal(atan2l(ea, eb));
    case opRoot: {
      // The first operand is the degree and the second the radicand; the degree must be whole and
      // at least 1.
      if (ea < 1 || std::trunc(ea) != ea) return Refuse(refusal, msgOutsideDomain);
      if (ea == 1) return b;
      if (ea == 2) {
        if (eb < 0) return Refuse(refusal, msgNegativeRoot);
        return StoreReal(SqrtReal(eb));
      }
      if (ea == 3) return StoreReal(cbrtl(eb));
      const bool odd = std::fmod(ea, 2.0L) != 0;
      if (eb < 0 && !odd) return Refuse(refusal, msgOutsideDomain);
      // powl gives NaN for a negative base with a fractional exponent, so the root is taken of the
      // magnitude and the sign put back: degree 5 of -32 gives -2.
      const Extended magnitude = powl(std::fabs(eb), 1.0L / ea);
      return StoreReal(eb < 0 ? -magnitude : magnitude);
    }
    case opMod: {
      if (std::fabs(eb) < kZeroThreshold) return Refuse(refusal, msgDivisionByZero);
      Extended r = fmodl(ea, eb);
      // Must come before the sign test: for 6 mod -3 the zero would count as differing in sign
      // from the divisor and become -3.
      if (r == 0) return 0.0;
      // fmodl follows the dividend's sign, while the result here follows the divisor's: -7 mod 3
      // goes from -1 to 2, and 7 mod -3 from 1 to -2.
      if ((r < 0) != (eb < 0)) r = r + eb;
      return StoreReal(r);
    }
    case opMin:
      // On a tie, or when either operand is NaN, the comparison is false and a is returned; opMax
      // does the same.
      return b < a ? b : a;
    case opMax:
      return b > a ? b : a;
    case opLess:
      return a < b ? 1.0 : 0.0;
    case opLessEqual:
      return a <= b ? 1.0 : 0.0;
    case opGreater:
      return a > b ? 1.0 : 0.0;
    case opGreaterEqual:
      return a >= b ? 1.0 : 0.0;
    case opEqual:
      return a == b ? 1.0 : 0.0;
    case opNotEqual:
      return a != b ? 1.0 : 0.0;
    default:  // opThen
      return b;
  }
}

// The range test relies on the kinds from opAtan2 to opThen being numbered without a foreign kind
// between them; IsUnary relies on the same for its two ranges.
bool IsBinary(std::uint8_t kind) {
  return kind == '+' || kind == '-' || kind == '*' || kind == '/' || kind == '^' ||
         (kind >= opAtan2 && kind <= opThen);
}

bool IsUnary(std::uint8_t kind) {
  return kind == opNeg || (kind >= fnSin && kind <= fnFact) || (kind >= fnLog10 && kind <= fnSign);
}

// The whole number n of a control item's value, when it is one in
// first .. last.
std::optional<std::size_t> Whole(double value, double first, double last) {
  // Written as a negated range test so that a NaN is rejected too, and done before the cast, which
  // is undefined for values that do not fit.
  if (!(value >= first && value <= last) || std::trunc(value) != value) return std::nullopt;
  return static_cast<std::size_t>(value);
}

// Only the variable an item names is dereferenced. An empty result means that the kind is no
// variable, and the caller goes on to its other tests.
std::optional<double> VariableValue(std::uint8_t kind, const TVariables& vars) {
  switch (kind) {
    case 'K':
      return *vars.K;
    case 'N':
      return *vars.N;
    case 'R':
      return *vars.R;
    case 'S':
      return *vars.S;
    case 'T':
      return *vars.T;
    case 'X':
      return *vars.X;
    case 'Y':
      return *vars.Y;
    case 'Z':
      return *vars.Z;
    default:
      return std::nullopt;
  }
}

}  // namespace

double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars, std::uint64_t powerSteps) {
  // Either of these messages already in errorText stops the evaluation and stays there; any other
  // text is cleared.
  if (errorText == msgBadExpression || errorText == msgBadNumber) return 0.0;
  errorText.clear();
  std::array<double, 256> stack{};
  std::size_t size = 0;
  std::array<std::optional<double>, 64> slots;
  TRefusal refusal;
  std::size_t i = 0;
  while (i < program.size() && program[i].Kind != kindEnd) {
    const std::uint8_t kind = program[i].Kind;
    const double itemValue = program[i].Value;
    std::size_t next = i + 1;
    if (kind == kindNumber) {
      stack[size++] = itemValue;
    } else if (const std::optional<double> value = VariableValue(kind, vars)) {
      stack[size++] = *value;
    } else if (IsBinary(kind) && size >= 2) {
      // The right operand is on top: for 7 2 - b is 2 and a is 7, and the result 5 takes the place
      // of a.
      const double b = stack[--size];
      const double a = stack[size - 1];
      stack[size - 1] = kind >= opAtan2 ? OperateStandard(kind, a, b, refusal)
                                        : Operate(kind, a, b, powerSteps, refusal);
    } else if (IsUnary(kind) && size >= 1) {
      stack[size - 1] = kind >= fnLog10 ? ApplyStandard(kind, stack[size - 1], refusal)
                                        : Apply(kind, stack[size - 1], refusal);
    } else if (kind == kindJumpUnless || kind == kindJump) {
      // A jump of n places, at most to the last item.
      const auto n = Whole(itemValue, 1, static_cast<double>(program.size() - 1 - i));
      // Since n is at least 1, jumps only go forward and the loop must end. A jump in the last
      // place has an empty range and is refused.
      if (!n || (kind == kindJumpUnless && size == 0)) {
        refusal = msgMalformedProgram;
      } else if (kind == kindJump) {
        next = i + *n;
      } else if (stack[--size] == 0) {
        // The tested value is popped whether or not the jump is taken.
        next = i + *n;
      }
    } else if (kind == kindStore || kind == kindLoad) {
      const auto n = Whole(itemValue, 0, 63);
      if (!n) {
        refusal = msgMalformedProgram;
      } else if (kind == kindStore && size >= 1) {
        // The value is copied and stays on the stack, so a store also serves as the result of its
        // expression.
        slots[*n] = stack[size - 1];
      } else if (kind == kindLoad && slots[*n]) {
        stack[size++] = *slots[*n];
      } else {
        refusal = msgMalformedProgram;  // nothing to store, or nothing stored
      }
    } else if (kind == kindNoValue) {
      refusal = msgNoValue;
    } else {
      refusal = msgMalformedProgram;  // too few values, or no kind of a program
    }
    if (!refusal.empty()) {
      errorText.assign(refusal);
      return 0.0;
    }
    i = next;
  }
  if (size == 0) {
    errorText.assign(msgMalformedProgram);
    return 0.0;
  }
  if (size > 1) errorText.assign(msgMalformedProgram);
  return stack[size - 1];
}

}  // namespace reference
