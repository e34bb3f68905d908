// Evaluating a postfix program, and the integer power and factorial it uses.
//
// Every operation takes its operands as doubles, computes in the extended
// type and rounds its result to a double through StoreReal, which raises
// Overflow for a result beyond the double range. + - * / and the square root
// get those bits from double arithmetic where it gives the same ones
// (StoredArithmetic.h), and the functions and the real power from
// double-double arithmetic (FastFunctions.h). Domain checks come before the
// operation they guard, so a refused division or logarithm never reaches the
// hardware.
//
// The evaluator runs once per sample, so its loop is kept lean (see Run):
// every item jumps straight to the code of the next one, the top of the
// stack lives in a register, a number or variable followed by an operator
// is applied at once instead of being pushed and popped, and one followed by
// another value or a function is pushed on the way. These are only ways of
// walking the same program: every item is still carried out, in order, with
// its checks.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

#include "EvaluationConstants.h"
#include "EvaluationPaths.h"
#include "Expression.h"
#include "FastFunctions.h"
#include "FastStandardFunctions.h"
#include "Interrupt.h"
#include "StandardFunctions.h"
#include "StoredArithmetic.h"

namespace {

// Decided once, when the program starts. Before that (a call from another
// static initialiser) it reads false, and the plain code gives the same
// results.
const bool kHasFusedMultiplyAdd = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("fma") != 0;
}();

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
double WholePower(std::int32_t n, double x) {
  const std::uint32_t steps =
      n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  // No step yields a NaN (StoreReal faults first), so this never matches.
  constexpr std::uint64_t kNoValue = 0x7FF8000000000000;
  std::uint64_t twoBack = kNoValue;
  double r = 1.0;
  for (std::uint32_t k = 1; k <= steps; ++k) {
    // Up to 2^31 steps take seconds: let the user stop them.
    if ((k & 0xFFFFu) == 0) [[unlikely]]
      PollInterrupt();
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

// base ^ exponent, the operator "^" with its checks: a whole exponent by
// WholePower, any other through e^(exponent * ln base). False when refused.
template <bool kFused>
[[gnu::noinline]] bool RaiseToPower(double base, double exponent, double& result) {
  if (std::fabs(base) < kZeroThresholdDouble && exponent < 0) return false;
  if (std::fabs(exponent) <= 2147483647.0) {
    // The nearest integer is within 32 bits, so the whole-number test cannot
    // fault, and the exponent is whole exactly when truncation keeps it.
    const auto n = static_cast<std::int32_t>(exponent);
    if (static_cast<double>(n) == exponent) {
      result = WholePower<kFused>(n, base);
      return true;
    }
  } else {
    // RoundToInt raises InvalidOperation for an exponent beyond 32 bits,
    // whole or not: the whole-number test itself is what faults.
    const std::int32_t n = RoundToInt(static_cast<Extended>(exponent));
    if (static_cast<Extended>(n) == static_cast<Extended>(exponent)) {
      result = WholePower<kFused>(n, base);
      return true;
    }
  }
  if (base >= kZeroThresholdDouble) {
    result = fast::Power<kFused>(base, exponent);
    return true;
  }
  return false;  // a fractional power of a negative (or nearly zero) base
}

// Arc sine, arc cosine and factorial: the result, or the message of a
// refusal (empty on success).
template <bool kFused>
[[gnu::noinline]] std::string_view ApplyFunction(std::uint8_t kind, double x, double& result) {
  switch (kind) {
    case fnArcSin:
      if (std::fabs(x) < 1) {
        result = fast::ArcSine<kFused>(x);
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
        result = fast::ArcCosine<kFused>(x);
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
      const auto ex = static_cast<Extended>(x);
      const std::int32_t n = RoundToInt(ex);
      // From 13 on the 32-bit product wraps into a wrong number.
      if (static_cast<Extended>(n) != ex || n >= 13) return msgBadFactorial;
      result = Factorial(n);
      return {};
    }
  }
}

// What the evaluator does for each kind of item, in one list from which
// the handler enum, the kind-to-handler table and both jump tables of Run
// are made, so that their entries cannot fall out of step. Columns: the
// handler's name, the item kind it serves (0: none), the label of its code
// in Run, and the label to take when it follows a number or variable: an
// operator's code that takes that value as its right operand, or a
// pushThen... entry that pushes it first and runs the item.
#define GRAPH2D_HANDLERS(H)                                                 \
  H(Malformed, 0, malformed, push)                                          \
  H(End, kindEnd, end, push)                                                \
  H(Number, kindNumber, number, pushThenNumber)                             \
  H(K, 'K', varK, pushThenVarK)                                             \
  H(N, 'N', varN, pushThenVarN)                                             \
  H(R, 'R', varR, pushThenVarR)                                             \
  H(S, 'S', varS, pushThenVarS)                                             \
  H(T, 'T', varT, pushThenVarT)                                             \
  H(X, 'X', varX, pushThenVarX)                                             \
  H(Y, 'Y', varY, pushThenVarY)                                             \
  H(Z, 'Z', varZ, pushThenVarZ)                                             \
  H(Add, '+', add, addValue)                                                \
  H(Sub, '-', subtract, subtractValue)                                      \
  H(Mul, '*', multiply, multiplyValue)                                      \
  H(Div, '/', divide, divideValue)                                          \
  H(Pow, '^', power, powerValue)                                            \
  H(Neg, opNeg, negate, pushThenNeg)                                        \
  H(Abs, fnAbs, absolute, pushThenAbs)                                      \
  H(Sqr, fnSqr, square, pushThenSqr)                                        \
  H(Sqrt, fnSqrt, root, pushThenSqrt)                                       \
  H(Sin, fnSin, sine, pushThenSin)                                          \
  H(Cos, fnCos, cosine, pushThenCos)                                        \
  H(Exp, fnExp, exponential, pushThenExp)                                   \
  H(Ln, fnLn, logarithm, pushThenLn)                                        \
  H(ArcTan, fnArcTan, arcTangent, pushThenArcTan)                           \
  H(Tan, fnTan, tangent, pushThenTan)                                       \
  /* the others, through ApplyFunction: */                                  \
  H(Function, fnArcSin, function, pushThenFunction)                         \
  /* the standard notation's items (Expression.h); the functions without */ \
  /* code of their own go through standard::Apply, the operators atan2, */  \
  /* root and mod through standard::Operate: */                             \
  H(Log10, fnLog10, log10Of, pushThenLog10)                                 \
  H(Sinh, fnSinh, sinhOf, pushThenSinh)                                     \
  H(Floor, fnFloor, floorOf, pushThenFloor)                                 \
  H(StandardFunction, fnLog2, standardFunction, pushThenStandardFunction)   \
  H(Min, opMin, minimum, minimumValue)                                      \
  H(Max, opMax, maximum, maximumValue)                                      \
  H(Less, opLess, less, lessValue)                                          \
  H(LessEqual, opLessEqual, lessEqual, lessEqualValue)                      \
  H(Greater, opGreater, greater, greaterValue)                              \
  H(GreaterEqual, opGreaterEqual, greaterEqual, greaterEqualValue)          \
  H(Equal, opEqual, equal, equalValue)                                      \
  H(NotEqual, opNotEqual, notEqual, notEqualValue)                          \
  H(Then, opThen, then, thenValue)                                          \
  H(StandardOperator, opAtan2, standardOperator, standardOperatorValue)     \
  H(JumpUnless, kindJumpUnless, jumpUnless, jumpUnlessValue)                \
  H(Jump, kindJump, jump, pushThenJump)                                     \
  H(Store, kindStore, store, pushThenStore)                                 \
  H(Load, kindLoad, load, pushThenLoad)                                     \
  H(NoValue, kindNoValue, noValue, push)

enum THandler : std::uint8_t {
#define GRAPH2D_ENUM(name, kind, label, afterValue) h##name,
  GRAPH2D_HANDLERS(GRAPH2D_ENUM)
#undef GRAPH2D_ENUM
      kHandlerCount
};

constexpr std::array<std::uint8_t, 256> kHandlerOf = [] {
  std::array<std::uint8_t, 256> of{};  // hMalformed
#define GRAPH2D_KIND(name, kind, label, afterValue) \
  if (h##name != hMalformed) of[kind] = h##name;
  GRAPH2D_HANDLERS(GRAPH2D_KIND)
#undef GRAPH2D_KIND
  for (std::uint8_t kind : {fnArcCos, fnFact}) of[kind] = hFunction;
  for (std::uint8_t kind : {fnCbrt, fnCosh, fnTanh, fnArSinh, fnArCosh, fnArTanh, fnGamma, fnCeil,
                            fnRound, fnFrac, fnSign}) {
    of[kind] = hStandardFunction;
  }
  for (std::uint8_t kind : {opRoot, opMod}) of[kind] = hStandardOperator;
  return of;
}();
static_assert(kHandlerOf[fnFact] == hFunction && kHandlerOf[0] == hMalformed);
static_assert(kHandlerOf[fnSign] == hStandardFunction && kHandlerOf[opMod] == hStandardOperator);
static_assert(kHandlerOf[0xF4] == hMalformed && kHandlerOf[0xC6] == hMalformed);

// Reads the value of a number or variable item; false for any other kind.
[[gnu::always_inline]] inline bool ReadValue(const TPostfixItem& item, const TVariables& vars,
                                             double& value) {
  switch (item.Kind) {
    case kindNumber:
      value = item.Value;
      return true;
    case 'K':
      value = *vars.K;
      return true;
    case 'N':
      value = *vars.N;
      return true;
    case 'R':
      value = *vars.R;
      return true;
    case 'S':
      value = *vars.S;
      return true;
    case 'T':
      value = *vars.T;
      return true;
    case 'X':
      value = *vars.X;
      return true;
    case 'Y':
      value = *vars.Y;
      return true;
    case 'Z':
      value = *vars.Z;
      return true;
    default:
      return false;
  }
}

// The slots of the store and load items: 64 values, and which of them have
// been stored during this evaluation (bit n for slot n).
constexpr std::size_t kSlotCount = 64;
struct TSlots {
  std::array<double, kSlotCount> values;
  std::uint64_t stored = 0;
};

// The slot index of a store or load item: a whole number 0 .. 63, exactly.
[[gnu::always_inline]] inline bool SlotIndex(double value, std::uint32_t& index) {
  if (!(value >= 0 && value < static_cast<double>(kSlotCount))) return false;
  index = static_cast<std::uint32_t>(value);
  return static_cast<double>(index) == value;
}

// Reads a load item's slot; false when the index is malformed or the slot
// holds nothing yet.
[[gnu::always_inline]] inline bool ReadSlot(const TPostfixItem& item, const TSlots& slots,
                                            double& value) {
  std::uint32_t index;
  if (!SlotIndex(item.Value, index) || ((slots.stored >> index) & 1) == 0) return false;
  value = slots.values[index];
  return true;
}

// Where a jump item leads: the item n places on, for a whole n >= 1 that
// stays at or before `last` (index 255); false otherwise.
[[gnu::always_inline]] inline bool JumpTarget(const TPostfixItem* item, const TPostfixItem* last,
                                              const TPostfixItem*& target) {
  const double n = item->Value;
  if (!(n >= 1 && n <= static_cast<double>(last - item))) return false;
  const auto steps = static_cast<std::ptrdiff_t>(n);
  if (static_cast<double>(steps) != n) return false;
  target = item + steps;
  return true;
}

// A jump table by item kind, made from one by handler.
using TLabelsByKind = std::array<const void*, 256>;
TLabelsByKind LabelsByKind(const void* const (&byHandler)[kHandlerCount]) {
  TLabelsByKind byKind;
  for (std::size_t kind = 0; kind < byKind.size(); ++kind) {
    byKind[kind] = byHandler[kHandlerOf[kind]];
  }
  return byKind;
}

// Writes a message and ends the evaluation, noting where in the program it
// stopped when the caller asked (site). Out of line: the hot loop only
// carries a call. The assignment reuses errorText's buffer, so it allocates
// only when the caller's string has less capacity than the message.
[[gnu::noinline, gnu::cold]] double Refuse(std::string& errorText, std::string_view message,
                                           TRefusalSite* site, std::ptrdiff_t item, double a,
                                           double b) {
  errorText.assign(message);
  if (site != nullptr) *site = {static_cast<std::int32_t>(item), a, b};
  return 0.0;
}

// The program from `item` on, which holds an end marker before its items
// run out; `last` is its item at index 255, the furthest a jump may go.
//
// The stack is empty only until the first value is pushed, and again after
// a jump item has taken away its last value: from then on until the next
// value item the top value does not exist (see restart). Otherwise the top
// value lives in `top`, and the values under it lie in below[0 .. sp-1], the
// one just under the top last; a binary operator needs sp above below[0].
// One value per item at most, and every item runs once at most (jumps go
// forward), so the stack cannot overflow.
//
// Each item's code ends by jumping to the code of the next item's kind
// through a table (GNU C++ label addresses): one indirect jump per item,
// which the processor predicts per place in the program. After a number or
// variable, the jump goes by the kind of the item behind it: an operator
// takes the value as its right operand at once; a value or unary function
// behind it enters at code that pushes first (the pushThen... labels), so
// that pushing costs no jump of its own.
//
// `site`, when not null, is told where a refusal happened; it costs the
// refusals alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"

template <bool kFused>
[[gnu::noinline]] double Run(const TPostfixItem* item, const TPostfixItem* last,
                             std::string& errorText, const TVariables& vars, TRefusalSite* site) {
  static const void* const kItem[] = {
#define GRAPH2D_LABEL(name, kind, label, afterValue) &&label,
      GRAPH2D_HANDLERS(GRAPH2D_LABEL)
#undef GRAPH2D_LABEL
  };
  // After a value, by the kind of the item behind it.
  static const void* const kAfterValue[] = {
#define GRAPH2D_AFTER(name, kind, label, afterValue) &&afterValue,
      GRAPH2D_HANDLERS(GRAPH2D_AFTER)
#undef GRAPH2D_AFTER
  };
  static_assert(std::size(kItem) == kHandlerCount && std::size(kAfterValue) == kHandlerCount);
  // The same by item kind, one load per jump instead of two.
  static const TLabelsByKind kItemByKind = LabelsByKind(kItem);
  static const TLabelsByKind kAfterValueByKind = LabelsByKind(kAfterValue);

  const TPostfixItem* const first = item;
  std::array<double, std::tuple_size_v<TPostfixProgram>> below;
  double* sp = below.data();
  double top;
  double value = 0;   // a number or variable about to be pushed or applied
  double result = 0;  // of the power and the functions, which take it by reference
  TSlots slots;
  const TPostfixItem* target = nullptr;  // of a jump

#define GRAPH2D_DISPATCH() goto* kItemByKind[item->Kind]
#define GRAPH2D_VALUE(read) \
  value = (read);           \
  goto* kAfterValueByKind[item[1].Kind]
  // A refusal by the item at `at` of the values a and b.
#define GRAPH2D_REFUSE(message, at, a, b) return Refuse(errorText, message, site, (at)-first, a, b)
#define GRAPH2D_MALFORMED(at) GRAPH2D_REFUSE(msgMalformedProgram, at, 0.0, 0.0)

  // The stack is empty: the first value becomes the top.
  goto restart;

  // A value, and the same after a value: that one is pushed first, without
  // a jump of its own.
#define GRAPH2D_VALUE_ITEM(name, label, read) \
  pushThen##name : * sp++ = top;              \
  top = value;                                \
  ++item;                                     \
  label:                                      \
  GRAPH2D_VALUE(read);
  GRAPH2D_VALUE_ITEM(Number, number, item->Value)
  GRAPH2D_VALUE_ITEM(VarK, varK, *vars.K)
  GRAPH2D_VALUE_ITEM(VarN, varN, *vars.N)
  GRAPH2D_VALUE_ITEM(VarR, varR, *vars.R)
  GRAPH2D_VALUE_ITEM(VarS, varS, *vars.S)
  GRAPH2D_VALUE_ITEM(VarT, varT, *vars.T)
  GRAPH2D_VALUE_ITEM(VarX, varX, *vars.X)
  GRAPH2D_VALUE_ITEM(VarY, varY, *vars.Y)
  GRAPH2D_VALUE_ITEM(VarZ, varZ, *vars.Z)
#undef GRAPH2D_VALUE_ITEM
pushThenLoad:
  *sp++ = top;
  top = value;
  ++item;
load:
  if (!ReadSlot(*item, slots, value)) GRAPH2D_MALFORMED(item);
  goto* kAfterValueByKind[item[1].Kind];

  // A value before the end or a kind that no conversion writes: pushed,
  // then the item runs.
push:
  *sp++ = top;
  top = value;
  ++item;
  GRAPH2D_DISPATCH();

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
  if (std::fabs(value) < kZeroThresholdDouble) {
    GRAPH2D_REFUSE(msgDivisionByZero, item + 1, top, value);
  }
  top = stored::Quotient<kFused>(top, value);
  item += 2;
  GRAPH2D_DISPATCH();
powerValue:
  if (!RaiseToPower<kFused>(top, value, result)) {
    GRAPH2D_REFUSE(msgBadPowerBase, item + 1, top, value);
  }
  top = result;
  item += 2;
  GRAPH2D_DISPATCH();

  // An operator on the two top values of the stack.
add:
  if (sp == below.data()) GRAPH2D_MALFORMED(item);
  top = stored::Sum(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
subtract:
  if (sp == below.data()) GRAPH2D_MALFORMED(item);
  top = stored::Difference(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
multiply:
  if (sp == below.data()) GRAPH2D_MALFORMED(item);
  top = stored::Product<kFused>(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
divide:
  if (sp == below.data()) GRAPH2D_MALFORMED(item);
  if (std::fabs(top) < kZeroThresholdDouble) GRAPH2D_REFUSE(msgDivisionByZero, item, sp[-1], top);
  top = stored::Quotient<kFused>(*--sp, top);
  ++item;
  GRAPH2D_DISPATCH();
power:
  if (sp == below.data()) GRAPH2D_MALFORMED(item);
  if (!RaiseToPower<kFused>(sp[-1], top, result)) {
    GRAPH2D_REFUSE(msgBadPowerBase, item, sp[-1], top);
  }
  --sp;
  top = result;
  ++item;
  GRAPH2D_DISPATCH();

  // Unary minus and the functions on the top value. Right after a value
  // they enter at pushThen..., which pushes the top value and makes that
  // value the top, without a jump of its own.
#define GRAPH2D_PUSHED(name)     \
  pushThen##name : * sp++ = top; \
  top = value;                   \
  ++item;
  GRAPH2D_PUSHED(Neg)
negate:
  top = -top;  // exact; 0 becomes -0
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Abs)
absolute:
  top = std::fabs(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Sqr)
square:
  top = stored::Product<kFused>(top, top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Sqrt)
root:
  // -0 passes: sqrt(-0) = -0
  if (top < 0) GRAPH2D_REFUSE(msgNegativeRoot, item, top, 0.0);
  top = stored::Root<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Sin)
sine:
  top = fast::Sine<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Cos)
cosine:
  top = fast::Cosine<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Exp)
exponential:
  top = fast::Exponential<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Ln)
logarithm:
  if (top < kZeroThresholdDouble) GRAPH2D_REFUSE(msgBadLogArgument, item, top, 0.0);
  top = fast::Logarithm<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(ArcTan)
arcTangent:
  top = fast::ArcTangent<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Tan)
tangent:
  if (!fast::Tangent<kFused>(top, result)) GRAPH2D_REFUSE(msgUndefinedTangent, item, top, 0.0);
  top = result;
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Function)
function:
  if (const std::string_view refusal = ApplyFunction<kFused>(item->Kind, top, result);
      !refusal.empty()) {
    GRAPH2D_REFUSE(refusal, item, top, 0.0);
  }
  top = result;
  ++item;
  GRAPH2D_DISPATCH();

  // The standard notation's functions.
  GRAPH2D_PUSHED(Log10)
