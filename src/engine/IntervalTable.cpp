// The items an interval evaluation knows: the operation of each item kind
// (two tables: the standard notation's items have their own) and the values
// that numbers and variables put on the stack. Both walks, the straight one
// (IntervalEvaluate.cpp) and the one with jumps and slots
// (IntervalControl.cpp), read them from here.

#include <array>
#include <cstdint>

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
