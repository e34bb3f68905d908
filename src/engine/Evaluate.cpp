// Evaluating a postfix program, and the integer power and factorial it uses.
//
// Every operation takes its operands as doubles, computes in the extended
// type and rounds its result to a double through StoreReal, which raises
// Overflow for a result beyond the double range. Domain checks come before
// the operation they guard, so a refused division or logarithm never reaches
// the hardware.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "EvaluationConstants.h"
#include "Expression.h"

namespace {

// Writes a message and ends the evaluation. Out of line: the hot loop only
// carries a call. The assignment reuses errorText's buffer, so it allocates
// only when the caller's string has less capacity than the message.
[[gnu::noinline, gnu::cold]] double Refuse(std::string& errorText, std::string_view message) {
  errorText.assign(message);
  return 0.0;
}

// a ^ b with the checks of the power; false when refused.
bool Power(double a, double b, double& result) {
  const auto base = static_cast<Extended>(a);
  const auto exponent = static_cast<Extended>(b);
  if (std::fabs(base) < kEpsilon && exponent < 0) return false;
  // RoundToInt raises InvalidOperation for an exponent beyond 32 bits, whole
  // or not: the whole-number test itself is what faults.
  const std::int32_t n = RoundToInt(exponent);
  if (static_cast<Extended>(n) == exponent) {
    result = IntPower(n, a);
    return true;
  }
  if (base > kEpsilon) {
    result = StoreReal(ExpReal(exponent * LnReal(base)));
    return true;
  }
  return false;  // a fractional power of a negative (or nearly zero) base
}

// x / sqrt(1 - x*x), every step extended; the argument of the arc tangent
// that gives arcsin x for |x| < 1.
Extended ArcSinArgument(Extended x) { return x / SqrtReal(1.0L - x * x); }

}  // namespace

double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars) {
  // A compilation error reaches the caller through here: the Draw loop does
  // not look at errorText between compiling and the first evaluation.
  if (errorText == msgBadExpression || errorText == msgBadNumber) return 0.0;
  errorText.clear();

  // One value per item at most, so the stack cannot overflow; every
  // operation first checks that its operands are there.
  std::array<double, std::tuple_size_v<TPostfixProgram>> stack;
  std::size_t depth = 0;  // values on the stack

  for (std::size_t i = 0; i < program.size() && program[i].Kind != kindEnd; ++i) {
    const TPostfixItem& item = program[i];
    switch (item.Kind) {
      case kindNumber: stack[depth++] = item.Value; continue;
      case 'K': stack[depth++] = *vars.K; continue;
      case 'N': stack[depth++] = *vars.N; continue;
      case 'R': stack[depth++] = *vars.R; continue;
      case 'S': stack[depth++] = *vars.S; continue;
      case 'T': stack[depth++] = *vars.T; continue;
      case 'X': stack[depth++] = *vars.X; continue;
      case 'Y': stack[depth++] = *vars.Y; continue;
      case 'Z': stack[depth++] = *vars.Z; continue;
      case '+':
      case '-':
      case '*':
      case '/':
      case '^': {
        if (depth < 2) [[unlikely]] return Refuse(errorText, msgMalformedProgram);
        // a was pushed first: the left operand, or the base of the power.
        const double b = stack[--depth];
        double& a = stack[depth - 1];
        const auto ea = static_cast<Extended>(a);
        const auto eb = static_cast<Extended>(b);
        switch (item.Kind) {
          case '+': a = StoreReal(ea + eb); break;
          case '-': a = StoreReal(ea - eb); break;
          case '*': a = StoreReal(ea * eb); break;
          case '/':
            if (std::fabs(eb) < kEpsilon) return Refuse(errorText, msgDivisionByZero);
            a = StoreReal(ea / eb);
            break;
          default:  // '^'
            if (!Power(a, b, a)) return Refuse(errorText, msgBadPowerBase);
            break;
        }
        continue;
      }
      default:  // unary minus and the functions, below
        break;
    }

    if (depth < 1) [[unlikely]] return Refuse(errorText, msgMalformedProgram);
    double& x = stack[depth - 1];
    const auto ex = static_cast<Extended>(x);
    switch (item.Kind) {
      case opNeg: x = -x; break;
      case fnSin: x = StoreReal(SinReal(ex)); break;
      case fnCos: x = StoreReal(CosReal(ex)); break;
      case fnExp: x = StoreReal(ExpReal(ex)); break;
      case fnLn:
        if (ex <= kEpsilon) return Refuse(errorText, msgBadLogArgument);
        x = StoreReal(LnReal(ex));
        break;
      case fnArcTan: x = StoreReal(ArcTanReal(ex)); break;
      case fnTan: {
        const Extended cosine = CosReal(ex);
        if (std::fabs(cosine) <= kEpsilon) return Refuse(errorText, msgUndefinedTangent);
        x = StoreReal(SinReal(ex) / cosine);
        break;
      }
      case fnSqr: x = StoreReal(ex * ex); break;
      case fnSqrt:
        if (ex < 0) return Refuse(errorText, msgNegativeRoot);  // -0 passes: sqrt(-0) = -0
        x = StoreReal(SqrtReal(ex));
        break;
      case fnAbs: x = std::fabs(x); break;
      case fnArcSin:
        if (std::fabs(ex) < 1) {
          x = StoreReal(ArcTanReal(ArcSinArgument(ex)));
        } else if (ex == 1) {
          x = kPiHalf;
        } else if (ex == -1) {
          x = kMinusPiHalf;
        } else {
          return Refuse(errorText, msgBadArcSin);
        }
        break;
      case fnArcCos:
        if (std::fabs(ex) < 1) {
          x = StoreReal(kPiHalfExtended - ArcTanReal(ArcSinArgument(ex)));
        } else if (ex == 1) {
          x = 0.0;
        } else if (ex == -1) {
          x = kPi;
        } else {
          return Refuse(errorText, msgBadArcCos);
        }
        break;
      case fnFact: {
        // The sign first, so that a huge negative argument is refused with
        // the message instead of faulting in the whole-number test.
        if (ex < 0) return Refuse(errorText, msgBadFactorial);
        const std::int32_t n = RoundToInt(ex);
        // From 13 on the 32-bit product wraps into a wrong number.
        if (static_cast<Extended>(n) != ex || n >= 13) return Refuse(errorText, msgBadFactorial);
        x = Factorial(n);
        break;
      }
      default:  // no kind that a compiled program holds
        return Refuse(errorText, msgMalformedProgram);
    }
  }

  if (depth == 0) return Refuse(errorText, msgMalformedProgram);
  // Values left over ("2X" compiles to 2, X): the message, with the top value.
  if (depth > 1) errorText.assign(msgMalformedProgram);
  return stack[depth - 1];
}

