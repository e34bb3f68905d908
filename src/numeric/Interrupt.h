#pragma once
// Stopping long work from outside: a Draw can run for hours (one power of a
// base near 1 takes 2^31 rounded multiplications), and the user must be
// able to see it and stop it.
//
// Long loops poll a flag that costs one load and a predictable branch. Who
// wants attention raises the flag: a ticking thread while a Draw runs, a
// signal handler, a test. The poll then calls the handler that the owner of
// the work installed, on the thread that does the work; the handler may let
// the event loop run, and throws DrawInterrupted when the work is to stop.
// No Qt here: the numeric layer and the engine use this as it is.

#include <atomic>
#include <chrono>
#include <exception>

/// Thrown by an interrupt handler to end the work in progress. Not a
/// floating-point fault: whoever began the work catches it and ends the
/// work as the user asked.
class DrawInterrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

/// Called by PollInterrupt when attention was asked for; the flag is
/// already lowered. May throw DrawInterrupted.
using TInterruptHandler = void (*)();

/// Installs the handler (nullptr: none; a raised flag is then just
/// lowered). Returns the one it replaces.
TInterruptHandler SetInterruptHandler(TInterruptHandler handler);

namespace interrupt_detail {
inline std::atomic<bool> attention{false};
static_assert(std::atomic<bool>::is_always_lock_free, "raised from signal handlers");
void Attend();
}  // namespace interrupt_detail

/// Asks the running work to call its handler at its next poll. Safe from
/// any thread and from a signal handler.
inline void RaiseAttention() noexcept {
  interrupt_detail::attention.store(true, std::memory_order_relaxed);
}

/// The poll of a long loop: calls the handler when attention was asked for.
inline void PollInterrupt() {
  if (interrupt_detail::attention.load(std::memory_order_relaxed)) [[unlikely]] {
    interrupt_detail::Attend();
  }
}

/// While an object of this type lives, attention is raised every period
/// (from a thread of the program's own), so that a handler gets its turn
/// regularly without the loops reading a clock. Objects do not nest.
class TAttentionTicks {
 public:
  explicit TAttentionTicks(std::chrono::milliseconds period);
  ~TAttentionTicks();
  TAttentionTicks(const TAttentionTicks&) = delete;
  TAttentionTicks& operator=(const TAttentionTicks&) = delete;
};
