#pragma once
// The Draw history. The plane is determined by the Draws since the last
// Clear, so a list of steps is enough to undo, redo, hide, delete and
// recolour curves exactly: the window replays the current page after each
// change instead of trying to take pixels back.
//
// The history is one linear list of steps; Undo and Redo move a position in
// it. The curve list's changes are steps too (they name the Draw they change
// by its index in the list), so every change undoes the same way and a
// session file is just the list and the position.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "DrawData.h"

/// A Draw of the current page as the curve list shows it.
struct TPageEntry {
  std::size_t Step = 0;  ///< index of the Draw step
  bool Shown = true;
  TColor Color = 0;  ///< its colour after recolouring
};

/// The list of steps and the undo position.
class THistory {
 public:
  /// At most this many steps are kept, and a session file may hold no more.
  static constexpr std::size_t kMaxSteps = 10'000;
  /// The steps kept take at most this many bytes of a session file
  /// (WrittenSizeBound each): half the file's bound, the other half being
  /// room for the panel's texts.
  static constexpr std::size_t kMaxWrittenBytes = 32 * 1024 * 1024;

  /// Every step, including those that Redo would bring back.
  const std::vector<TStep>& Steps() const { return steps_; }
  /// How many steps are in effect: steps 0 .. Position()-1; the rest can be
  /// redone.
  std::size_t Position() const { return position_; }
  bool CanUndo() const { return position_ > 0; }
  bool CanRedo() const { return position_ < steps_.size(); }

  /// Records a step at the position: steps that could have been redone are
  /// dropped. A Draw's target index stays valid. When the list would exceed
  /// kMaxSteps or kMaxWrittenBytes, whole pages are forgotten from the start
  /// (the oldest first); when the current page alone is over a bound, its
  /// oldest steps are forgotten: a Draw together with the changes that name
  /// it, so that what stays needs nothing that went. The new step itself
  /// always stays. Returns the index of the new step.
  std::size_t Add(TStep step);
  /// Takes back the last step in effect and returns its index; nullopt when
  /// there is none.
  std::optional<std::size_t> Undo();
  /// Brings back the next step and returns its index; nullopt when there is
  /// none.
  std::optional<std::size_t> Redo();
  /// Replaces everything: steps and position must have passed Check.
  void Assign(std::vector<TStep> steps, std::size_t position);
  /// The bytes the steps take in a session file at most.
  std::size_t WrittenBytes() const { return writtenBytes_; }

  /// A change of the steps or the position (outcomes are no change).
  enum class TChange { None, Add, Undo, Redo, Assign };
  /// How many changes there have been, and the last one: enough for a log
  /// that records each Add, Undo and Redo as it happens and replays it
  /// through the same functions, which repeat every forgetting exactly.
  std::uint64_t Changes() const { return changes_; }
  TChange LastChange() const { return lastChange_; }

  /// The Draws of the current page (after the last Clear in effect), in
  /// order, deleted ones left out.
  std::vector<TPageEntry> Page() const;
  /// Sets how a Draw step ended (after a replay).
  void SetOutcome(std::size_t step, const TDrawOutcome& outcome) { steps_[step].Outcome = outcome; }

  /// Checks a list of steps as read from a file: every change must name an
  /// earlier Draw that is still on its page at that point, and the position
  /// must lie within the list. Returns the index of the first step that
  /// breaks this (steps.size() when only the position is wrong), or nullopt
  /// when all is well.
  static std::optional<std::size_t> Check(const std::vector<TStep>& steps, std::size_t position);

 private:
  // Forgets steps_[0], and every change that names it when it is a Draw.
  void ForgetFirst();
  // Forgets steps [0, count), which take bytes of the file: they must need
  // nothing after them.
  void ForgetPrefix(std::size_t count, std::size_t bytes);

  std::vector<TStep> steps_;
  std::size_t position_ = 0;
  std::size_t writtenBytes_ = 0;
  std::uint64_t changes_ = 0;
  TChange lastChange_ = TChange::None;
};

/// Whether a step of this kind changes a Draw that it names by Target (Show,
/// Hide, Delete, Recolor, Use); a Draw, a Clear and a Set name none.
inline bool NamesADraw(TStep::TKind kind) {
  return kind != TStep::TKind::Draw && kind != TStep::TKind::Clear && kind != TStep::TKind::Set;
}
