#include "ProgressWatch.h"

#include <chrono>

#include "Progress.h"

namespace {

TWatchedWork* watchedWork = nullptr;

// Runs at the polls of the work (each sample, within long powers, each
// step of an analysis) about every 50 ms: the progress service decides
// whether the window shows and whether the work (or the whole replay) goes
// on.
void AttendWatchedWork() {
  if (watchedWork == nullptr) return;
  const TWatchedWork& work = *watchedWork;
  TProgressService& progress = Progress();
  const double seconds = progress.Now() - work.start;
  const bool stop =
      work.draws == 0
          ? progress.DrawRuns(seconds, *work.done, work.expected)
          : progress.ReplayRuns({seconds, *work.done, work.expected, work.draw, work.draws});
  if (stop) throw DrawInterrupted();
}

}  // namespace

TProgressWatch::TProgressWatch(const std::int32_t& done, std::int32_t expected, int draws)
    : work_{Progress().Now(), &done, expected, draws > 0 ? 1 : 0, draws},
      ticks_(std::chrono::milliseconds(50)),
      previous_(SetInterruptHandler(AttendWatchedWork)) {
  watchedWork = &work_;
}

TProgressWatch::~TProgressWatch() {
  watchedWork = nullptr;
  SetInterruptHandler(previous_);
  Progress().DrawEnded();
}

bool TProgressWatch::Joined(const std::int32_t& done, std::int32_t expected) {
  if (watchedWork == nullptr || watchedWork->draws == 0) return false;
  watchedWork->done = &done;
  watchedWork->expected = expected;
  return true;
}
