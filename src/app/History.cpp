#include "History.h"

#include <algorithm>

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
    const auto entry = std::find_if(page.begin(), page.end(),
                                    [&](const TPageEntry& e) { return e.Step == step.Target; });
    if (entry == page.end()) return i;
    switch (step.Kind) {
      case TStep::TKind::Show: entry->Shown = true; break;
      case TStep::TKind::Hide: entry->Shown = false; break;
      case TStep::TKind::Delete: page.erase(entry); break;
      case TStep::TKind::Recolor: entry->Color = step.Settings.Color; break;
      case TStep::TKind::Use:
      case TStep::TKind::Draw:
      case TStep::TKind::Clear: break;
    }
  }
  return std::nullopt;
}

}  // namespace

std::size_t THistory::Add(TStep step) {
  steps_.resize(position_);
  steps_.push_back(std::move(step));
  position_ = steps_.size();
  if (steps_.size() > kMaxSteps) {
    // Forget the oldest pages, up to and including a Clear, so that what
    // stays needs nothing before it: changes only ever name Draws of their
    // own page.
    std::size_t cut = 0;
    for (std::size_t i = 0; i < steps_.size(); ++i) {
      if (steps_[i].Kind != TStep::TKind::Clear) continue;
      cut = i + 1;
      if (steps_.size() - cut <= kMaxSteps) break;
    }
    if (cut > 0) {
      steps_.erase(steps_.begin(), steps_.begin() + static_cast<std::ptrdiff_t>(cut));
      for (TStep& kept : steps_) {
        if (kept.Kind != TStep::TKind::Draw && kept.Kind != TStep::TKind::Clear) kept.Target -= cut;
      }
      position_ = steps_.size();
    }
  }
  return steps_.size() - 1;
}

std::optional<std::size_t> THistory::Undo() {
  if (!CanUndo()) return std::nullopt;
  return --position_;
}

std::optional<std::size_t> THistory::Redo() {
  if (!CanRedo()) return std::nullopt;
  return position_++;
}

void THistory::Assign(std::vector<TStep> steps, std::size_t position) {
  steps_ = std::move(steps);
  position_ = position;
}

std::vector<TPageEntry> THistory::Page() const {
  std::vector<TPageEntry> page;
  Fold(steps_, position_, page);
  return page;
}

std::optional<std::size_t> THistory::Check(const std::vector<TStep>& steps,
                                           std::size_t position) {
  std::vector<TPageEntry> page;
  if (const auto bad = Fold(steps, steps.size(), page)) return bad;
  if (position > steps.size()) return steps.size();
  return std::nullopt;
}
