// Stopping a long evaluation from outside: the poll inside a long power
// reaches the installed handler, which may end the work or let it go on with
// the same result.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "Expression.h"
#include "Interrupt.h"

namespace {

int handlerCalls = 0;
void CountCall() { ++handlerCalls; }
void StopWork() {
  ++handlerCalls;
  throw DrawInterrupted();
}
// Asks again at every poll, so every poll of the loop is counted.
void CountAndAskAgain() {
  ++handlerCalls;
  RaiseAttention();
}

class Interrupt : public testing::Test {
 protected:
  Interrupt() { handlerCalls = 0; }
  ~Interrupt() override {
    SetInterruptHandler(previous_);
    PollInterrupt();  // lowers a flag a test left raised, calling no one
  }
  TInterruptHandler previous_ = SetInterruptHandler(nullptr);
};

TEST_F(Interrupt, ALongPowerStopsAtItsNextPoll) {
  SetInterruptHandler(StopWork);
  RaiseAttention();
  // 2^31 - 1 steps would take seconds; the first poll comes after 65536.
  EXPECT_THROW(IntPower(2147483647, 0.9999999), DrawInterrupted);
  EXPECT_EQ(handlerCalls, 1);
}

TEST_F(Interrupt, AHandlerThatLetsTheWorkGoOnChangesNoResult) {
  const struct {
    std::int32_t n;
    double x;
    int polls;  // one every 65536 steps
  } cases[] = {{65535, 0.99999, 0},
               {65536, 0.99999, 1},
               {3 * 65536 + 5, 1.0000001, 3},
               {-2 * 65536, 0.999999, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    SetInterruptHandler(nullptr);
    const double plain = IntPower(c.n, c.x);
    SetInterruptHandler(CountAndAskAgain);
    handlerCalls = 0;
    RaiseAttention();
    EXPECT_EQ(IntPower(c.n, c.x), plain);
    EXPECT_EQ(handlerCalls, c.polls);
  }
}

TEST_F(Interrupt, NoHandlerNoAttentionNoCall) {
  SetInterruptHandler(CountCall);
  IntPower(5 * 65536, 0.999999);
  EXPECT_EQ(handlerCalls, 0) << "the flag was never raised";
  RaiseAttention();
  PollInterrupt();
  PollInterrupt();
  EXPECT_EQ(handlerCalls, 1) << "lowered by the call";
}

TEST_F(Interrupt, TicksRaiseAttentionWhileTheyLive) {
  SetInterruptHandler(CountCall);
  {
    const TAttentionTicks ticks(std::chrono::milliseconds(1));
    // Polls as a Draw does, until the ticker has asked twice.
    for (long i = 0; handlerCalls < 2 && i < 50'000'000; ++i) {
      PollInterrupt();
      if (i % 1000 == 0) std::this_thread::yield();
    }
  }
  EXPECT_GE(handlerCalls, 2);
}

// Polls as a Draw does until the ticker has asked once, or for at most
// about a few seconds; whether it asked.
bool TickedWhilePolling() {
  for (long i = 0; handlerCalls == 0 && i < 50'000'000; ++i) {
    PollInterrupt();
    if (i % 1000 == 0) std::this_thread::yield();
  }
  return handlerCalls > 0;
}

TEST_F(Interrupt, TicksEndWithTheirObject) {
  SetInterruptHandler(CountCall);
  { const TAttentionTicks ticks(std::chrono::milliseconds(1)); }
  // The ticker was counting towards a tick when the ticks ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  PollInterrupt();
  EXPECT_EQ(handlerCalls, 0);
}

TEST_F(Interrupt, ShortTicksAfterLongOnesAreNotHeldBack) {
  SetInterruptHandler(CountCall);
  {
    const TAttentionTicks ticks(std::chrono::hours(1));
    // Time for the ticker to start counting towards a tick an hour away.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const TAttentionTicks ticks(std::chrono::milliseconds(1));
  EXPECT_TRUE(TickedWhilePolling());
}

}  // namespace
