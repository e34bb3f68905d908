/*
 * Edits a graph workspace's state and keeps its history as whole copies of that state rather than
 * as differences. An edit follows one order: turn away what does not apply, call Begin, which
 * saves the state as it still is, then change state_, then Tell the observers, who so see the
 * finished state. Undo and Redo only move whole states between the two stacks and state_. Row ids
 * come from one counter that stands outside the saved states and never goes back, so an id in an
 * old state cannot meet a newer row's.
 */
#include "GraphDocument.h"

#include <algorithm>

namespace {

std::vector<TColor> ColorsOf(const std::vector<TGraphRowEntry>& rows) {
  std::vector<TColor> colors;
  colors.reserve(rows.size());
  for (const TGraphRowEntry& row : rows) colors.push_back(row.Color);
  return colors;
}

}  // namespace

// An estimate for Bound: the fixed size of each entry plus the characters of its texts, so even a
// state of empty rows has a cost.
std::size_t StateBytes(const TGraphState& state) {
  std::size_t bytes = sizeof state;
  for (const TGraphRowEntry& row : state.Rows) {
    bytes += sizeof row + row.Text.size() + row.DomainFrom.size() + row.DomainTo.size() +
             row.TFrom.size() + row.TTo.size() + row.SliderFrom.size() + row.SliderTo.size() +
             row.SliderStep.size();
  }
  for (const TGraphAreaEntry& area : state.Areas) {
    bytes += sizeof area + area.From.size() + area.To.size();
  }
  for (const TGraphTangentEntry& tangent : state.Tangents) {
    bytes += sizeof tangent + tangent.At.size();
  }
  return bytes;
}

// The first row is put in without Begin, so a new document has nothing to undo and its change
// count is 0. It gets id 1.
TGraphDocument::TGraphDocument() {
  TGraphRowEntry row;
  row.Id = NewId();
  state_.Rows.push_back(row);
}

std::optional<std::size_t> TGraphDocument::IndexOf(std::uint32_t id) const {
  for (std::size_t i = 0; i < state_.Rows.size(); ++i) {
    if (state_.Rows[i].Id == id) return i;
  }
  return std::nullopt;
}

// The pointer leads into state_.Rows, so it is good only until the next change of the document.
const TGraphRowEntry* TGraphDocument::Row(std::uint32_t id) const {
  const auto at = IndexOf(id);
  return at ? &state_.Rows[*at] : nullptr;
}

// Must run before state_ is touched, since it saves the state to go back to. Typing "a", "ab",
// "abc" into row 4 saves one state, the one before "a"; the later calls find Typing and row 4 open
// and join. A joining call need not clear redo_: Undo and Redo close the open step, so an open one
// has already emptied it.
void TGraphDocument::Begin(TOpen open, std::uint32_t row) {
  const bool joins = open != TOpen::None && open == open_ && row == openRow_;
  if (!joins) {
    undo_.push_back(state_);
    redo_.clear();
    Bound();
  }
  open_ = open;
  openRow_ = row;
  // Counted for joined edits too, so that a file written in the middle of typing no longer matches
  // Changes after the next letter.
  ++changes_;
}

void TGraphDocument::Bound() {
  std::size_t bytes = 0;
  for (const TGraphState& state : undo_) bytes += StateBytes(state);
  // The newest step always stays, however large.
  std::size_t forget = 0;
  // With 501 small states, one pass brings the count to 500 and the loop ends. The states are only
  // counted here and erased together below, so the rest shift once.
  while (undo_.size() - forget > 1 &&
         (undo_.size() - forget > kMaxUndoSteps || bytes > kMaxUndoBytes)) {
    bytes -= StateBytes(undo_[forget]);
    ++forget;
  }
  undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(forget));
}

void TGraphDocument::Tell(const TGraphChange& change) {
  // A copy: an observer may stop observing (or start) while it is told.
  const auto observers = observers_;
  // Through the copy, an observer that is forgotten during this round is still called in it, and
  // one added is first called for the next change.
  for (const auto& [number, observer] : observers) observer(change);
}

// Closes a slider's or a view gesture's step as well as typing. It is no change itself: neither
// the count nor the observers hear of it.
void TGraphDocument::EndTyping() {
  open_ = TOpen::None;
  openRow_ = 0;
}

void TGraphDocument::SetRowText(std::uint32_t id, const std::string& text) {
  const auto at = IndexOf(id);
  if (!at || state_.Rows[*at].Text == text) return;
  Begin(TOpen::Typing, id);
  state_.Rows[*at].Text = text;
  Tell({.Row = id});
}

