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

TEST(FrameTimer, SlightlyLateFrameKeepsTheCadence) {
    lv::platform::HeadlessPlatform p;
    lv::game::FrameTimer t(p);
    constexpr uint64_t P = lv::game::FrameTimer::kFramePeriodUs;
    t.reset();
    p.sleep_us(50000);  // late by less than a period: no wait, next deadline stays at 2P
    t.wait();
    EXPECT_EQ(p.now_us(), 50000u);
    t.wait();
    EXPECT_EQ(p.now_us(), 2 * P);
}

TEST(FrameTimer, VeryLateFrameRestartsFromNow) {
    lv::platform::HeadlessPlatform p;
    lv::game::FrameTimer t(p);
    constexpr uint64_t P = lv::game::FrameTimer::kFramePeriodUs;
    t.reset();
    p.sleep_us(100000);
    t.wait();
    t.wait();
    EXPECT_EQ(p.now_us(), 100000u + P);
}

}  // namespace
