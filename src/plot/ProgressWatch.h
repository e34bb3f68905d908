#pragma once
// The progress service's turns while a long piece of work runs: a Draw, a
// whole replay of a page's Draws, or an analysis. While a watch lives,
// attention is raised every 50 ms and the interrupt handler hands the turn
// to the progress service (Progress.h), which may show its window and may
// stop the work (DrawInterrupted).

#include <cstdint>
#include <optional>

#include "Interrupt.h"
#include "Sampler.h"

/// What the interrupt handler reports: one piece of work, or a replay.
struct TWatchedWork {
  double start;              ///< Progress().Now() when it began
  const std::int32_t* done;  ///< steps of the work (the Draw in progress) done so far
  std::int32_t expected;     ///< steps it is expected to take
  int draw;                  ///< a replay: the Draw in progress, 1 first
  int draws;                 ///< a replay: its Draws; 0 for work of its own
};

/// For the lifetime of a Draw's sampling loop, of a whole replay or of an
/// analysis: the ticks that give the progress service its turns, and the
/// handler that gives them to it; Progress().DrawEnded() when it ends.
/// Ticks do not nest, so a Draw within a replay is watched by the replay's
/// watch (see Joined).
class TProgressWatch {
 public:
  /// Watches work whose steps `done` counts, `expected` of them; a replay
  /// of `draws` Draws when draws > 0.
  TProgressWatch(const std::int32_t& done, std::int32_t expected, int draws);
  ~TProgressWatch();
  TProgressWatch(const TProgressWatch&) = delete;
  TProgressWatch& operator=(const TProgressWatch&) = delete;

  /// A replay's Draw number `draw` begins.
  void NextDraw(int draw) { work_.draw = draw; }

  /// When a replay is watched, makes the Draw whose samples `done` counts
  /// its Draw in progress and returns true; else false.
  static bool Joined(const std::int32_t& done, std::int32_t expected);

 private:
  TWatchedWork work_;
  TAttentionTicks ticks_;
  TInterruptHandler previous_;
};

/// A Draw's watch of its sampling loop: the progress service's turns while
/// it runs. Within a replay, the replay's watch counts these samples
/// instead.
class TJoinedWatch final : public TSamplingWatch {
 public:
  void Begin(const std::int32_t& done, std::int32_t expected) override {
    if (!TProgressWatch::Joined(done, expected)) watch_.emplace(done, expected, 0);
  }
  // Ends (and closes any progress window) before a box is shown.
  void End() override { watch_.reset(); }

 private:
  std::optional<TProgressWatch> watch_;
};