// The id and the clamped width are settled before the comparison, so a width beyond the limit on a
// row already at that limit makes no step.
void TGraphDocument::SetRow(std::uint32_t id, const TGraphRowEntry& entry, bool sliding) {
  const auto at = IndexOf(id);
  if (!at) return;
  TGraphRowEntry changed = entry;
  changed.Id = id;
  changed.Width =
      std::clamp(changed.Width, static_cast<int>(kMinRowWidth), static_cast<int>(kMaxRowWidth));
  if (state_.Rows[*at] == changed) return;
  Begin(sliding ? TOpen::Sliding : TOpen::None, id);
  state_.Rows[*at] = std::move(changed);
  Tell({.Row = id});
}

std::uint32_t TGraphDocument::InsertRow(std::size_t index, const std::string& text) {
  Begin();
  TGraphRowEntry row;
  row.Id = NewId();
  row.Text = text;
  // Chosen before the row is inserted, so that the new row's own default colour does not count as
  // taken.
  row.Color = NextRowColor(ColorsOf(state_.Rows));
  index = std::min(index, state_.Rows.size());
  state_.Rows.insert(state_.Rows.begin() + static_cast<std::ptrdiff_t>(index), row);
  Tell({.Structure = true});
  return row.Id;
}

std::optional<std::uint32_t> TGraphDocument::DuplicateRow(std::uint32_t id) {
  const auto at = IndexOf(id);
  if (!at) return std::nullopt;
  Begin();
  // A copy, not a reference: the insertion below may move the rows in memory.
  TGraphRowEntry row = state_.Rows[*at];
  row.Id = NewId();
  row.Color = NextRowColor(ColorsOf(state_.Rows));
  state_.Rows.insert(state_.Rows.begin() + static_cast<std::ptrdiff_t>(*at + 1), row);
  Tell({.Structure = true});
  return row.Id;
}

void TGraphDocument::RemoveRow(std::uint32_t id) {
  const auto at = IndexOf(id);
  if (!at) return;
  if (state_.Rows.size() == 1) {
    // The last row is emptied instead: there is always a row to type into.
    TGraphRowEntry empty;
    empty.Id = id;
    empty.Color = state_.Rows[0].Color;
    // An already empty last row still makes a step when areas or tangents are left to go with it.
    if (state_.Rows[0] == empty && state_.Areas.empty() && state_.Tangents.empty()) return;
    Begin();
    state_.Rows[0] = empty;
  } else {
    Begin();
    state_.Rows.erase(state_.Rows.begin() + static_cast<std::ptrdiff_t>(*at));
  }
  // An area goes when either of its two curves does; it does not fall back to the x axis.
  std::erase_if(state_.Areas, [id](const TGraphAreaEntry& area) {
    return area.Row == id || (area.Other && *area.Other == id);
  });
  std::erase_if(state_.Tangents,
                [id](const TGraphTangentEntry& tangent) { return tangent.Row == id; });
  Tell({.Structure = true, .Tools = true});
}

// The index is the row's place after the move. With rows A B C D, moving A to 2 leaves B C D once
// it is taken out, and inserting at 2 gives B C A D.
void TGraphDocument::MoveRow(std::uint32_t id, std::size_t index) {
  const auto at = IndexOf(id);
  if (!at) return;
  index = std::min(index, state_.Rows.size() - 1);
  if (index == *at) return;
  Begin();
  TGraphRowEntry row = std::move(state_.Rows[*at]);
  state_.Rows.erase(state_.Rows.begin() + static_cast<std::ptrdiff_t>(*at));
  state_.Rows.insert(state_.Rows.begin() + static_cast<std::ptrdiff_t>(index), std::move(row));
  Tell({.Structure = true});
}

void TGraphDocument::SetView(const TGraphViewTexts& view, bool gesture) {
  if (state_.View == view) return;
  // A gesture passes no row, so successive ones all match on row 0 and join.
  Begin(gesture ? TOpen::Gesture : TOpen::None);
  state_.View = view;
  Tell({.View = true});
}

void TGraphDocument::SetSettings(const TGraphSettings& settings) {
  if (state_.Settings == settings) return;
  Begin();
  state_.Settings = settings;
  Tell({.Settings = true});
}

void TGraphDocument::AddArea(const TGraphAreaEntry& area) {
  if (!IndexOf(area.Row) || (area.Other && !IndexOf(*area.Other))) return;
  Begin();
  state_.Areas.push_back(area);
  Tell({.Tools = true});
}

