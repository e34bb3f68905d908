#include "Interrupt.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace {

std::atomic<TInterruptHandler> handler{nullptr};

// One thread for the program's lifetime, started by the first ticks and
// asleep whenever none are wanted, so that a Draw pays a wake-up, not a
// thread. Neither a stop nor a start while the thread is still counting
// towards a tick wakes it: it wakes at that tick's time anyway and then
// looks at what is wanted, so Draws in quick succession (a replay, a
// parameter's slider) cost no wake-up each.
class TTicker {
 public:
  using TClock = std::chrono::steady_clock;

  void Start(std::chrono::milliseconds period) {
    std::lock_guard lock(mutex_);
    period_ = period;
    due_ = TClock::now() + period;
    running_ = true;
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Run(); });
    } else if (!waitingUntil_ || *waitingUntil_ > due_) {
      // Asleep for good, or counting towards a time after the first tick
      // now due.
      wake_.notify_one();
    }
  }
  void Stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
  }
  ~TTicker() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
      wake_.notify_one();
    }
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (!running_) {
        waitingUntil_.reset();
        wake_.wait(lock);
        continue;
      }
      const TClock::time_point now = TClock::now();
      if (now >= due_) {
        RaiseAttention();
        due_ = now + period_;
        continue;
      }
      // Woken early or not, the loop looks again at what is wanted: a start
      // in between has moved the tick, a stop has ended the ticks.
      waitingUntil_ = due_;
      wake_.wait_until(lock, due_);
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::chrono::milliseconds period_{50};
  TClock::time_point due_{};  // when the next tick is due while running
  // The time the thread sleeps until; nullopt while it sleeps until woken.
  std::optional<TClock::time_point> waitingUntil_;
  bool running_ = false;
  bool quit_ = false;
  std::thread thread_;
};

TTicker& Ticker() {
  static TTicker ticker;
  return ticker;
}

}  // namespace

TInterruptHandler SetInterruptHandler(TInterruptHandler next) { return handler.exchange(next); }

void interrupt_detail::Attend() {
  attention.store(false, std::memory_order_relaxed);
  if (const TInterruptHandler current = handler.load()) current();
}

TAttentionTicks::TAttentionTicks(std::chrono::milliseconds period) { Ticker().Start(period); }

TAttentionTicks::~TAttentionTicks() { Ticker().Stop(); }
