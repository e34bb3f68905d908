#pragma once
// A second evaluator, for tests only: the rules of the evaluation written out
// as plainly as they read, to check the program's evaluator against it.
//
// One `switch` over the items, one stack of doubles. Every operation takes
// its operands as doubles, computes in the extended type and stores its
// result once through StoreReal; every domain test compares in the extended
// type, as the rules state it. No fused items, no double arithmetic, no
// rounding checks: nothing here is fast, so nothing here can be clever.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "Expression.h"

namespace reference {

/// Thrown when an evaluation would take more multiplications inside powers
/// than the caller allowed; the caller skips that case.
class TBudgetExceeded : public std::runtime_error {
 public:
  TBudgetExceeded() : std::runtime_error("power step budget exceeded") {}
};

/// The contract of EvaluatePostfix (Expression.h): the same result bits, the
/// same message in errorText and the same FloatingPointFault, including the
/// value 0 that a refusal returns and the top value returned with "Chybný
/// výraz" for values left over. powerSteps bounds the multiplications of
/// whole powers over the whole evaluation (TBudgetExceeded past it).
double EvaluatePostfix(const TPostfixProgram& program, std::string& errorText,
                       const TVariables& vars, std::uint64_t powerSteps = UINT64_MAX);

}  // namespace reference