log10Of:
  if (top < kZeroThresholdDouble) GRAPH2D_REFUSE(msgOutsideDomain, item, top, 0.0);
  top = fast::Log10<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Sinh)
sinhOf:
  top = fast::Sinh<kFused>(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Floor)
floorOf:
  top = standard::Floor(top);
  ++item;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(StandardFunction)
standardFunction:
  if (const std::string_view refusal = standard::Apply(item->Kind, top, result); !refusal.empty()) {
    GRAPH2D_REFUSE(refusal, item, top, 0.0);
  }
  top = result;
  ++item;
  GRAPH2D_DISPATCH();

  // The standard notation's operators, on top (a) and value (b) right
  // behind a value, else on the two top values of the stack. Each is
  // written once, as an expression of a and b.
#define GRAPH2D_OPERATOR(label, expression)          \
  label##Value : {                                   \
    const double a = top;                            \
    const double b = value;                          \
    top = (expression);                              \
    item += 2;                                       \
    GRAPH2D_DISPATCH();                              \
  }                                                  \
  label : {                                          \
    if (sp == below.data()) GRAPH2D_MALFORMED(item); \
    const double a = *--sp;                          \
    const double b = top;                            \
    top = (expression);                              \
    ++item;                                          \
    GRAPH2D_DISPATCH();                              \
  }
  GRAPH2D_OPERATOR(minimum, b < a ? b : a)
  GRAPH2D_OPERATOR(maximum, b > a ? b : a)
  GRAPH2D_OPERATOR(less, a < b ? 1.0 : 0.0)
  GRAPH2D_OPERATOR(lessEqual, a <= b ? 1.0 : 0.0)
  GRAPH2D_OPERATOR(greater, a > b ? 1.0 : 0.0)
  GRAPH2D_OPERATOR(greaterEqual, a >= b ? 1.0 : 0.0)
  GRAPH2D_OPERATOR(equal, a == b ? 1.0 : 0.0)
  GRAPH2D_OPERATOR(notEqual, a != b ? 1.0 : 0.0)
  GRAPH2D_OPERATOR(then, ((void)a, b))
