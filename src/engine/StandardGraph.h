#pragma once
// The expression of a compiled row as a graph: every distinct
// subexpression is one node, however often it is written or reached
// through definitions, so that the program computes it once (StandardEmit
// keeps such values in slots). Derivatives and the substitution of a
// function's argument are built on it.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Standard.h"

namespace standard {

enum class TOp : std::uint8_t {
  Number,     ///< Value
  Variable,   ///< the row's variable: Kind is its item ('X', 'T', ...)
  Param,      ///< a defined function's argument, before it is substituted: Value its id
  Unary,      ///< Kind (an item kind) of A
  Binary,     ///< Kind of A and B
  Compare,    ///< Kind (opLess ...) of A and B: a condition
  And,        ///< A and B, conditions
  Or,         ///< A or B
  Not,        ///< not A
  Piecewise,  ///< Pieces: condition, value, ..., then the otherwise value
  NoValue,    ///< refuses (kindNoValue), for its Origin's reason
};

struct TExpr {
  TOp Op = TOp::Number;
  std::uint8_t Kind = 0;
  double Value = 0;
  int A = -1;
  int B = -1;
  std::vector<int> Pieces;
  int Origin = -1;  ///< index into the origins; -1 for none
};

class TGraph {
 public:
  int Number(double value, int origin = -1);
  int Variable(std::uint8_t kind);
  int Param(int id);
  int Unary(std::uint8_t kind, int a, int origin = -1);
  int Binary(std::uint8_t kind, int a, int b, int origin = -1);
  int Compare(std::uint8_t kind, int a, int b, int origin = -1);
  int Logic(TOp op, int a, int b = -1);
  int Piecewise(std::vector<int> pieces);
  /// A refusal; each origin its own node.
  int NoValue(int origin);

  const TExpr& At(int node) const { return nodes_[static_cast<std::size_t>(node)]; }
  std::size_t Size() const { return nodes_.size(); }

  /// Whether the node is a number of that value (either zero for 0).
  bool IsNumber(int node, double value) const {
    return At(node).Op == TOp::Number && At(node).Value == value;
  }
  /// Whether evaluating the node can never refuse (faults aside).
  bool Total(int node);

 private:
  int Intern(TExpr expr);
  std::vector<TExpr> nodes_;
  std::vector<int> depths_;  // of each node: 1 for a leaf
  std::unordered_map<std::string, int> index_;
  std::unordered_map<int, bool> total_;
};

/// The node with every Param `id` replaced by `replacement`, memoised in
/// memo (one per substitution).
int Substitute(TGraph& graph, int node, int id, int replacement,
               std::unordered_map<int, int>& memo);

/// Builds derivatives on a graph, simplifying as it goes (0 and 1 taken
/// out, numbers folded by the evaluator's own rules). Derived nodes that
/// may refuse get an origin of their own, marked as a derivative's.
class TDerivation {
 public:
  TDerivation(TGraph& graph, std::vector<TStandardOrigin>& origins)
      : graph_(graph), origins_(origins) {}

  /// d node / d (Param id); refuses (TRefusal) where a function has no
  /// derivative rule (gamma, the factorial).
  int Derive(int node, int id);

  // Simplifying constructors, also for the lowering.
  int Add(int a, int b);
  int Subtract(int a, int b);
  int Multiply(int a, int b);
  int Divide(int a, int b, int origin);
  int Negate(int a);
  int Number(double value) { return graph_.Number(value); }

 private:
  TGraph& graph_;
  std::vector<TStandardOrigin>& origins_;
  std::unordered_map<long long, int> memo_;  // (node, id) -> derivative
  std::unordered_map<int, int> derived_;     // origin -> the derivative's origin

  int DerivedOrigin(int origin);
  /// Refuses the derivative of the function at origin, which has no rule.
  [[noreturn]] void RefuseRule(int origin);
  int Fold(std::uint8_t kind, int a, int b);
  int Rule(int node, int id);
  int UnaryRule(const TExpr& expr, int du, int id);
  int BinaryRule(const TExpr& expr, int node, int id);
};

}  // namespace standard
