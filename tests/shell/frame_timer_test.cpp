/*
 * Checks FrameTimer against the headless clock, which advances only when slept: each wait sleeps
 * to one kFramePeriodUs past the previous deadline, so work done in the tick counts toward the
 * period.
 */
#include "shell/frame_timer.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_platform.h"

namespace {

TEST(FrameTimer, VirtualClockTicksAtExactlyTheFramePeriod) {
    lv::platform::HeadlessPlatform p;
    lv::shell::FrameTimer t(p, 0);
    t.reset();
    const uint64_t start = p.now_us();
    for (int i = 0; i < 300; ++i) t.wait();
    EXPECT_EQ(p.now_us() - start, 300 * lv::shell::FrameTimer::kFramePeriodUs);
}

TEST(FrameTimer, WorkDuringTheFrameIsPartOfThePeriod) {
    lv::platform::HeadlessPlatform p;
    lv::shell::FrameTimer t(p, 0);
    t.reset();
    p.sleep_us(10000);  // a tick that took 10 ms of work
    t.wait();
    EXPECT_EQ(p.now_us(), lv::shell::FrameTimer::kFramePeriodUs);
}

TEST(FrameTimer, LateFrameDoesNotWaitAndRestartsFromNow) {
    lv::platform::HeadlessPlatform p;
    lv::shell::FrameTimer t(p, 0);
    t.reset();
    // 50 ms overruns the period, so the first wait returns at once and the next deadline is
    // counted from 50000.
    p.sleep_us(50000);
    t.wait();
    EXPECT_EQ(p.now_us(), 50000u);
    t.wait();
    EXPECT_EQ(p.now_us(), 50000u + lv::shell::FrameTimer::kFramePeriodUs);
}

}  // namespace
