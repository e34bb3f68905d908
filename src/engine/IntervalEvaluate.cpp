// The interval evaluation of a program: the same walk as EvaluatePostfix's,
// over a stack of enclosures instead of doubles, with one operation per item
// kind from one table (two: the standard notation's items have their own).
// A program with control items is walked by EvaluateWithControl.

#include <array>
#include <cstddef>

#include "IntervalOperations.h"

namespace interval {

const std::array<TIntervalOperation, 18> kIntervalOperations = {{
    {'+', nullptr, Add, "+"},
    {'-', nullptr, Subtract, "-"},
    {'*', nullptr, Multiply, "*"},
    {'/', nullptr, Divide, "/"},
    {'^', nullptr, Power, "^"},
    {opNeg, Negate, nullptr, "neg"},
    {fnSin, Sine, nullptr, "sin"},
    {fnCos, Cosine, nullptr, "cos"},
    {fnExp, Exponential, nullptr, "exp"},
    {fnLn, Logarithm, nullptr, "ln"},
    {fnArcTan, ArcTangent, nullptr, "arctan"},
    {fnTan, Tangent, nullptr, "tan"},
    {fnSqr, Square, nullptr, "sqr"},
    {fnSqrt, Root, nullptr, "sqrt"},
    {fnAbs, Absolute, nullptr, "abs"},
    {fnArcSin, ArcSine, nullptr, "arcsin"},
    {fnArcCos, ArcCosine, nullptr, "arccos"},
    {fnFact, Factorial, nullptr, "fa"},
}};

namespace {

// The table by kind, made once.
const std::array<const TIntervalOperation*, 256> kOperationByKind = [] {
  std::array<const TIntervalOperation*, 256> byKind{};
  for (const TIntervalOperation& operation : kIntervalOperations)
    byKind[operation.Kind] = &operation;
  for (const TIntervalOperation& operation : kStandardIntervalOperations)
    byKind[operation.Kind] = &operation;
  return byKind;
}();

}  // namespace

bool ReadValue(const TPostfixItem& item, const TIntervalVariables& v, TInterval& value) {
  switch (item.Kind) {
    case kindNumber:
      value = TInterval::Point(item.Value);
      return true;
    case 'K':
      value = v.K;
      return true;
    case 'N':
      value = v.N;
      return true;
    case 'R':
      value = v.R;
      return true;
    case 'S':
      value = v.S;
      return true;
    case 'T':
      value = v.T;
      return true;
    case 'X':
      value = v.X;
      return true;
    case 'Y':
      value = v.Y;
      return true;
    case 'Z':
      value = v.Z;
      return true;
    default:
      return false;
  }
}

const TIntervalOperation* IntervalOperationOf(std::uint8_t kind) { return kOperationByKind[kind]; }

}  // namespace interval

TIntervalProgram CheckIntervalProgram(const TPostfixProgram& program) {
  return interval::ShapeOf(program).Verdict;
}

TEnclosure EvaluateInterval(const TPostfixProgram& program, const TIntervalVariables& variables) {
  const TEnclosure nothingKnown(TInterval::Entire(), TDecoration::Partial);
  // The stack's slots are written before they are read: left uninitialised,
  // the 18 KB of them cost nothing to set up.
  union TSlot {
    TSlot() {}
    TEnclosure value;
  };
  std::array<TSlot, std::tuple_size_v<TPostfixProgram>> slots;
  const auto at = [&slots](std::size_t i) -> TEnclosure& { return slots[i].value; };
  std::size_t size = 0;
  for (const TPostfixItem& item : program) {
    if (item.Kind == kindEnd) break;
    TInterval value;
    if (interval::ReadValue(item, variables, value)) {
      at(size++) = TEnclosure(value, TDecoration::Continuous);
      continue;
    }
    const interval::TIntervalOperation* operation = interval::IntervalOperationOf(item.Kind);
    if (operation == nullptr) {
      // Jumps and slots take a walk of their own, from the start.
      if (interval::IsControlKind(item.Kind)) {
        return interval::EvaluateWithControl(program, variables);
      }
      return nothingKnown;
    }
    if (operation->Binary != nullptr) {
      if (size < 2) return nothingKnown;
      at(size - 2) = operation->Binary(at(size - 2), at(size - 1));
      --size;
    } else {
      if (size < 1) return nothingKnown;
      at(size - 1) = operation->Unary(at(size - 1));
    }
  }
  return size == 1 ? at(0) : nothingKnown;
}
