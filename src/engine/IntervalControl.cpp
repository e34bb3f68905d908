// The interval evaluation of programs with control items: conditional and
// plain jumps, slots and NoValue (Expression.h), as the standard notation
// writes its piecewise definitions, conditions and shared subexpressions.
//
// A conditional jump whose condition is decided over the whole box takes
// its one way; an undecided one is taken both ways, as two paths, each with
// its own stack and slots. Jumps only go forward, so the walk always moves
// the path furthest behind, and paths that reach the same item become one
// there: each value on their stacks and in their slots is joined, and a value
// that differs between them (it was computed after they parted) is Defined
// at best, since the box may hold the jump between the branches. A value
// that both carry from before they parted stays as it was. A path that ends
// refused (NoValue, a condition defined nowhere) leaves the result Partial.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "IntervalOperations.h"

namespace interval {
namespace {

constexpr std::size_t kItems = std::tuple_size_v<TPostfixProgram>;
constexpr int kSlotCount = 64;

// A control item's whole-number Value from lo to hi; -1 for any other.
int WholeValue(double value, int lo, int hi) {
  if (!(value >= lo && value <= hi)) return -1;
  const int n = static_cast<int>(value);
  return n == value ? n : -1;
}

// Where the jump at index i leads, within the program; -1 when malformed.
int JumpTarget(const TPostfixItem& item, std::size_t i) {
  const int n = WholeValue(item.Value, 1, static_cast<int>(kItems - 1 - i));
  return n < 0 ? -1 : static_cast<int>(i) + n;
}

int SlotOf(const TPostfixItem& item) { return WholeValue(item.Value, 0, kSlotCount - 1); }

bool IsValue(const TPostfixItem& item) {
  TInterval ignored;
  return ReadValue(item, TIntervalVariables{}, ignored);
}

// The item at index i, an end marker behind the last one.
std::uint8_t KindAt(const TPostfixProgram& program, std::size_t i) {
  return i < kItems ? program[i].Kind : kindEnd;
}

// ---- the walk

// The room of the walk: each path's stack and slots, and a serial number for
// each value, the same where two paths carry the same value.
constexpr std::size_t kArena = 1024;
constexpr std::size_t kMostPaths = 16;
constexpr std::size_t kNoPath = kMostPaths;

struct TPath {
  int Item = -1;  // the next item; -1 for a path not in use
  int Size = 0;
  // Continuous, or Partial when a condition on the way may be undefined
  // somewhere in the box.
  TDecoration Domain = TDecoration::Continuous;
  std::uint64_t Stored = 0;
  std::size_t Base = 0;  // its stack, then its slots, in the arena
};

class TWalk {
 public:
  TWalk(const TPostfixProgram& program, const TProgramShape& shape,
        const TIntervalVariables& variables)
      : program_(program),
        variables_(variables),
        depth_(static_cast<std::size_t>(shape.Depth)),
        room_(static_cast<std::size_t>(shape.Depth + shape.Slots)),
        paths_(std::min(kMostPaths, kArena / std::max<std::size_t>(room_, 1))) {}

  // The enclosure of the program's values; false when the walk needed more
  // paths than it has room for.
  bool Run(TEnclosure& result) {
    if (paths_ < 1) return false;
    path_[0] = TPath{0, 0, TDecoration::Continuous, 0, 0};
    for (;;) {
      // The path furthest behind; those at the same item join it.
      std::size_t current = kNoPath;
      for (std::size_t p = 0; p < paths_; ++p) {
        if (path_[p].Item >= 0 && (current == kNoPath || path_[p].Item < path_[current].Item)) {
          current = p;
        }
      }
      if (current == kNoPath) break;
      int limit = std::numeric_limits<int>::max();
      for (std::size_t p = 0; p < paths_; ++p) {
        if (p == current || path_[p].Item < 0) continue;
        if (path_[p].Item == path_[current].Item) {
          Merge(path_[current], path_[p]);
          path_[p].Item = -1;
        } else {
          limit = std::min(limit, path_[p].Item);
        }
      }
      if (!Advance(current, limit)) return false;
    }
    if (!finished_) {
      result = TEnclosure();
      return true;
    }
    if (refused_) result_.SetDecoration(std::min(result_.Decoration(), TDecoration::Partial));
    result = result_;
    return true;
  }

 private:
  TEnclosure& Value(const TPath& path, std::size_t i) { return arena_[path.Base + i].value; }
  std::uint32_t& Serial(const TPath& path, std::size_t i) { return serials_[path.Base + i]; }
  TEnclosure& Slot(const TPath& path, int s) {
    return Value(path, depth_ + static_cast<std::size_t>(s));
  }
  std::uint32_t& SlotSerial(const TPath& path, int s) {
    return Serial(path, depth_ + static_cast<std::size_t>(s));
  }