#undef GRAPH2D_OPERATOR
standardOperatorValue:
  if (const std::string_view refusal = standard::Operate(item[1].Kind, top, value, result);
      !refusal.empty()) {
    GRAPH2D_REFUSE(refusal, item + 1, top, value);
  }
  top = result;
  item += 2;
  GRAPH2D_DISPATCH();
standardOperator:
  if (sp == below.data()) GRAPH2D_MALFORMED(item);
  if (const std::string_view refusal = standard::Operate(item->Kind, sp[-1], top, result);
      !refusal.empty()) {
    GRAPH2D_REFUSE(refusal, item, sp[-1], top);
  }
  --sp;
  top = result;
  ++item;
  GRAPH2D_DISPATCH();

  // Control. A conditional jump right behind a value tests that value,
  // which never reaches the stack.
jumpUnlessValue:
  if (!JumpTarget(item + 1, last, target)) GRAPH2D_MALFORMED(item + 1);
  item = value == 0 ? target : item + 2;
  GRAPH2D_DISPATCH();
jumpUnless:
  if (!JumpTarget(item, last, target)) GRAPH2D_MALFORMED(item);
  item = top == 0 ? target : item + 1;
  if (sp == below.data()) goto restart;
  top = *--sp;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Jump)
jump:
  if (!JumpTarget(item, last, target)) GRAPH2D_MALFORMED(item);
  item = target;
  GRAPH2D_DISPATCH();
  GRAPH2D_PUSHED(Store)
