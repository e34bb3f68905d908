#pragma once
// The progress window of a long Draw or of a long replay of a page's Draws:
// the window's progress service (Progress.h).

#include <cstdint>
#include <memory>

#include "Progress.h"

class QProgressDialog;
class QString;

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

/// The one progress window of the program, the default service while the
/// application object exists (Application.h).
TQtProgressService& QtProgress();
