#pragma once
// Writing a row's graph as a postfix program.
//
// Every node is written once where its value is first needed; a node that
// is needed again is kept in a slot (kindStore) and read back (kindLoad),
// as long as the place where it was computed is sure to have run: up to the
// end of the piecewise definition or condition in which it was computed,
// and before the next place a jump may land. A piecewise definition is
// written lazily, its conditions short-circuited:
//
//   {c1: v1, c2: v2, v3}   c1 JumpUnless>L1 v1 Jump>E  L1: c2 JumpUnless>L2 v2 Jump>E  L2: v3  E:
//   a < b (to L unless)    a b opLess JumpUnless>L
//   a and b                (a to L unless) (b to L unless)
//   a or b                 (a to T if) (b to L unless) T:
//
// where "to T if" writes the negated comparison (opGreaterEqual for <),
// exact for the finite values the evaluator holds. Without an otherwise
// value the last one is kindNoValue.

#include <vector>

#include "Expression.h"
#include "StandardGraph.h"

namespace standard {

/// Writes node as program (the items, then '%' up to index 255) and the
/// origin of each item into origins. Refuses (TRefusal) a program of more
/// than 255 items.
void EmitProgram(const TGraph& graph, int node, TPostfixProgram& program,
                 std::vector<int>& origins);

}  // namespace standard