  void Push(TPath& path, const TEnclosure& value, std::uint32_t serial) {
    const auto at = static_cast<std::size_t>(path.Size++);
    Value(path, at) = value;
    Serial(path, at) = serial;
  }

  static TEnclosure Joined(const TEnclosure& a, const TEnclosure& b) {
    TEnclosure joined = a;
    for (int i = 0; i < b.Pieces(); ++i) joined.Join(b.Piece(i));
    joined.SetDecoration(std::min({a.Decoration(), b.Decoration(), TDecoration::Defined}));
    return joined;
  }

  // into and from at the same item, with stacks of one size (ShapeOf saw to
  // it), become into.
  void Merge(TPath& into, const TPath& from) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(into.Size); ++i) {
      if (Serial(into, i) == Serial(from, i)) continue;
      Value(into, i) = Joined(Value(into, i), Value(from, i));
      Serial(into, i) = ++serial_;
    }
    // A slot that one of them never stored is not loaded again (ShapeOf).
    into.Stored &= from.Stored;
    for (int s = 0; s < kSlotCount; ++s) {
      if (((into.Stored >> s) & 1) == 0 || SlotSerial(into, s) == SlotSerial(from, s)) continue;
      Slot(into, s) = Joined(Slot(into, s), Slot(from, s));
      SlotSerial(into, s) = ++serial_;
    }
    into.Domain = std::min(into.Domain, from.Domain);
  }

  void Finish(TPath& path) {
    TEnclosure value = Value(path, 0);
    value.SetDecoration(std::min(value.Decoration(), path.Domain));
    result_ = finished_ ? Joined(result_, value) : value;
    finished_ = true;
    path.Item = -1;
  }

  void Refuse(TPath& path) {
    refused_ = true;
    path.Item = -1;
  }

  // A copy of path at another item; false without room for it.
  bool Fork(const TPath& path, int item) {
    for (std::size_t p = 0; p < paths_; ++p) {
      if (path_[p].Item >= 0) continue;
      TPath& copy = path_[p];
      copy = path;
      copy.Item = item;
      copy.Base = p * room_;
      for (std::size_t i = 0; i < static_cast<std::size_t>(path.Size); ++i) {
        Value(copy, i) = Value(path, i);
        Serial(copy, i) = Serial(path, i);
      }
      for (int s = 0; s < kSlotCount; ++s) {
        if (((path.Stored >> s) & 1) == 0) continue;
        Slot(copy, s) = Slot(path, s);
        SlotSerial(copy, s) = SlotSerial(path, s);
      }
      return true;
    }
    return false;
  }

  // Runs the path up to the item limit, where another path waits, or to its
  // end; false when it had to part and there was no room.
  bool Advance(std::size_t index, int limit) {
    TPath& path = path_[index];
    while (path.Item >= 0 && path.Item < limit) {
      const auto i = static_cast<std::size_t>(path.Item);
      const std::uint8_t kind = KindAt(program_, i);
      if (kind == kindEnd) {
        Finish(path);
        return true;
      }
      const TPostfixItem& item = program_[i];
      TInterval number;
      if (ReadValue(item, variables_, number)) {
        Push(path, TEnclosure(number, TDecoration::Continuous), ++serial_);
        ++path.Item;
        continue;
      }
      if (const TIntervalOperation* operation = IntervalOperationOf(kind)) {
        const auto top = static_cast<std::size_t>(path.Size - 1);
        if (operation->Binary != nullptr) {
          Value(path, top - 1) = operation->Binary(Value(path, top - 1), Value(path, top));
          Serial(path, top - 1) = ++serial_;
          --path.Size;
        } else {
          Value(path, top) = operation->Unary(Value(path, top));
          Serial(path, top) = ++serial_;
        }
        ++path.Item;
        continue;
      }
      switch (kind) {
        case kindJumpUnless: {
          const int target = JumpTarget(item, i);
          const TEnclosure condition = Value(path, static_cast<std::size_t>(--path.Size));
          if (condition.IsEmpty()) {
            Refuse(path);
            return true;
          }
          if (condition.Decoration() < TDecoration::Defined) path.Domain = TDecoration::Partial;
          const bool holds = !condition.Contains(0);
          const bool fails = condition.Hull() == TInterval::Point(0);
          if (holds) {
            ++path.Item;
          } else if (fails) {
            path.Item = target;
          } else {
            if (!Fork(path, target)) return false;
            limit = std::min(limit, target);
            ++path.Item;
          }
          break;
        }
        case kindJump:
          path.Item = JumpTarget(item, i);
          break;
        case kindStore: {
          const int s = SlotOf(item);
          const auto top = static_cast<std::size_t>(path.Size - 1);
          Slot(path, s) = Value(path, top);
          SlotSerial(path, s) = Serial(path, top);
          path.Stored |= std::uint64_t{1} << s;
          ++path.Item;
          break;
        }
        case kindLoad: {
          const int s = SlotOf(item);
          Push(path, Slot(path, s), SlotSerial(path, s));
          ++path.Item;
          break;
        }
        default:  // kindNoValue
          Refuse(path);
          return true;
      }
    }
    return true;
  }

