#include "History.h"

#include <algorithm>

#include "WrittenSize.h"

namespace {

// Applies steps [0, end) to an empty page. Returns the index of the first
// step whose target is not a Draw on the page at that point, or nullopt.
std::optional<std::size_t> Fold(const std::vector<TStep>& steps, std::size_t end,
                                std::vector<TPageEntry>& page) {
  page.clear();
  for (std::size_t i = 0; i < end; ++i) {
    const TStep& step = steps[i];
    if (step.Kind == TStep::TKind::Draw) {
      page.push_back({i, true, step.Settings.Color});
      continue;
    }
    if (step.Kind == TStep::TKind::Clear) {
      page.clear();
      continue;
    }
    if (step.Kind == TStep::TKind::Set) continue;  // the page's parameters, no curve's
    const auto entry = std::find_if(page.begin(), page.end(),
                                    [&](const TPageEntry& e) { return e.Step == step.Target; });
    if (entry == page.end()) return i;
    switch (step.Kind) {
      case TStep::TKind::Show:
        entry->Shown = true;
        break;
      case TStep::TKind::Hide:
        entry->Shown = false;
        break;
      case TStep::TKind::Delete:
        page.erase(entry);
        break;
      case TStep::TKind::Recolor:
        entry->Color = step.Settings.Color;
        break;
      case TStep::TKind::Use:
      case TStep::TKind::Draw:
      case TStep::TKind::Clear:
      case TStep::TKind::Set:
        break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::size_t THistory::Add(TStep step) {
  ++changes_;
  lastChange_ = TChange::Add;
  for (std::size_t i = position_; i < steps_.size(); ++i)
    writtenBytes_ -= WrittenSizeBound(steps_[i]);
  steps_.resize(position_);
  writtenBytes_ += WrittenSizeBound(step);
  steps_.push_back(std::move(step));
  position_ = steps_.size();
  const auto over = [this] {
    return steps_.size() > kMaxSteps || (writtenBytes_ > kMaxWrittenBytes && steps_.size() > 1);
  };
  if (!over()) return steps_.size() - 1;
  // Forget the oldest pages, up to and including a Clear, so that what
  // stays needs nothing before it: changes only ever name Draws of their
  // own page. Only the steps up to the last Clear can go this way, and each
  // one's bytes are counted once, as the list is walked.
  std::size_t lastClear = steps_.size();
  for (std::size_t i = steps_.size() - 1; i-- > 0;) {
    if (steps_[i].Kind == TStep::TKind::Clear) {
      lastClear = i;
      break;
    }
  }
  std::size_t cut = 0;
  std::size_t cutBytes = 0;
  std::size_t walkedBytes = 0;
  for (std::size_t i = 0; lastClear < steps_.size() && i <= lastClear; ++i) {
    walkedBytes += WrittenSizeBound(steps_[i]);
    if (steps_[i].Kind != TStep::TKind::Clear) continue;
    cut = i + 1;
    cutBytes = walkedBytes;
    if (steps_.size() - cut <= kMaxSteps && writtenBytes_ - cutBytes <= kMaxWrittenBytes) break;
  }
  ForgetPrefix(cut, cutBytes);
  // The current page alone is over a bound: its oldest Draws go, each with
  // the changes that name it; the new step stays whatever it is.
  while (over()) ForgetFirst();
  return steps_.size() - 1;
}

void THistory::ForgetPrefix(std::size_t count, std::size_t bytes) {
  if (count == 0) return;
  writtenBytes_ -= bytes;
  steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(count));
  for (TStep& kept : steps_) {
    if (NamesADraw(kept.Kind)) kept.Target -= count;
  }
  position_ -= std::min(position_, count);
}

void THistory::ForgetFirst() {
  // The first step needs nothing before it, so it is a Draw or a Clear; a
  // Draw takes the changes that name it along, and the rest move up. Only
  // the bytes of the steps that go are counted.
  const bool draw = steps_.front().Kind == TStep::TKind::Draw;
  writtenBytes_ -= WrittenSizeBound(steps_.front());
  std::vector<TStep> kept;
  kept.reserve(steps_.size());
  std::vector<std::size_t> newIndex(steps_.size(), 0);
  for (std::size_t i = 1; i < steps_.size(); ++i) {
    TStep& step = steps_[i];
    const bool change = NamesADraw(step.Kind);
    if (change && draw && step.Target == 0) {
      writtenBytes_ -= WrittenSizeBound(step);
      continue;
    }
    if (change) step.Target = newIndex[step.Target];
    newIndex[i] = kept.size();
    kept.push_back(std::move(step));
  }
  position_ = kept.size();
  steps_ = std::move(kept);
}

std::optional<std::size_t> THistory::Undo() {
  if (!CanUndo()) return std::nullopt;
  ++changes_;
  lastChange_ = TChange::Undo;
  return --position_;
}

std::optional<std::size_t> THistory::Redo() {
  if (!CanRedo()) return std::nullopt;
  ++changes_;
  lastChange_ = TChange::Redo;
  return position_++;
}

void THistory::Assign(std::vector<TStep> steps, std::size_t position) {
  ++changes_;
  lastChange_ = TChange::Assign;
  steps_ = std::move(steps);
  position_ = position;
  writtenBytes_ = 0;
  for (const TStep& step : steps_) writtenBytes_ += WrittenSizeBound(step);
}

std::vector<TPageEntry> THistory::Page() const {
  std::vector<TPageEntry> page;
  Fold(steps_, position_, page);
  return page;
}

std::optional<std::size_t> THistory::Check(const std::vector<TStep>& steps, std::size_t position) {
  std::vector<TPageEntry> page;
  if (const auto bad = Fold(steps, steps.size(), page)) return bad;
  if (position > steps.size()) return steps.size();
  return std::nullopt;
}
