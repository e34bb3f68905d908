// Writing a row's graph as a postfix program (see StandardEmit.h).

#include "StandardEmit.h"

#include <stdexcept>

#include "StandardMessages.h"
#include "StandardSyntax.h"

namespace standard {

namespace {

constexpr std::size_t kMaxItems = std::tuple_size_v<TPostfixProgram> - 1;
constexpr int kSlots = 64;

std::uint8_t Negated(std::uint8_t relation) {
  switch (relation) {
    case opLess:
      return opGreaterEqual;
    case opLessEqual:
      return opGreater;
    case opGreater:
      return opLessEqual;
    case opGreaterEqual:
      return opLess;
    case opEqual:
      return opNotEqual;
    default:
      return opEqual;
  }
}

class TEmitter {
 public:
  TEmitter(const TGraph& graph, TPostfixProgram& program, std::vector<int>& origins)
      : graph_(graph),
        program_(program),
        origins_(origins),
        uses_(graph.Size(), 0),
        slotOf_(graph.Size(), -1) {
    for (int slot = kSlots - 1; slot >= 0; --slot) free_.push_back(slot);
  }

  void Emit(int root) {
    CountUses(root);
    program_.fill({kindEnd, 0.0});
    origins_.clear();
    Value(root);
  }

 private:
  struct TLabel {
    std::vector<std::size_t> jumps;
  };

  const TGraph& graph_;
  TPostfixProgram& program_;
  std::vector<int>& origins_;
  std::vector<int> uses_;
  std::vector<int> slotOf_;
  std::vector<int> free_;
  std::vector<int> stored_;         // nodes in slots, in the order they were stored
  std::vector<std::size_t> marks_;  // where in stored_ each open construct began
  std::size_t count_ = 0;
  int ready_ = -1;  // the comparison whose operands were written before its construct

  const TExpr& At(int node) const { return graph_.At(node); }

  void CountUses(int root) {
    std::vector<bool> seen(graph_.Size(), false);
    std::vector<int> pending = {root};
    while (!pending.empty()) {
      const int node = pending.back();
      pending.pop_back();
      if (seen[static_cast<std::size_t>(node)]) continue;
      seen[static_cast<std::size_t>(node)] = true;
      const TExpr& expr = At(node);
      auto use = [&](int child) {
        if (child < 0) return;
        ++uses_[static_cast<std::size_t>(child)];
        pending.push_back(child);
      };
      use(expr.A);
      use(expr.B);
      for (int piece : expr.Pieces) use(piece);
    }
  }

  void Append(std::uint8_t kind, double value, int origin) {
    if (count_ >= kMaxItems) {
      TStandardMessage message;
      message.Text = standardtext::kTooLong;
      throw TRefusal(std::move(message));
    }
    program_[count_++] = {kind, value};
    origins_.push_back(origin);
  }

  void JumpTo(std::uint8_t kind, TLabel& label) {
    label.jumps.push_back(count_);
    Append(kind, 0, -1);
  }

  // A label is where jumps land: what was computed since the construct
  // began may not have run.
  void Place(TLabel& label) {
    for (std::size_t jump : label.jumps) {
      program_[jump].Value = static_cast<double>(count_ - jump);
    }
    Forget();
  }

  void Mark() { marks_.push_back(stored_.size()); }
  void Forget() {
    const std::size_t mark = marks_.empty() ? 0 : marks_.back();
    while (stored_.size() > mark) {
      const int node = stored_.back();
      free_.push_back(slotOf_[static_cast<std::size_t>(node)]);
      slotOf_[static_cast<std::size_t>(node)] = -1;
      stored_.pop_back();
    }
  }
  void Unmark() {
    Forget();
    marks_.pop_back();
  }

  void Value(int node) {
    const TExpr& expr = At(node);
    const auto index = static_cast<std::size_t>(node);
    if (slotOf_[index] >= 0) {
      Append(kindLoad, slotOf_[index], expr.Origin);
      return;
    }
    switch (expr.Op) {
      case TOp::Number:
        Append(kindNumber, expr.Value, expr.Origin);
        return;  // as cheap to write again as to load
      case TOp::Variable:
        Append(expr.Kind, 0, -1);
        return;
      case TOp::NoValue:
        Append(kindNoValue, 0, expr.Origin);
        return;
      case TOp::Unary:
        Value(expr.A);
        Append(expr.Kind, 0, expr.Origin);
        break;
      case TOp::Binary:
        Value(expr.A);
        Value(expr.B);
        Append(expr.Kind, 0, expr.Origin);
        break;
      case TOp::Piecewise: {
        // The operands of the first comparison always run: what they store
        // stays readable in every piece, so they come before the mark.
        if (expr.Pieces.size() > 1) {
          int first = expr.Pieces[0];
          while (At(first).Op != TOp::Compare) first = At(first).A;
          Value(At(first).A);
          Value(At(first).B);
          ready_ = first;
        }
        Mark();
        TLabel end;
        for (std::size_t i = 0; i + 1 < expr.Pieces.size(); i += 2) {
          TLabel next;
          Unless(expr.Pieces[i], next);
          Value(expr.Pieces[i + 1]);
          JumpTo(kindJump, end);
          Place(next);
        }
        Value(expr.Pieces.back());
        Place(end);
        Unmark();
        break;
      }
      default:
        // A parameter is always substituted, and a condition never is a
        // value: the lowering sees to both.
        throw std::logic_error("standard notation: a node that cannot be a value");
    }
    if (uses_[index] > 1 && !free_.empty()) {
      const int slot = free_.back();
      free_.pop_back();
      Append(kindStore, slot, expr.Origin);
      slotOf_[index] = slot;
      stored_.push_back(node);
    }
  }

  // A comparison's operands, unless they already are on the stack.
  void Operands(int comparison) {
    if (ready_ == comparison) {
      ready_ = -1;
      return;
    }
    Value(At(comparison).A);
    Value(At(comparison).B);
  }

  // Goes on when the condition holds, jumps to `otherwise` when not.
  void Unless(int condition, TLabel& otherwise) {
    const TExpr& expr = At(condition);
    switch (expr.Op) {
      case TOp::Compare:
        Operands(condition);
        Append(expr.Kind, 0, -1);
        JumpTo(kindJumpUnless, otherwise);
        return;
      case TOp::And:
        Unless(expr.A, otherwise);
        Unless(expr.B, otherwise);
        return;
      case TOp::Or: {
        TLabel holds;
        If(expr.A, holds);
        Unless(expr.B, otherwise);
        Place(holds);
        return;
      }
      default:  // TOp::Not
        If(expr.A, otherwise);
        return;
    }
  }

  // Jumps to `holds` when the condition holds, goes on when not.
  void If(int condition, TLabel& holds) {
    const TExpr& expr = At(condition);
    switch (expr.Op) {
      case TOp::Compare:
        Operands(condition);
        Append(Negated(expr.Kind), 0, -1);
        JumpTo(kindJumpUnless, holds);
        return;
      case TOp::And: {
        TLabel fails;
        Unless(expr.A, fails);
        If(expr.B, holds);
        Place(fails);
        return;
      }
      case TOp::Or:
        If(expr.A, holds);
        If(expr.B, holds);
        return;
      default:  // TOp::Not
        Unless(expr.A, holds);
        return;
    }
  }
};

}  // namespace

void EmitProgram(const TGraph& graph, int node, TPostfixProgram& program,
                 std::vector<int>& origins) {
  TEmitter(graph, program, origins).Emit(node);
}

}  // namespace standard