  // Left uninitialised, like the plain evaluation's stack: every value is
  // written before it is read.
  union TStorage {
    TStorage() {}
    TEnclosure value;
  };

  const TPostfixProgram& program_;
  const TIntervalVariables& variables_;
  std::size_t depth_;
  std::size_t room_;
  std::size_t paths_;
  std::array<TPath, kMostPaths> path_{};
  std::array<TStorage, kArena> arena_;
  std::array<std::uint32_t, kArena> serials_;
  std::uint32_t serial_ = 0;
  TEnclosure result_;
  bool finished_ = false;
  bool refused_ = false;
};

}  // namespace

bool IsControlKind(std::uint8_t kind) {
  return kind == kindJumpUnless || kind == kindJump || kind == kindStore || kind == kindLoad ||
         kind == kindNoValue;
}

TProgramShape ShapeOf(const TPostfixProgram& program) {
  TProgramShape shape;
  // The values on the stack as each item begins on the paths that reach it
  // (-1: none does), and the slots that every one of them has stored.
  std::array<std::int16_t, kItems + 1> depth;
  depth.fill(-1);
  std::array<std::uint64_t, kItems + 1> stored;
  depth[0] = 0;
  stored[0] = 0;
  bool malformed = false;
  std::size_t reached = 0;  // the furthest item a path reaches
  const auto flow = [&](std::size_t to, int values, std::uint64_t slots) {
    reached = std::max(reached, to);
    if (depth[to] < 0) {
      depth[to] = static_cast<std::int16_t>(values);
      stored[to] = slots;
    } else {
      malformed |= depth[to] != values;
      stored[to] &= slots;
    }
  };
  for (std::size_t i = 0; i <= reached && !malformed; ++i) {
    const int values = depth[i];
    if (values < 0) continue;
    shape.Depth = std::max(shape.Depth, values);
    const std::uint8_t kind = KindAt(program, i);
    if (kind == kindEnd) {
      malformed |= values != 1;
      continue;
    }
    const TPostfixItem& item = program[i];
    if (IsValue(item)) {
      flow(i + 1, values + 1, stored[i]);
      continue;
    }
    if (const TIntervalOperation* operation = IntervalOperationOf(kind)) {
      const int needed = operation->Binary != nullptr ? 2 : 1;
      if (values < needed) {
        malformed = true;
      } else {
        flow(i + 1, values - needed + 1, stored[i]);
      }
      continue;
    }
    if (!IsControlKind(kind)) {
      shape.Verdict = TIntervalProgram::Unsupported;
      return shape;
    }
    shape.Control = true;
    switch (kind) {
      case kindJumpUnless: {
        const int target = JumpTarget(item, i);
        if (values < 1 || target < 0) {
          malformed = true;
        } else {
          flow(i + 1, values - 1, stored[i]);
          flow(static_cast<std::size_t>(target), values - 1, stored[i]);
        }
        break;
      }
      case kindJump: {
        const int target = JumpTarget(item, i);
        if (target < 0) {
          malformed = true;
        } else {
          flow(static_cast<std::size_t>(target), values, stored[i]);
        }
        break;
      }
      case kindStore: {
        const int s = SlotOf(item);
        if (values < 1 || s < 0) {
          malformed = true;
        } else {
          shape.Slots = std::max(shape.Slots, s + 1);
          flow(i + 1, values, stored[i] | (std::uint64_t{1} << s));
        }
        break;
      }
      case kindLoad: {
        const int s = SlotOf(item);
        if (s < 0 || ((stored[i] >> s) & 1) == 0) {
          malformed = true;
        } else {
          flow(i + 1, values + 1, stored[i]);
        }
        break;
      }
      default:  // kindNoValue: the path ends, refused
        break;
    }
  }
  if (malformed) shape.Verdict = TIntervalProgram::Malformed;
  return shape;
}

TEnclosure EvaluateWithControl(const TPostfixProgram& program,
                               const TIntervalVariables& variables) {
  const TEnclosure nothingKnown(TInterval::Entire(), TDecoration::Partial);
  const TProgramShape shape = ShapeOf(program);
  if (shape.Verdict != TIntervalProgram::Ready) return nothingKnown;
  TWalk walk(program, shape, variables);
  TEnclosure result;
  return walk.Run(result) ? result : nothingKnown;
}

}  // namespace interval
