#pragma once
// Paces the engine to a fixed frame period by sleeping to each deadline. A wake-up comes
// a little late (a tenth of a millisecond or so); the cadence rule below keeps that from
// adding up, so no spinning is needed to hold 30 ticks a second. Spinning the last
// 0.3 ms of every frame cost about one percent of a core while the player reads.
#include <cstdint>

#include "platform/platform.h"

namespace lv::game {

class FrameTimer {
  public:
    static constexpr uint64_t kFramePeriodUs = 33333;  // 33.33 ms: about 30 ticks a second

    explicit FrameTimer(platform::Clock& clock) : clock_(clock) {}

    // Waits until `period_us` after the previous wait's mark. The next mark is that
    // deadline, or now when this frame came more than a period late.
    void wait(uint64_t period_us = kFramePeriodUs);
    void reset() { mark_us_ = clock_.now_us(); }
    uint64_t mark_us() const { return mark_us_; }

  private:
    platform::Clock& clock_;
    uint64_t mark_us_ = 0;
};

}  // namespace lv::game
