// The periodic timer without a thread: the callbacks due by the clock run when its owner
// asks it to catch up, as many as the clock says, and none after a stop.
#include "audio/multimedia_timer.h"

#include <gtest/gtest.h>

#include "audio_test_support.h"

namespace lv::audio {
namespace {

// Counts each timer_tick and can stop itself at a chosen count. It also reports `idle` as the idle
// periods and records every skip_idle_periods call in `skips` and `skipped`, so a test can tell
// one batched skip from many small ones.
class CountingTimer : public MultimediaTimer {
  public:
    using MultimediaTimer::MultimediaTimer;
    void timer_tick() override {
        ++ticks;
        // stop_at 0 never matches, because ticks is at least 1 after the increment, so 0 means the
        // timer never stops itself.
        if (ticks == stop_at) stop_timer();
    }
    uint64_t idle_periods() const override { return idle; }
    void skip_idle_periods(uint64_t n) override {
        ++skips;
        skipped += n;
        idle -= n;
    }
    uint64_t ticks = 0, stop_at = 0, idle = 0, skips = 0, skipped = 0;
};

TEST(MultimediaTimerWithoutThreads, CallbacksRunWhenCaughtUpAsTheClockSays) {
    struct Case {
        unsigned period_ms;
        uint64_t advance_us;
        uint64_t expected;
    };
    // The expected count is the whole periods elapsed: 10000 us at 1 ms gives 10, 2500 us gives 2
    // (the half period is not run), and 24999 us at 5 ms gives 4, since the fifth period needs
    // 25000 us.
    for (const Case& c : {Case{1, 10000, 10}, Case{1, 2500, 2}, Case{5, 24999, 4}, Case{5, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.period_ms << " ms, " << c.advance_us << " us");
        test::ManualClock clock;
        CountingTimer timer(clock);
        ASSERT_TRUE(timer.start_timer(c.period_ms));
        clock.advance_us(c.advance_us);
        EXPECT_EQ(timer.ticks, 0u) << "nothing runs before the owner asks";
        // There is no thread, so the catch-up happens inside this call; even a zero timeout leaves
        // every due callback run and returns true.
        EXPECT_TRUE(timer.wait_caught_up(std::chrono::milliseconds(0)));
        EXPECT_EQ(timer.ticks, c.expected);
        EXPECT_EQ(timer.callback_count(), c.expected);
        EXPECT_TRUE(timer.wait_caught_up(std::chrono::milliseconds(0)));
        EXPECT_EQ(timer.ticks, c.expected) << "a second look at the same time adds nothing";
    }
}

// With 20 periods due, only 5 run, so a stop from inside a tick cuts the catch-up short. After a
// restart, the 3 periods due before the stop are not run either. A zero period is refused.
TEST(MultimediaTimerWithoutThreads, StopEndsTheCallbacks) {
    test::ManualClock clock;
    CountingTimer timer(clock);
    timer.stop_at = 5;  // the fifth callback stops the timer itself
    ASSERT_TRUE(timer.start_timer(1));
    clock.advance_us(20000);
    timer.wait_caught_up(std::chrono::milliseconds(0));
    EXPECT_EQ(timer.ticks, 5u);
    EXPECT_FALSE(timer.timer_running());

    ASSERT_TRUE(timer.start_timer(1));
    clock.advance_us(3000);
    timer.stop_timer();
    clock.advance_us(3000);
    timer.wait_caught_up(std::chrono::milliseconds(0));
    EXPECT_EQ(timer.ticks, 5u) << "a stopped timer makes up nothing";
    EXPECT_FALSE(timer.start_timer(0));
}

// Of 1000 due periods, 900 are reported idle: callback_count still counts all 1000, but they are
// skipped in a single call and only 100 ticks run.
TEST(MultimediaTimerWithoutThreads, IdlePeriodsAreMadeUpInOneStep) {
    test::ManualClock clock;
    CountingTimer timer(clock);
    timer.idle = 900;
    ASSERT_TRUE(timer.start_timer(1));
    clock.advance_us(1000000);
    timer.wait_caught_up(std::chrono::milliseconds(0));
    EXPECT_EQ(timer.callback_count(), 1000u);
    EXPECT_EQ(timer.skipped, 900u);
    EXPECT_EQ(timer.skips, 1u);
    EXPECT_EQ(timer.ticks, 100u);
}

// With a given callback, 9000 us at 2 ms gives 4 calls and timer_tick never runs.
TEST(MultimediaTimerWithoutThreads, AGivenCallbackRunsInsteadOfTheTick) {
    test::ManualClock clock;
    CountingTimer timer(clock);
    int calls = 0;
    ASSERT_TRUE(timer.start_timer(2, [&] { ++calls; }));
    clock.advance_us(9000);
    timer.wait_caught_up(std::chrono::milliseconds(0));
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(timer.ticks, 0u);
}

}  // namespace
}  // namespace lv::audio
