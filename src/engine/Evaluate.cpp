// Evaluating a postfix program, and the integer power and factorial it uses.
//
// Every operation takes its operands as doubles, computes in the extended
// type and rounds its result to a double through StoreReal, which raises
// Overflow for a result beyond the double range. + - * / and the square root
// get those bits from double arithmetic where it gives the same ones
// (StoredArithmetic.h). Domain checks come before the operation they guard,
// so a refused division or logarithm never reaches the hardware.
//
// The evaluator runs once per sample, so its loop is kept lean (see Run):
// every item jumps straight to the code of the next one, the top of the
// stack lives in a register, and a number or variable followed by an
// operator is applied at once instead of being pushed and popped. These are
// only ways of walking the same program: every item is still carried out,
// in order, with its checks.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "EvaluationConstants.h"
#include "Expression.h"
#include "Interrupt.h"
#include "StoredArithmetic.h"

namespace {

// Decided once, when the program starts. Before that (a call from another
// static initialiser) it reads false, and the plain code gives the same
// results.
const bool kHasFusedMultiplyAdd = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();

// Writes a message and ends the evaluation. Out of line: the hot loop only
// carries a call. The assignment reuses errorText's buffer, so it allocates
// only when the caller's string has less capacity than the message.
[[gnu::noinline, gnu::cold]] double Refuse(std::string& errorText, std::string_view message) {
  errorText.assign(message);
  return 0.0;
}

// x to the power n by repeated multiplication (see IntPower in Expression.h).
//
// The running value follows r := round(r * x), a fixed map of one double to
// the next. Once a value repeats two steps later (r[k] == r[k-2], same bits),
// the sequence alternates between r[k-1] and r[k] for good and no later step
// can fault, so the rest of the loop is decided by parity alone. That covers
// a running value of 0, the bases 1 and -1, and the smallest denormals where
// r * x rounds back to r. The power is still formed in full before its
// reciprocal, so a zero running value with n < 0 raises ZeroDivide.
template <bool kFused>
double Power(std::int32_t n, double x) {
  const std::uint32_t steps =
      n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  // No step yields a NaN (StoreReal faults first), so this never matches.
  constexpr std::uint64_t kNoValue = 0x7FF8000000000000;
  std::uint64_t twoBack = kNoValue;
  double r = 1.0;
  for (std::uint32_t k = 1; k <= steps; ++k) {
    // Up to 2^31 steps take seconds: let the user stop them.
    if ((k & 0xFFFFu) == 0) [[unlikely]] PollInterrupt();
    const double next = stored::Product<kFused>(r, x);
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

// a ^ b with the checks of the power; false when refused.
template <bool kFused>
[[gnu::noinline]] bool Power(double a, double b, double& result) {
  if (std::fabs(a) < kEpsilonDouble && b < 0) return false;
  if (std::fabs(b) <= 2147483647.0) {
    // The nearest integer is within 32 bits, so the whole-number test cannot
    // fault, and b is whole exactly when truncation keeps it.
    const auto n = static_cast<std::int32_t>(b);
    if (static_cast<double>(n) == b) {
      result = Power<kFused>(n, a);
      return true;
    }
  } else {
    // RoundToInt raises InvalidOperation for an exponent beyond 32 bits,
    // whole or not: the whole-number test itself is what faults.
    const std::int32_t n = RoundToInt(static_cast<Extended>(b));
    if (static_cast<Extended>(n) == static_cast<Extended>(b)) {
      result = Power<kFused>(n, a);
      return true;
    }
  }
  if (a >= kEpsilonDouble) {
    result = StoreReal(ExpReal(static_cast<Extended>(b) * LnReal(static_cast<Extended>(a))));
    return true;
  }
  return false;  // a fractional power of a negative (or nearly zero) base
}

// x / sqrt(1 - x*x), every step extended; the argument of the arc tangent
// that gives arcsin x for |x| < 1.
Extended ArcSinArgument(Extended x) { return x / SqrtReal(1.0L - x * x); }

// Tangent, arc sine, arc cosine and factorial: the result, or the message
// of a refusal (empty on success).
[[gnu::noinline]] std::string_view ApplyFunction(std::uint8_t kind, double x, double& result) {
  const auto ex = static_cast<Extended>(x);
  switch (kind) {
    case fnTan: {
      const Extended cosine = CosReal(ex);
      if (std::fabs(cosine) <= kEpsilon) return msgUndefinedTangent;
      result = StoreReal(SinReal(ex) / cosine);
      return {};
    }
    case fnArcSin:
      if (std::fabs(x) < 1) {
        result = StoreReal(ArcTanReal(ArcSinArgument(ex)));
      } else if (x == 1) {
        result = kPiHalf;
      } else if (x == -1) {
        result = kMinusPiHalf;
      } else {
        return msgBadArcSin;
      }
      return {};
    case fnArcCos:
      if (std::fabs(x) < 1) {
        result = StoreReal(kPiHalfExtended - ArcTanReal(ArcSinArgument(ex)));
      } else if (x == 1) {
        result = 0.0;
      } else if (x == -1) {
        result = kPi;
      } else {
        return msgBadArcCos;
      }
      return {};
    default: {  // fnFact
      // The sign first, so that a huge negative argument is refused with
      // the message instead of faulting in the whole-number test.
      if (x < 0) return msgBadFactorial;
      const std::int32_t n = RoundToInt(ex);
      // From 13 on the 32-bit product wraps into a wrong number.
      if (static_cast<Extended>(n) != ex || n >= 13) return msgBadFactorial;
      result = Factorial(n);
      return {};
    }
  }
}

// What the evaluator does for each kind of item.
enum THandler : std::uint8_t {
  hMalformed,  // no kind that a compiled program holds
  hEnd,
  hNumber,
  hK, hN, hR, hS, hT, hX, hY, hZ,
  hAdd, hSub, hMul, hDiv, hPow,
  hNeg, hAbs, hSqr, hSqrt,
  hSin, hCos, hExp, hLn, hArcTan,
  hFunction,  // the others, through ApplyFunction
  kHandlerCount
};

constexpr std::array<std::uint8_t, 256> kHandlerOf = [] {
  std::array<std::uint8_t, 256> of{};  // hMalformed
  of[kindEnd] = hEnd;
  of[kindNumber] = hNumber;
  of['K'] = hK; of['N'] = hN; of['R'] = hR; of['S'] = hS;
  of['T'] = hT; of['X'] = hX; of['Y'] = hY; of['Z'] = hZ;
  of['+'] = hAdd; of['-'] = hSub; of['*'] = hMul; of['/'] = hDiv; of['^'] = hPow;
  of[opNeg] = hNeg; of[fnAbs] = hAbs; of[fnSqr] = hSqr; of[fnSqrt] = hSqrt;
  of[fnSin] = hSin; of[fnCos] = hCos; of[fnExp] = hExp; of[fnLn] = hLn; of[fnArcTan] = hArcTan;
  for (std::uint8_t kind : {fnTan, fnArcSin, fnArcCos, fnFact}) of[kind] = hFunction;
  return of;
}();

// Reads the value of a number or variable item; false for any other kind.
[[gnu::always_inline]] inline bool ReadValue(const TPostfixItem& item, const TVariables& vars,
                                             double& value) {
  switch (item.Kind) {
    case kindNumber: value = item.Value; return true;
    case 'K': value = *vars.K; return true;
    case 'N': value = *vars.N; return true;
    case 'R': value = *vars.R; return true;
    case 'S': value = *vars.S; return true;
    case 'T': value = *vars.T; return true;
    case 'X': value = *vars.X; return true;
    case 'Y': value = *vars.Y; return true;
    case 'Z': value = *vars.Z; return true;
    default: return false;
  }
}

// The program from `item` on, which holds an end marker before its items
// run out.
//
// The stack is empty only until the first value is pushed (no item takes
// away more than it leaves), so a program must begin with a value, and from
// then on the top value exists and lives in `top`. The values under it lie
// in below[0 .. sp-1], the one just under the top last; a binary operator
// needs sp above below[0]. One value per item at most, so the stack cannot
// overflow.
//
// Each item's code ends by jumping to the code of the next item's kind
// through a table (GNU C++ label addresses): one indirect jump per item,
// which the processor predicts per place in the program. After a number or
// variable, the jump goes by the kind of the item behind it: an operator
// takes the value as its right operand at once, anything else has it pushed.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

template <bool kFused>
[[gnu::noinline]] double Run(const TPostfixItem* item, std::string& errorText,
                             const TVariables& vars) {
  static const void* const kItem[kHandlerCount] = {
      &&malformed, &&end, &&number,
      &&varK, &&varN, &&varR, &&varS, &&varT, &&varX, &&varY, &&varZ,
      &&add, &&subtract, &&multiply, &&divide, &&power,
      &&negate, &&absolute, &&square, &&root,
      &&sine, &&cosine, &&exponential, &&logarithm, &&arcTangent,
      &&function};
  // After a value, by the kind of the item behind it.
  static const void* const kAfterValue[kHandlerCount] = {
      &&push, &&push, &&push,
      &&push, &&push, &&push, &&push, &&push, &&push, &&push, &&push,
      &&addValue, &&subtractValue, &&multiplyValue, &&divideValue, &&powerValue,
      &&push, &&push, &&push, &&push,
      &&push, &&push, &&push, &&push, &&push,
      &&push};

  std::array<double, std::tuple_size_v<TPostfixProgram>> below;
  double* sp = below.data();
  double top;
  double value = 0;  // a number or variable about to be pushed or applied
  double result = 0;  // of the power and the functions, which take it by reference
  std::uint8_t next = hMalformed;  // the kind of the item behind it

#define GRAPH2D_DISPATCH() goto* kItem[kHandlerOf[item->Kind]]
#define GRAPH2D_VALUE(read)            \
  value = (read);                      \
  next = kHandlerOf[item[1].Kind];     \
  goto* kAfterValue[next]

  if (!ReadValue(*item, vars, value)) return Refuse(errorText, msgMalformedProgram);
  top = value;  // (not read in place: `top` must stay in a register)
  ++item;
  GRAPH2D_DISPATCH();

number:
  GRAPH2D_VALUE(item->Value);
varK:
  GRAPH2D_VALUE(*vars.K);
varN:
  GRAPH2D_VALUE(*vars.N);
varR:
  GRAPH2D_VALUE(*vars.R);
varS:
  GRAPH2D_VALUE(*vars.S);
varT:
  GRAPH2D_VALUE(*vars.T);
varX:
  GRAPH2D_VALUE(*vars.X);
varY:
  GRAPH2D_VALUE(*vars.Y);
varZ:
  GRAPH2D_VALUE(*vars.Z);

push:
  *sp++ = top;
  top = value;
  ++item;
  goto* kItem[next];

  // An operator right behind a value: top is its left operand, value its
  // right one; both items are done.
addValue:
  top = stored::Sum(top, value);
  item += 2;
  GRAPH2D_DISPATCH();
subtractValue:
  top = stored::Difference(top, value);
  item += 2;
  GRAPH2D_DISPATCH();
multiplyValue:
  top = stored::Product<kFused>(top, value);
  item += 2;
  GRAPH2D_DISPATCH();
divideValue:
  if (std::fabs(value) < kEpsilonDouble) return Refuse(errorText, msgDivisionByZero);
  top = stored::Quotient<kFused>(top, value);
  item += 2;
  GRAPH2D_DISPATCH();
powerValue:
  if (!Power<kFused>(top, value, result)) return Refuse(errorText, msgBadPowerBase);
  top = result;
  item += 2;
  GRAPH2D_DISPATCH();

  // An operator on the two top values of the stack.
add:
  if (sp == below.data()) return Refuse(errorText, msgMalformedProgram);
  top = stored::Sum(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
subtract:
  if (sp == below.data()) return Refuse(errorText, msgMalformedProgram);
  top = stored::Difference(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
multiply:
  if (sp == below.data()) return Refuse(errorText, msgMalformedProgram);
  top = stored::Product<kFused>(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
divide:
  if (sp == below.data()) return Refuse(errorText, msgMalformedProgram);
  if (std::fabs(top) < kEpsilonDouble) return Refuse(errorText, msgDivisionByZero);
  top = stored::Quotient<kFused>(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
power:
  if (sp == below.data()) return Refuse(errorText, msgMalformedProgram);
  if (!Power<kFused>(*--sp, top, result)) return Refuse(errorText, msgBadPowerBase);
  top = result;
  ++item;
  GRAPH2D_DISPATCH();

  // Unary minus and the functions on the top value.
negate:
  top = -top;  // exact; 0 becomes -0
  ++item;
  GRAPH2D_DISPATCH();
absolute:
  top = std::fabs(top);
  ++item;
  GRAPH2D_DISPATCH();
square:
  top = stored::Product<kFused>(top, top);
  ++item;
  GRAPH2D_DISPATCH();
root:
  if (top < 0) return Refuse(errorText, msgNegativeRoot);  // -0 passes: sqrt(-0) = -0
  top = stored::Root<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
sine:
  top = StoreReal(SinReal(static_cast<Extended>(top)));
  ++item;
  GRAPH2D_DISPATCH();
cosine:
  top = StoreReal(CosReal(static_cast<Extended>(top)));
  ++item;
  GRAPH2D_DISPATCH();
exponential:
  top = StoreReal(ExpReal(static_cast<Extended>(top)));
  ++item;
  GRAPH2D_DISPATCH();
logarithm:
  if (top < kEpsilonDouble) return Refuse(errorText, msgBadLogArgument);
  top = StoreReal(LnReal(static_cast<Extended>(top)));
  ++item;
  GRAPH2D_DISPATCH();
arcTangent:
  top = StoreReal(ArcTanReal(static_cast<Extended>(top)));
  ++item;
  GRAPH2D_DISPATCH();
function:
  if (const std::string_view refusal = ApplyFunction(item->Kind, top, result); !refusal.empty()) {
    return Refuse(errorText, refusal);
  }
  top = result;
  ++item;
  GRAPH2D_DISPATCH();

malformed:
  return Refuse(errorText, msgMalformedProgram);
end:
  // Values left over ("2X" compiles to 2, X): the message, with the top value.
  if (sp != below.data()) errorText.assign(msgMalformedProgram);
  return top;

#undef GRAPH2D_VALUE
#undef GRAPH2D_DISPATCH
}

#pragma GCC diagnostic pop

double Run(const TPostfixItem* items, std::string& errorText, const TVariables& vars) {
  return kHasFusedMultiplyAdd ? Run<true>(items, errorText, vars)
                              : Run<false>(items, errorText, vars);
}

// A program whose items run out before an end marker: read to its end, on a
// copy with an end marker behind it.
[[gnu::noinline, gnu::cold]] double RunUnterminated(const TPostfixProgram& program,
                                                    std::string& errorText,
                                                    const TVariables& vars) {
  std::array<TPostfixItem, std::tuple_size_v<TPostfixProgram> + 1> copy;
  std::copy(program.begin(), program.end(), copy.begin());
  copy.back() = {kindEnd, 0.0};
  return Run(copy.data(), errorText, vars);
}

}  // namespace

double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars) {
  // A compilation error reaches the caller through here: the Draw loop does
  // not look at errorText between compiling and the first evaluation.
  if (errorText == msgBadExpression || errorText == msgBadNumber) return 0.0;
  errorText.clear();
  // A compiled program ends in '%' at index 255 at the latest.
  if (program.back().Kind != kindEnd) [[unlikely]] return RunUnterminated(program, errorText, vars);
  return Run(program.data(), errorText, vars);
}

double IntPower(std::int32_t n, double x) {
  return kHasFusedMultiplyAdd ? Power<true>(n, x) : Power<false>(n, x);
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