store : {
  std::uint32_t index;
  if (!SlotIndex(item->Value, index)) GRAPH2D_MALFORMED(item);
  slots.values[index] = top;
  slots.stored |= std::uint64_t{1} << index;
  ++item;
  GRAPH2D_DISPATCH();
}
noValue:
  GRAPH2D_REFUSE(msgNoValue, item, 0.0, 0.0);

  // The stack is empty, at the start and after a conditional jump took its
  // last value: the next value becomes the top. Before it, only a jump may
  // come, or the refusal of a piecewise definition.
restart:
  if (ReadValue(*item, vars, value)) [[likely]] {
    top = value;  // (not read in place: `top` must stay in a register)
    ++item;
    GRAPH2D_DISPATCH();
  }
  switch (item->Kind) {
    case kindLoad:
      if (!ReadSlot(*item, slots, value)) GRAPH2D_MALFORMED(item);
      top = value;
      ++item;
      GRAPH2D_DISPATCH();
    case kindJump:
      if (!JumpTarget(item, last, target)) GRAPH2D_MALFORMED(item);
      item = target;
      goto restart;
    case kindNoValue:
      goto noValue;
    default:
      GRAPH2D_MALFORMED(item);
  }

malformed:
  GRAPH2D_MALFORMED(item);
end:
  // Values left over ("2X" compiles to 2, X): the message, with the top value.
  if (sp != below.data()) {
    errorText.assign(msgMalformedProgram);
    if (site != nullptr) *site = {-1, 0.0, 0.0};
  }
  return top;

