// The interval evaluation of a program: the same walk as EvaluatePostfix's,
// over a stack of enclosures instead of doubles, with one operation per item
// kind from the table (IntervalTable.cpp). A program with control items is
// walked by EvaluateWithControl.

#include <array>
#include <cstddef>
#include <tuple>

#include "IntervalOperations.h"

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
