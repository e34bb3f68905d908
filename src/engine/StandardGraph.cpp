// The graph of a compiled row, its substitution and its derivatives.

#include "StandardGraph.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Fault.h"
#include "StandardMessages.h"
#include "StandardSyntax.h"

namespace standard {

namespace text = standardtext;

namespace {

// Only Intern appends to the graph, and it checks both limits there. Nodes are never changed or
// removed, and a child is always made before its parent, so node numbers stay valid, the graph has
// no cycles, and results memoised by node number stay true while substitution and derivation add
// more nodes.
constexpr std::size_t kMaxNodes = 100'000;
constexpr int kMaxDepth = 255;

// The length is passed to append, so zero bytes inside the value are kept. Each field thus takes
// exactly eight bytes in the key.
void AppendBits(std::string& key, std::uint64_t bits) {
  char bytes[sizeof bits];
  std::memcpy(bytes, &bits, sizeof bits);
  key.append(bytes, sizeof bits);
}

// Kinds of one value that never refuse.
bool IsTotalFunction(std::uint8_t kind) {
  // A kind missing from this list counts as one that may refuse, which is the cautious answer for
  // a new kind.
  switch (kind) {
    case opNeg:
    case fnAbs:
    case fnSqr:
    case fnSin:
    case fnCos:
    case fnExp:
    case fnArcTan:
    case fnCbrt:
    case fnSinh:
    case fnCosh:
    case fnTanh:
    case fnArSinh:
    case fnFloor:
    case fnCeil:
    case fnRound:
    case fnFrac:
    case fnSign:
      return true;
    default:
      return false;
  }
}

// This judges the operator alone; refusals that come from the operands are found by Total, which
// visits both.
bool IsTotalOperator(std::uint8_t kind) {
  return kind == '+' || kind == '-' || kind == '*' || kind == opMin || kind == opMax ||
         kind == opThen;
}

// The double nearest ln 10 and ln 2 as the engine computes them.
double EngineLn(double x) { return StoreReal(LnReal(static_cast<Extended>(x))); }

}  // namespace

// ---- The graph ------------------------------------------------------------------

int TGraph::Intern(TExpr expr) {
  // The key holds everything that makes two expressions equal. Origin is left out, so the same
  // subexpression written in two places is one node and keeps the origin of whichever was made
  // first.
  std::string key;
  key += static_cast<char>(expr.Op);
  key += static_cast<char>(expr.Kind);
  // Comparing bits rather than values keeps 0 and -0 as separate nodes, while IsNumber(node, 0)
  // accepts either.
  AppendBits(key, std::bit_cast<std::uint64_t>(expr.Value));
  AppendBits(key, static_cast<std::uint64_t>(static_cast<std::int64_t>(expr.A)));
  AppendBits(key, static_cast<std::uint64_t>(static_cast<std::int64_t>(expr.B)));
  // The pieces need no separator or count: the fields before them have a fixed width, so keys of
  // different lengths cannot match.
  for (int piece : expr.Pieces) AppendBits(key, static_cast<std::uint64_t>(piece));
  // Each refusal keeps its own reason.
  if (expr.Op == TOp::NoValue) AppendBits(key, static_cast<std::uint64_t>(expr.Origin));
  // The entry is made with the number the node will get, the current size of nodes_, before it is
  // known whether the node is allowed.
  const auto [found, added] = index_.try_emplace(std::move(key), static_cast<int>(nodes_.size()));
  if (added) {
    // Every node on a path from the top to a leaf writes an item of its own,
    // so a node deeper than a program's 255 items can be in no program; and
    // far more nodes than a program can hold come only from derivatives of
    // derivatives through many definitions, which would grow without end.
    // Both bound the recursion over the graph too.
    int depth = 0;
    // Numbers below zero mark an unused operand: a leaf has neither, so its depth becomes 0 + 1 =
    // 1.
    for (int child : {expr.A, expr.B}) {
      if (child >= 0) depth = std::max(depth, depths_[static_cast<std::size_t>(child)]);
    }
    for (int piece : expr.Pieces) depth = std::max(depth, depths_[static_cast<std::size_t>(piece)]);
    // The deepest child is compared, not the new node: above a child of depth 254 a node of depth
    // 255 is still made, above one of 255 it is refused.
    if (depth >= kMaxDepth || nodes_.size() >= kMaxNodes) {
      // Without this, the index would keep the number of a node that was never stored, and a later
      // lookup of the same key would return it.
      index_.erase(found);
      TStandardMessage message;
      message.Text = text::kTooLong;
      throw TRefusal(std::move(message));
    }
    // Growing the vector may move every node, so a reference from At must not be used after a call
    // that can add one. Recursive code here copies the TExpr first.
    nodes_.push_back(std::move(expr));
    depths_.push_back(depth + 1);
  }
  return found->second;
}

int TGraph::Number(double value, int origin) {
  TExpr expr;
  expr.Op = TOp::Number;
  expr.Value = value;
  expr.Origin = origin;
  return Intern(std::move(expr));
}

int TGraph::Variable(std::uint8_t kind) {
  TExpr expr;
  expr.Op = TOp::Variable;
  expr.Kind = kind;
  return Intern(std::move(expr));
}

// The id is kept in the double Value, which holds every int exactly, so the later comparisons with
// an id are exact.
int TGraph::Param(int id) {
  TExpr expr;
  expr.Op = TOp::Param;
  expr.Value = id;
  return Intern(std::move(expr));
}

int TGraph::Unary(std::uint8_t kind, int a, int origin) {
  TExpr expr;
  expr.Op = TOp::Unary;
  expr.Kind = kind;
  expr.A = a;
  expr.Origin = origin;
  return Intern(std::move(expr));
}

int TGraph::Binary(std::uint8_t kind, int a, int b, int origin) {
  TExpr expr;
  expr.Op = TOp::Binary;
  expr.Kind = kind;
  expr.A = a;
  expr.B = b;
  expr.Origin = origin;
  return Intern(std::move(expr));
}

int TGraph::Compare(std::uint8_t kind, int a, int b, int origin) {
  TExpr expr;
  expr.Op = TOp::Compare;
  expr.Kind = kind;
  expr.A = a;
  expr.B = b;
  expr.Origin = origin;
  return Intern(std::move(expr));
}

int TGraph::Logic(TOp op, int a, int b) {
  TExpr expr;
  expr.Op = op;
  expr.A = a;
  expr.B = b;
  return Intern(std::move(expr));
}

int TGraph::Piecewise(std::vector<int> pieces) {
  TExpr expr;
  expr.Op = TOp::Piecewise;
  expr.Pieces = std::move(pieces);
  return Intern(std::move(expr));
}

// Unlike other nodes, equal refusals with different origins stay apart, so each can report its own
// place.
int TGraph::NoValue(int origin) {
  TExpr expr;
  expr.Op = TOp::NoValue;
  expr.Origin = origin;
  return Intern(std::move(expr));
}

// The answer is cautious: a piecewise definition needs every condition and value to be total,
// although only some of them run, and one without an otherwise value ends in NoValue and is never
// total. For powers, x^3 passes, while x^0.5 and x^-1 do not.
bool TGraph::Total(int node) {
  if (const auto found = total_.find(node); found != total_.end()) return found->second;
  const TExpr expr = At(node);
  bool total = true;
  switch (expr.Op) {
    case TOp::Number:
    case TOp::Variable:
    case TOp::Param:
      break;
    case TOp::Unary:
      total = IsTotalFunction(expr.Kind) && Total(expr.A);
      break;
    case TOp::Binary:
      // A whole power from 0 on never refuses (it may fault, as a product may).
      total = (IsTotalOperator(expr.Kind) ||
               (expr.Kind == '^' && At(expr.B).Op == TOp::Number && At(expr.B).Value >= 0 &&
                std::trunc(At(expr.B).Value) == At(expr.B).Value)) &&
              Total(expr.A) && Total(expr.B);
      break;
    case TOp::Compare:
    case TOp::And:
    case TOp::Or:
      total = Total(expr.A) && Total(expr.B);
      break;
    case TOp::Not:
      total = Total(expr.A);
      break;
    case TOp::Piecewise:
      for (int piece : expr.Pieces) total = total && Total(piece);
      break;
    case TOp::NoValue:
      total = false;
      break;
  }
  total_[node] = total;
  return total;
}

// ---- Substitution -------------------------------------------------------------------

int Substitute(TGraph& graph, int node, int id, int replacement,
               std::unordered_map<int, int>& memo) {
  // The memo is keyed by node alone, so it holds for one id and one replacement only. It also
  // makes a shared subexpression be walked once.
  if (const auto found = memo.find(node); found != memo.end()) return found->second;
  // A copy, since the recursive calls add nodes and may move the one being read.
  const TExpr expr = graph.At(node);
  auto sub = [&](int child) { return Substitute(graph, child, id, replacement, memo); };
  int result = node;
  switch (expr.Op) {
    case TOp::Number:
    case TOp::Variable:
    case TOp::NoValue:
      break;
    case TOp::Param:
      // The replacement is put in as it stands and not walked, so any Param inside it, even one
      // with the same id, remains.
      if (expr.Value == id) result = replacement;
      break;
    case TOp::Unary:
      // Rebuilding goes through Intern, so a subtree without the Param comes back as the very same
      // node. Nothing is simplified: Param + 0 with 2 put in becomes the node 2 + 0.
      result = graph.Unary(expr.Kind, sub(expr.A), expr.Origin);
      break;
    case TOp::Binary:
      result = graph.Binary(expr.Kind, sub(expr.A), sub(expr.B), expr.Origin);
      break;
    case TOp::Compare:
      result = graph.Compare(expr.Kind, sub(expr.A), sub(expr.B), expr.Origin);
      break;
    case TOp::And:
    case TOp::Or:
      result = graph.Logic(expr.Op, sub(expr.A), sub(expr.B));
      break;
    case TOp::Not:
      result = graph.Logic(expr.Op, sub(expr.A));
      break;
    case TOp::Piecewise: {
      std::vector<int> pieces;
      pieces.reserve(expr.Pieces.size());
      for (int piece : expr.Pieces) pieces.push_back(sub(piece));
      result = graph.Piecewise(std::move(pieces));
      break;
    }
  }
  memo[node] = result;
  return result;
}

// ---- Derivatives --------------------------------------------------------------------

int TDerivation::DerivedOrigin(int origin) {
  // Nodes without an origin have none to derive. Otherwise one marked copy is made per origin and
  // reused: with four origins, the first derivative of origin 1 gets index 4, and later ones get 4
  // again.
  if (origin < 0) return -1;
  if (const auto found = derived_.find(origin); found != derived_.end()) return found->second;
  // Copied by value first, because push_back may move the vector that holds the original.
  TStandardOrigin copy = origins_[static_cast<std::size_t>(origin)];
  copy.Derivative = true;
  origins_.push_back(std::move(copy));
  const int index = static_cast<int>(origins_.size()) - 1;
  derived_[origin] = index;
  return index;
}

// a op b for two numbers, by the evaluator itself, so that the result is
// what the program would compute; -1 when it refuses or faults, and the
// operation stays in the program.
int TDerivation::Fold(std::uint8_t kind, int a, int b) {
  // Filling with kindEnd ends the program right after the operator. For 2 * 3 the items are 2, 3,
  // '*', then kindEnd.
  TPostfixProgram program;
  program.fill({kindEnd, 0.0});
  program[0] = {kindNumber, graph_.At(a).Value};
  std::size_t count = 1;
  // A negative b would leave a program of one operand.
  if (b >= 0) program[count++] = {kindNumber, graph_.At(b).Value};
  program[count] = {kind, 0.0};
  const double zero = 0;
  // The program reads no variable; the evaluator only needs something to point at.
  const TVariables vars{&zero, &zero, &zero, &zero, &zero, &zero, &zero, &zero};
  std::string error;
  try {
    const double value = EvaluatePostfix(program, error, vars);
    if (!error.empty()) return -1;
    return graph_.Number(value);
  } catch (const FloatingPointFault&) {
    return -1;
  }
}

// Dropping a zero term keeps sums short: for x + 5 the derivatives 1 and 0 give 1, with no
// addition in the program.
int TDerivation::Add(int a, int b) {
  if (graph_.IsNumber(a, 0)) return b;
  if (graph_.IsNumber(b, 0)) return a;
  if (graph_.At(a).Op == TOp::Number && graph_.At(b).Op == TOp::Number) {
    if (const int folded = Fold('+', a, b); folded >= 0) return folded;
  }
  return graph_.Binary('+', a, b);
}

int TDerivation::Subtract(int a, int b) {
  if (graph_.IsNumber(b, 0)) return a;
  if (graph_.IsNumber(a, 0)) return Negate(b);
  // Equal node numbers mean equal expressions, thanks to Intern, so no deeper comparison is
  // needed.
  if (a == b) return graph_.Number(0);
  if (graph_.At(a).Op == TOp::Number && graph_.At(b).Op == TOp::Number) {
    if (const int folded = Fold('-', a, b); folded >= 0) return folded;
  }
  return graph_.Binary('-', a, b);
}

// Factors of -1 go through Negate, which can cancel signs: -1 times -u becomes u rather than a
// product.
int TDerivation::Multiply(int a, int b) {
  if (graph_.IsNumber(a, 0) || graph_.IsNumber(b, 0)) return graph_.Number(0);
  if (graph_.IsNumber(a, 1)) return b;
  if (graph_.IsNumber(b, 1)) return a;
  if (graph_.IsNumber(a, -1)) return Negate(b);
  if (graph_.IsNumber(b, -1)) return Negate(a);
  if (graph_.At(a).Op == TOp::Number && graph_.At(b).Op == TOp::Number) {
    if (const int folded = Fold('*', a, b); folded >= 0) return folded;
  }
  return graph_.Binary('*', a, b);
}

int TDerivation::Divide(int a, int b, int origin) {
  if (graph_.IsNumber(b, 1)) return a;
  if (graph_.IsNumber(a, 0)) return a;
  if (graph_.At(a).Op == TOp::Number && graph_.At(b).Op == TOp::Number) {
    // When Fold gives -1, the division stays as a node that carries the origin, so the refusal is
    // left to the evaluation and can name its place.
    if (const int folded = Fold('/', a, b); folded >= 0) return folded;
  }
  return graph_.Binary('/', a, b, origin);
}

// Negating 0 gives -0, a node of its own that IsNumber still recognises as zero. A double negation
// returns the inner operand.
int TDerivation::Negate(int a) {
  const TExpr& expr = graph_.At(a);
  if (expr.Op == TOp::Number) return graph_.Number(-expr.Value);
  if (expr.Op == TOp::Unary && expr.Kind == opNeg) return expr.A;
  return graph_.Unary(opNeg, a);
}

int TDerivation::Derive(int node, int id) {
  // Distinct pairs give distinct keys as long as ids lie between 0 and 1,000,002. With at most
  // 100,000 nodes the product stays near 10^11, well within a long long.
  const long long key = static_cast<long long>(node) * 1'000'003 + id;
  if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
  const int result = Rule(node, id);
  memo_[key] = result;
  return result;
}

int TDerivation::Rule(int node, int id) {
  const TExpr expr = graph_.At(node);
  switch (expr.Op) {
    // The row's variable counts as a constant here, since derivatives are taken only by a Param.
    case TOp::Number:
    case TOp::Variable:
      return graph_.Number(0);
    case TOp::Param:
      return graph_.Number(expr.Value == id ? 1 : 0);
    case TOp::Unary: {
      const int du = Derive(expr.A, id);
      // Leaving early matters for functions without a rule: gamma of a constant has derivative 0
      // and is not refused.
      if (graph_.IsNumber(du, 0)) return du;
      return UnaryRule(expr, du, id);
    }
    case TOp::Binary:
      return BinaryRule(expr, node, id);
    case TOp::Piecewise: {
      std::vector<int> pieces = expr.Pieces;
      // Values sit at odd indices and the otherwise value at the even last one, so the loop misses
      // it. For {c1, v1, c2, v2, v3}, it derives 1 and 3, and the next line derives 4. The
      // conditions stay, so the derivative switches where the function does.
      for (std::size_t i = 1; i < pieces.size(); i += 2) pieces[i] = Derive(pieces[i], id);
      pieces.back() = Derive(pieces.back(), id);
      return graph_.Piecewise(std::move(pieces));
    }
    case TOp::NoValue:
      // Where the function has no value its derivative has none either, for the same reason.
      return node;
    default:  // conditions are never derived: only the values they choose
      return node;
  }
}

// The origin must be a real index, as -1 is not handled here.
void TDerivation::RefuseRule(int origin) {
  const TStandardOrigin& where = origins_[static_cast<std::size_t>(origin)];
  TStandardMessage message;
  // A program read back has no text to point at.
  message.Text = where.First > 0 ? text::kNoDerivativeRule : text::kNoDerivativeOf;
  message.Arguments = {where.Text, Columns(where.First, where.Last)};
  message.Definition = where.Definition;
  message.DefinitionName = where.DefinitionName;
  message.First = where.First;
  message.Last = where.Last;
  throw TRefusal(std::move(message));
}

int TDerivation::UnaryRule(const TExpr& expr, int du, int id) {
  (void)id;
  const int u = expr.A;
  // Interning returns the existing node, so rules for sqrt, tan, exp, cbrt and tanh reuse the
  // function's value instead of computing it again.
  const int self = graph_.Unary(expr.Kind, u, expr.Origin);
  const int origin = DerivedOrigin(expr.Origin);
  const int one = graph_.Number(1);
  auto square = [&](int a) { return graph_.Unary(fnSqr, a); };
  auto root = [&](int a) { return graph_.Unary(fnSqrt, a, origin); };
  // Where the function jumps, the derivative is refused; elsewhere `value`.
  auto unlessJump = [&](int condition, int value) {
    return graph_.Piecewise({condition, value, graph_.NoValue(origin)});
  };
  switch (expr.Kind) {
    case opNeg:
      return Negate(du);
    case fnAbs:
      // The slope differs on the two sides of 0, so u = 0 meets neither condition and reaches the
      // refusal.
      return graph_.Piecewise({graph_.Compare(opGreater, u, graph_.Number(0)), du,
                               graph_.Compare(opLess, u, graph_.Number(0)), Negate(du),
                               graph_.NoValue(origin)});
    case fnSqr:
      return Multiply(Multiply(graph_.Number(2), u), du);
    case fnSqrt:
      return Divide(du, Multiply(graph_.Number(2), self), origin);
    case fnSin:
      return Multiply(graph_.Unary(fnCos, u), du);
    case fnCos:
      return Multiply(Negate(graph_.Unary(fnSin, u)), du);
    case fnTan:
      return Multiply(Add(one, square(self)), du);
    case fnExp:
      return Multiply(self, du);
    case fnLn:
      return Divide(du, u, origin);
    case fnArcTan:
      return Divide(du, Add(one, square(u)), origin);
    case fnArcSin:
      return Divide(du, root(Subtract(one, square(u))), origin);
    case fnArcCos:
      return Negate(Divide(du, root(Subtract(one, square(u))), origin));
    case fnLog10:
      return Divide(du, Multiply(u, graph_.Number(EngineLn(10))), origin);
    case fnLog2:
      return Divide(du, Multiply(u, graph_.Number(EngineLn(2))), origin);
    case fnCbrt:
      // At u = 8 the cube root is 2, giving du / (3 * 4) = du / 12; at u = -8 the square makes it
      // the same.
      return Divide(du, Multiply(graph_.Number(3), square(self)), origin);
    case fnSinh:
      return Multiply(graph_.Unary(fnCosh, u), du);
    case fnCosh:
      return Multiply(graph_.Unary(fnSinh, u), du);
    case fnTanh:
      return Multiply(Subtract(one, square(self)), du);
    case fnArSinh:
      return Divide(du, root(Add(square(u), one)), origin);
    case fnArCosh:
      return Divide(du, root(Subtract(square(u), one)), origin);
    case fnArTanh:
      return Divide(du, Subtract(one, square(u)), origin);
    case fnFloor:
    case fnCeil:
      // The function equals its argument exactly at whole numbers, where it jumps: floor(2.5) = 2
      // differs from 2.5 and gives 0, floor(2) = 2 refuses.
      return unlessJump(graph_.Compare(opNotEqual, self, u), graph_.Number(0));
    case fnRound:
      // Rounding jumps at halves. The absolute value covers both signs, as Frac(-2.5) is -0.5.
      return unlessJump(graph_.Compare(opNotEqual, graph_.Unary(fnAbs, graph_.Unary(fnFrac, u)),
                                       graph_.Number(0.5)),
                        graph_.Number(0));
    case fnFrac:
      // Frac cuts toward zero, so it jumps at every whole number but 0, around which it is just u.
      // Thus u = 2.3 and u = 0 give du, while u = 2 refuses.
      return unlessJump(graph_.Logic(TOp::Or, graph_.Compare(opNotEqual, self, graph_.Number(0)),
                                     graph_.Compare(opEqual, u, graph_.Number(0))),
                        du);
    case fnSign:
      return unlessJump(graph_.Compare(opNotEqual, u, graph_.Number(0)), graph_.Number(0));
    default:  // gamma and the factorial: no rule
      RefuseRule(expr.Origin);
  }
}

int TDerivation::BinaryRule(const TExpr& expr, int node, int id) {
  const int a = expr.A;
  const int b = expr.B;
  const int da = Derive(a, id);
  const int db = Derive(b, id);
  const bool aConstant = graph_.IsNumber(da, 0);
  const bool bConstant = graph_.IsNumber(db, 0);
  // An operand counts as constant when its derivative simplified to the number 0. That of floor(x)
  // is a piecewise node instead, so its refusals are kept. opThen is exempt because its first
  // operand must stay even when both are constant.
  if (aConstant && bConstant && expr.Kind != opThen) return graph_.Number(0);
  const int origin = DerivedOrigin(expr.Origin);
  switch (expr.Kind) {
    case '+':
      return Add(da, db);
    case '-':
      return Subtract(da, db);
    case '*':
      return Add(Multiply(da, b), Multiply(a, db));
    case '/':
      // a/b - (a/b) (b'/b): the same divisions as a/b, so the same domain.
      if (bConstant) return Divide(da, b, origin);
      // For 1/x the first quotient drops out, leaving -(1/x * 1/x); at x = 2 that is -0.25.
      return Subtract(Divide(da, b, origin), Multiply(node, Divide(db, b, origin)));
    case '^': {
      if (bConstant) {
        if (graph_.At(b).Op == TOp::Number) {
          // The exponent is lowered while building: x^3 gives 3 * x^2, x^2 gives 2 * x, and x^1
          // gives 1 without writing x^0.
          int lower = Fold('-', b, graph_.Number(1));
          if (lower < 0) lower = graph_.Binary('-', b, graph_.Number(1));
          const int power = graph_.IsNumber(lower, 1)   ? a
                            : graph_.IsNumber(lower, 0) ? graph_.Number(1)
                                                        : graph_.Binary('^', a, lower, origin);
          return Multiply(Multiply(b, power), da);
        }
        // Here the exponent does not depend on the Param but is no plain number, so the
        // subtraction is usually left to the program.
        const int power = graph_.Binary('^', a, Subtract(b, graph_.Number(1)), origin);
        return Multiply(Multiply(b, power), da);
      }
      const int lnA = graph_.Unary(fnLn, a, origin);
      if (aConstant) return Multiply(Multiply(node, lnA), db);
      // The general rule is a^b (b' ln a + b a'/a). For x^x at x = 1 it gives 1 * (0 + 1) = 1.
      return Multiply(node, Add(Multiply(db, lnA), Divide(Multiply(b, da), a, origin)));
    }
    case opAtan2:  // a = y, b = x
      return Divide(Subtract(Multiply(b, da), Multiply(a, db)),
                    Add(graph_.Unary(fnSqr, a), graph_.Unary(fnSqr, b)), origin);
    case opRoot: {  // a = n, b = x
      // Only a degree that does not depend on the Param has a rule. For the cube root of 8 the
      // value is 2, so the slope is 2 / (3 * 8) = 1/12 of db.
      if (!aConstant) RefuseRule(expr.Origin);
      return Divide(Multiply(node, db), Multiply(a, b), origin);
    }
    case opMod: {
      // Between jumps, a mod b equals a - b * floor(a/b) with the floor constant. This agrees with
      // the evaluator's result for negative a: -7 mod 3 is -7 + 9 = 2. The jumps are where the
      // result is 0, and there the derivative refuses.
      const int slope =
          bConstant ? da : Subtract(da, Multiply(db, graph_.Unary(fnFloor, Divide(a, b, origin))));
      return graph_.Piecewise(
          {graph_.Compare(opNotEqual, node, graph_.Number(0)), slope, graph_.NoValue(origin)});
    }
    case opMin:
    case opMax: {
      const bool minimum = expr.Kind == opMin;
      // At a tie the slope exists only if both sides agree. The same node settles that while
      // building; otherwise the values are compared at evaluation. For min(x, x^2) at x = 1 the
      // slopes are 1 and 2, so it refuses.
      const int tie =
          da == db
              ? da
              : graph_.Piecewise({graph_.Compare(opEqual, da, db), da, graph_.NoValue(origin)});
      return graph_.Piecewise({graph_.Compare(minimum ? opLess : opGreater, a, b), da,
                               graph_.Compare(minimum ? opGreater : opLess, a, b), db, tie});
    }
    default:  // opThen: a stays, for its domain
      return graph_.Binary(opThen, a, db);
  }
}

}  // namespace standard