#undef GRAPH2D_PUSHED
#undef GRAPH2D_MALFORMED
#undef GRAPH2D_REFUSE
#undef GRAPH2D_VALUE
#undef GRAPH2D_DISPATCH
}

#pragma GCC diagnostic pop

// A program whose items run out before an end marker: read to its end, on a
// copy with an end marker behind it.
template <bool kFused>
[[gnu::noinline, gnu::cold]] double RunUnterminated(const TPostfixProgram& program,
                                                    std::string& errorText, const TVariables& vars,
                                                    TRefusalSite* site) {
  std::array<TPostfixItem, std::tuple_size_v<TPostfixProgram> + 1> copy;
  std::copy(program.begin(), program.end(), copy.begin());
  copy.back() = {kindEnd, 0.0};
  return Run<kFused>(copy.data(), copy.data() + (program.size() - 1), errorText, vars, site);
}

template <bool kFused>
double Evaluate(const TPostfixProgram& program, std::string& errorText, const TVariables& vars,
                TRefusalSite* site) {
  // A compilation error reaches the caller through here: the Draw loop does
  // not look at errorText between compiling and the first evaluation.
  if (errorText == msgBadExpression || errorText == msgBadNumber) {
    if (site != nullptr) *site = {};
    return 0.0;
  }
  errorText.clear();
  // A compiled program ends in '%' at index 255 at the latest.
  if (program.back().Kind != kindEnd) [[unlikely]] {
    return RunUnterminated<kFused>(program, errorText, vars, site);
  }
  return Run<kFused>(program.data(), &program.back(), errorText, vars, site);
}

}  // namespace

double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars) {
  return kHasFusedMultiplyAdd ? Evaluate<true>(program, errorText, vars, nullptr)
                              : Evaluate<false>(program, errorText, vars, nullptr);
}

double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars, TRefusalSite& site) {
  return kHasFusedMultiplyAdd ? Evaluate<true>(program, errorText, vars, &site)
                              : Evaluate<false>(program, errorText, vars, &site);
}

bool HasFusedMultiplyAdd() { return kHasFusedMultiplyAdd; }

double EvaluatePostfixWith(TArithmetic arithmetic, const TPostfixProgram& program,
                           std::string& errorText, const TVariables& vars) {
  return arithmetic == TArithmetic::FusedMultiplyAdd && kHasFusedMultiplyAdd
             ? Evaluate<true>(program, errorText, vars, nullptr)
             : Evaluate<false>(program, errorText, vars, nullptr);
}

double IntPower(std::int32_t n, double x) {
  return kHasFusedMultiplyAdd ? WholePower<true>(n, x) : WholePower<false>(n, x);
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
