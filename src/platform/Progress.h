#pragma once
// What a long Draw or a long replay of a page's Draws asks of the program
// while it runs, and the clock that decides when it is long, reached through
// one replaceable service: the window shows a progress window
// (ProgressWindow.h), graph2d-render stops on its own terms (a time limit, a
// signal) and tests can drive either without waiting on the clock.

#include <cstdint>

/// Where a replay of a page's Draws stands: the whole replay is watched as
/// one piece of work, so that many short Draws add up like one long one.
struct TReplayProgress {
  double Seconds = 0;         ///< since the replay began
  std::int32_t Done = 0;      ///< samples done of the Draw in progress
  std::int32_t Expected = 0;  ///< samples that Draw is expected to take
  int Draw = 0;               ///< the Draw in progress, 1 for the first
  int Draws = 0;              ///< how many Draws the replay makes
};

/// What a long Draw asks of the program while it runs. All calls happen on
/// the GUI thread, from inside the Draw.
class TProgressService {
 public:
  virtual ~TProgressService() = default;
  /// Seconds on a steady clock, from an arbitrary start.
  virtual double Now() = 0;
  /// Called about every 50 ms while a Draw runs: seconds since the Draw
  /// began, samples done and samples expected. Returns true when the Draw is
  /// to stop now (the samples done are then drawn).
  virtual bool DrawRuns(double seconds, std::int32_t done, std::int32_t expected) = 0;
  /// Called instead of DrawRuns while a replay runs (Undo, Redo, a curve
  /// list change, a view change, a session put in place), with the time
  /// since the replay began. Returns true when the whole replay is to stop
  /// now. Unless overridden, answers as DrawRuns does for the Draw in
  /// progress.
  virtual bool ReplayRuns(const TReplayProgress& progress) {
    return DrawRuns(progress.Seconds, progress.Done, progress.Expected);
  }
  /// The Draw, or the whole replay, has ended, however: closes whatever
  /// DrawRuns or ReplayRuns opened.
  virtual void DrawEnded() = 0;
};

/// The service in force: the one installed by SetProgress, else the
/// default.
TProgressService& Progress();

/// Installs service (nullptr restores the default) and returns the one it
/// replaces. The caller keeps ownership.
TProgressService* SetProgress(TProgressService* service);

/// Makes service the default (nullptr: a steady clock that never stops a
/// Draw, for programs and tests without a window) and returns the default
/// it replaces. The widget layer's application object makes its progress
/// window the default while it exists. The caller keeps ownership.
TProgressService* SetDefaultProgress(TProgressService* service);
