#pragma once
// The evaluator's two ways of carrying out + - * / and the square root, for
// the tests that check they give the same results. EvaluatePostfix
// (Expression.h) picks one by the CPU; nothing else in the program calls
// these.

#include <string>

#include "Expression.h"

/// How the arithmetic of an evaluation is done.
enum class TArithmetic {
  FusedMultiplyAdd,  ///< double arithmetic, its errors found by the FMA instruction
  ExtendedOnly,      ///< sums in doubles, every other operation in the extended type
};

/// Whether this CPU has the fused multiply-add instruction.
bool HasFusedMultiplyAdd();

/// EvaluatePostfix with the arithmetic chosen by the caller; FusedMultiplyAdd
/// falls back to ExtendedOnly on a CPU without the instruction. Same contract,
/// same results.
double EvaluatePostfixWith(TArithmetic arithmetic, const TPostfixProgram& program,
                           std::string& errorText, const TVariables& vars);
