/*
 * Finds the service in force through two pointers that own nothing: the installed one first, then
 * the default, then a built-in steady clock that never stops a Draw.
 */
#include "Progress.h"

#include <chrono>

namespace {

// Where no window shows progress: a Draw runs to its end, on a steady clock.
class TSteadyProgress final : public TProgressService {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  bool DrawRuns(double /*seconds*/, std::int32_t /*done*/, std::int32_t /*expected*/) override {
    return false;
  }
  void DrawEnded() override {}
};

TProgressService& Steady() {
  static TSteadyProgress service;
  return service;
}

TProgressService* fallback = nullptr;
TProgressService* current = nullptr;

TProgressService& Default() { return fallback != nullptr ? *fallback : Steady(); }

}  // namespace

TProgressService& Progress() { return current != nullptr ? *current : Default(); }

TProgressService* SetProgress(TProgressService* service) {
  // With nothing installed, the service replaced is the default in force, so the result is never
  // nullptr.
  TProgressService* previous = current != nullptr ? current : &Default();
  current = service;
  return previous;
}

TProgressService* SetDefaultProgress(TProgressService* service) {
  // Can be nullptr, which passed back here brings the steady clock back.
  TProgressService* previous = fallback;
  fallback = service;
  return previous;
}
