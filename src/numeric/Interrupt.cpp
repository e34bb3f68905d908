#include "Interrupt.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

std::atomic<TInterruptHandler> handler{nullptr};

// One thread for the program's lifetime, started by the first ticks and
// asleep whenever none are wanted, so that a Draw pays a wake-up, not a
// thread.
class TTicker {
 public:
  void Start(std::chrono::milliseconds period) {
    std::lock_guard lock(mutex_);
    period_ = period;
    ++generation_;
    running_ = true;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    wake_.notify_one();
  }
  void Stop() {
    std::lock_guard lock(mutex_);
    running_ = false;
    ++generation_;
    wake_.notify_one();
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
        wake_.wait(lock);
        continue;
      }
      // A Start or Stop in between begins a new count.
      const unsigned generation = generation_;
      if (!wake_.wait_for(lock, period_, [&] { return quit_ || generation_ != generation; })) {
        RaiseAttention();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::chrono::milliseconds period_{50};
  unsigned generation_ = 0;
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
