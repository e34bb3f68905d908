#pragma once
// The progress window of a long Draw or of a long replay of a page's Draws,
// and the clock that decides when it appears, reached through one
// replaceable service like the dialogs:
// graph2d-render stops on its own terms (a time limit, a signal) and tests
// can drive the window without waiting on the clock.

#include <cstdint>
#include <memory>

class QProgressDialog;
class QString;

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

/// The window's service: from half a second on, an application-modal
/// window "Drawing" shows the samples done of those expected and a Cancel
/// button (Escape too); while it is up the other windows take no input but
/// repaint, as each call lets the event loop run. A replay shows one such
/// window for all its Draws, counting them ("Draw 12 of 60: ...").
class TQtProgressService : public TProgressService {
 public:
  /// A Draw shorter than this never shows the window.
  static constexpr double kDelaySeconds = 0.5;

  TQtProgressService();
  ~TQtProgressService() override;
  double Now() override;
  bool DrawRuns(double seconds, std::int32_t done, std::int32_t expected) override;
  bool ReplayRuns(const TReplayProgress& progress) override;
  void DrawEnded() override;
  /// The window while it is shown, else nullptr.
  QProgressDialog* Window() const { return window_.get(); }
  /// How many times the window has been opened.
  int TimesShown() const { return timesShown_; }

 private:
  // Opens the window once the delay has passed, shows the label and the bar
  // and lets the event loop run; true when the user asked to stop.
  bool Report(double seconds, const QString& label, int value, int maximum);

  std::unique_ptr<QProgressDialog> window_;
  bool cancelled_ = false;
  int timesShown_ = 0;
};

/// The service in force (the Qt one unless replaced).
TProgressService& Progress();

/// Installs service (nullptr restores the Qt one) and returns the one it
/// replaces. The caller keeps ownership.
TProgressService* SetProgress(TProgressService* service);