void TGraphDocument::RemoveArea(std::size_t index) {
  if (index >= state_.Areas.size()) return;
  Begin();
  state_.Areas.erase(state_.Areas.begin() + static_cast<std::ptrdiff_t>(index));
  Tell({.Tools = true});
}

void TGraphDocument::RemoveTools() {
  if (state_.Areas.empty() && state_.Tangents.empty()) return;
  Begin();
  state_.Areas.clear();
  state_.Tangents.clear();
  Tell({.Tools = true});
}

void TGraphDocument::AddTangent(const TGraphTangentEntry& tangent) {
  if (!IndexOf(tangent.Row)) return;
  Begin();
  state_.Tangents.push_back(tangent);
  Tell({.Tools = true});
}

void TGraphDocument::RemoveTangent(std::size_t index) {
  if (index >= state_.Tangents.size()) return;
  Begin();
  state_.Tangents.erase(state_.Tangents.begin() + static_cast<std::ptrdiff_t>(index));
  Tell({.Tools = true});
}

// With nextId_ at 5, three rows become 5, 6 and 7, and an area naming index 2 then names 7. One
// naming index 3 is dropped, also when only its Other is out of range. nextId_ itself is left as
// it is: the caller must advance it by the number of rows.
void TGraphDocument::Renumber(TGraphState& state) const {
  // Rows of another document, or of a file, name each other by index.
  std::uint32_t next = nextId_;
  std::vector<std::uint32_t> ids;
  for (TGraphRowEntry& row : state.Rows) {
    row.Id = next++;
    ids.push_back(row.Id);
  }
  const auto id = [&ids](std::uint32_t index) -> std::optional<std::uint32_t> {
    if (index < ids.size()) return ids[index];
    return std::nullopt;
  };
  std::vector<TGraphAreaEntry> areas;
  for (const TGraphAreaEntry& area : state.Areas) {
    const auto row = id(area.Row);
    const auto other = area.Other ? id(*area.Other) : std::nullopt;
    if (!row || (area.Other && !other)) continue;
    areas.push_back({*row, other, area.From, area.To});
  }
  state.Areas = std::move(areas);
  std::vector<TGraphTangentEntry> tangents;
  for (const TGraphTangentEntry& tangent : state.Tangents) {
    if (const auto row = id(tangent.Row)) tangents.push_back({*row, tangent.At});
  }
  state.Tangents = std::move(tangents);
}

void TGraphDocument::Replace(const TGraphState& state, bool fresh) {
  TGraphState replaced = state;
  Renumber(replaced);
  // Takes up the ids that Renumber gave out, before NewId can hand out one of them again.
  nextId_ += static_cast<std::uint32_t>(replaced.Rows.size());
  if (replaced.Rows.empty()) {
    TGraphRowEntry row;
    row.Id = NewId();
    replaced.Rows.push_back(row);
  }
  if (fresh) {
    undo_.clear();
    redo_.clear();
    EndTyping();
    // Begin is not called on this path, so the change is counted here. The count goes on from its
    // old value, so that what was written of the former document does not pass for this one.
    ++changes_;
  } else {
    Begin();
  }
  state_ = std::move(replaced);
  Tell({.Structure = true, .View = true, .Settings = true, .Tools = true});
}

void TGraphDocument::Undo() {
  // Done even when there is nothing to undo, so the next letter typed begins a step of its own.
  EndTyping();
  if (undo_.empty()) return;
  redo_.push_back(std::move(state_));
  state_ = std::move(undo_.back());
  undo_.pop_back();
  ++changes_;
  Tell({.Structure = true, .View = true, .Settings = true, .Tools = true});
}

void TGraphDocument::Redo() {
  EndTyping();
  if (redo_.empty()) return;
  // No Bound is needed: a redo only puts back a state that an undo took from this stack.
  undo_.push_back(std::move(state_));
  state_ = std::move(redo_.back());
  redo_.pop_back();
  ++changes_;
  Tell({.Structure = true, .View = true, .Settings = true, .Tools = true});
}

std::size_t TGraphDocument::Observe(TObserver observer) {
  observers_.emplace_back(nextObserver_, std::move(observer));
  // Numbers are not used again, so a late Forget cannot remove a newer observer.
  return nextObserver_++;
}

void TGraphDocument::Forget(std::size_t observer) {
  std::erase_if(observers_, [observer](const auto& entry) { return entry.first == observer; });
}
