#include "ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QString>

#include <chrono>

TQtProgressService& QtProgress() {
  static TQtProgressService service;
  return service;
}

TQtProgressService::TQtProgressService() = default;
TQtProgressService::~TQtProgressService() = default;

double TQtProgressService::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool TQtProgressService::DrawRuns(double seconds, std::int32_t done, std::int32_t expected) {
  return Report(seconds,
                QCoreApplication::translate("TQtProgressService", "%1 of %2 samples done")
                    .arg(done)
                    .arg(expected),
                done, expected);
}

bool TQtProgressService::ReplayRuns(const TReplayProgress& progress) {
  // The bar counts the Draws finished: the samples of one Draw would run
  // back to the start with every Draw.
  return Report(
      progress.Seconds,
      QCoreApplication::translate("TQtProgressService", "Draw %1 of %2: %3 of %4 samples done")
          .arg(progress.Draw)
          .arg(progress.Draws)
          .arg(progress.Done)
          .arg(progress.Expected),
      progress.Draw - 1, progress.Draws);
}

bool TQtProgressService::Report(double seconds, const QString& label, int value, int maximum) {
  if (!window_) {
    if (seconds < kDelaySeconds) return false;
    window_ = std::make_unique<QProgressDialog>();
    window_->setWindowTitle(QCoreApplication::translate("TQtProgressService", "Drawing"));
    window_->setCancelButtonText(QCoreApplication::translate("TQtProgressService", "Cancel"));
    // Nothing else may run while the Draw owns the record: the window keeps
    // input from every other window of the program.
    window_->setWindowModality(Qt::ApplicationModal);
    window_->setAutoReset(false);
    window_->setAutoClose(false);
    window_->setMinimumDuration(0);
    // Cancel, Escape and closing the window all stop the Draw.
    cancelled_ = false;
    QObject::connect(window_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
    QObject::connect(window_.get(), &QDialog::rejected, [this] { cancelled_ = true; });
    ++timesShown_;
    window_->show();
  }
  if (window_->maximum() != maximum) window_->setRange(0, maximum);
  window_->setLabelText(label);
  window_->setValue(value);
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  return cancelled_ || window_->wasCanceled();
}

void TQtProgressService::DrawEnded() { window_.reset(); }
