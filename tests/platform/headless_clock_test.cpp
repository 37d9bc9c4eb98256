// The headless back-end's virtual clock: the driving thread's sleeps move time at once,
// and other threads on the clock still see it pass step by step.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "platform/headless/headless_platform.h"

namespace {

using lv::platform::HeadlessPlatform;

// A scenario may wait for days; with nobody else on the clock that costs no real time.
TEST(HeadlessClock, LongSleepWithNobodyElseOnTheClockReturnsAtOnce) {
    HeadlessPlatform platform;
    constexpr uint64_t kThirtyDaysUs = uint64_t{30} * 24 * 3600 * 1000000;
    const auto start = std::chrono::steady_clock::now();
    platform.sleep_us(kThirtyDaysUs);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(platform.now_us(), kThirtyDaysUs);
    EXPECT_LT(took, std::chrono::seconds(1));
}

TEST(HeadlessClock, ThreadOnTheClockWakesAsTimePasses) {
    HeadlessPlatform platform;
    constexpr uint64_t kSleepUs = 100 * 1000000;
    std::atomic<bool> on_clock{false};
    std::atomic<int> wakes{0};
    std::thread other([&] {
        platform.now_us();
        on_clock = true;
        while (platform.now_us() < kSleepUs) {
            platform.sleep_us(1000);
            ++wakes;
        }
    });
    while (!on_clock) std::this_thread::yield();
    platform.sleep_us(kSleepUs);
    platform.release_waiters();
    other.join();
    EXPECT_EQ(platform.now_us(), kSleepUs);
    // One jump to the end would wake the thread once.
    EXPECT_GT(wakes.load(), 1);
}

}  // namespace
