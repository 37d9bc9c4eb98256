#include "game/frame_timer.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace {

TEST(FrameTimer, VirtualClockTicksAtExactlyTheFramePeriod) {
    lv::platform::HeadlessPlatform p;
    lv::game::FrameTimer t(p);
    t.reset();
    const uint64_t start = p.now_us();
    for (int i = 0; i < 300; ++i) t.wait();
    EXPECT_EQ(p.now_us() - start, 300 * lv::game::FrameTimer::kFramePeriodUs);
}

TEST(FrameTimer, WorkDuringTheFrameIsPartOfThePeriod) {
    lv::platform::HeadlessPlatform p;
    lv::game::FrameTimer t(p);
    t.reset();
    p.sleep_us(10000);  // a tick that took 10 ms of work
    t.wait();
    EXPECT_EQ(p.now_us(), lv::game::FrameTimer::kFramePeriodUs);
}

// A frame late by `late_us` does not wait; the ticks after it run at once until they are
// back on the schedule, unless it came so late that the schedule starts again from it.
TEST(FrameTimer, LateFramesCatchUpWithTheScheduleUnlessTheStallWasLong) {
    constexpr uint64_t P = lv::game::FrameTimer::kFramePeriodUs;
    struct Case {
        uint64_t late_us;
        uint64_t second_wait_ends_at;
    } cases[] = {
        {50000, 2 * P},    // less than a period
        {100000, 100000},  // three periods: the next tick is due already
        {lv::game::FrameTimer::kMaxCatchUpUs + 2 * P, lv::game::FrameTimer::kMaxCatchUpUs + 3 * P},
    };
    for (const Case& c : cases) {
        lv::platform::HeadlessPlatform p;
        lv::game::FrameTimer t(p);
        t.reset();
        p.sleep_us(c.late_us);
        t.wait();
        EXPECT_EQ(p.now_us(), c.late_us) << c.late_us;
        t.wait();
        EXPECT_EQ(p.now_us(), c.second_wait_ends_at) << c.late_us;
    }
}

// A clock whose sleep ends at the display frame nearest the deadline (the browser's): 60
// frames a second, so a wake-up may come up to half a frame early or late.
class FrameClock : public lv::platform::Clock {
  public:
    uint64_t now_us() override { return now_; }
    void sleep_us(uint64_t us) override {
        const uint64_t deadline = now_ + us;
        while (now_ + kFrameUs / 2 < deadline) now_ = (now_ / kFrameUs + 1) * kFrameUs + jitter();
    }
    static constexpr uint64_t kFrameUs = 16667;

  private:
    // A frame callback runs a little after the frame begins, by a varying amount.
    uint64_t jitter() { return (seed_ = seed_ * 1103515245u + 12345u) % 3000; }
    uint64_t now_ = 0;
    uint32_t seed_ = 1;
};

TEST(FrameTimer, WakeUpsAtTheNearestDisplayFrameKeepTheMeanPeriodExact) {
    FrameClock clock;
    lv::game::FrameTimer t(clock);
    t.reset();
    const uint64_t start = clock.now_us();
    constexpr uint64_t kTicks = 300;
    for (uint64_t i = 0; i < kTicks; ++i) t.wait();
    const double mean = static_cast<double>(clock.now_us() - start) / kTicks;
    // Within the last wake-up's distance from its deadline (half a frame and the jitter).
    EXPECT_NEAR(mean, lv::game::FrameTimer::kFramePeriodUs,
                (FrameClock::kFrameUs / 2 + 3000.0) / kTicks);
}

}  // namespace