// The running value follows r := round(r * x), a fixed map of one double to
// the next. Once a value repeats two steps later (r[k] == r[k-2], same bits),
// the sequence alternates between r[k-1] and r[k] for good and no later step
// can fault, so the rest of the loop is decided by parity alone. That covers
// a running value of 0, the bases 1 and -1, and the smallest denormals where
// r * x rounds back to r. The power is still formed in full before its
// reciprocal, so a zero running value with n < 0 raises ZeroDivide.
double IntPower(std::int32_t n, double x) {
  const std::uint32_t steps =
      n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  // No step yields a NaN (StoreReal faults first), so this never matches.
  constexpr std::uint64_t kNoValue = 0x7FF8000000000000;
  std::uint64_t twoBack = kNoValue;
  double r = 1.0;
  for (std::uint32_t k = 1; k <= steps; ++k) {
    const double next = StoreReal(static_cast<Extended>(r) * static_cast<Extended>(x));
    const std::uint64_t nextBits = std::bit_cast<std::uint64_t>(next);
    if (nextBits == twoBack) {
      if ((steps - k) % 2 == 0) r = next;  // else r, one step back, is the last value
      break;
    }
    twoBack = std::bit_cast<std::uint64_t>(r);
    r = next;
  }
  return n < 0 ? StoreReal(DivideReal(1.0L, static_cast<Extended>(r))) : r;
}

// The product is taken modulo 2^32, as 32-bit arithmetic without an overflow
// check would give it: exact up to 12!, the low 32 bits of n! read as a
// signed number beyond. Once the product is 0 (from 34 on) it stays 0, which
// bounds the loop for any n.
std::int32_t Factorial(std::int32_t n) {
  std::uint32_t product = 1;
  for (std::int64_t k = 2; k <= n && product != 0; ++k) product *= static_cast<std::uint32_t>(k);
  return static_cast<std::int32_t>(product);
}
