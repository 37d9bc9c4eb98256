#pragma once
// Paces the engine to a fixed frame period by sleeping to each deadline. The deadlines
// follow a schedule (each a period after the last), not the moments the waits ended: a
// wake-up a little late (a tenth of a millisecond on the desktop, up to a display frame in
// the browser) or a little early (the browser wakes at the display frame nearest the
// deadline) does not add up, so ticks come at exactly 30 a second on average without
// spinning. Spinning the last 0.3 ms of every frame cost about one percent of a core while
// the player reads.
#include <cstdint>

#include "platform/platform.h"

namespace lv::game {

class FrameTimer {
  public:
    static constexpr uint64_t kFramePeriodUs = 33333;  // 33.33 ms: about 30 ticks a second
    // Ticks that fell behind the schedule by up to this much run without waiting until
    // they are on time again; a longer stall (a modal dialog, a machine that slept)
    // restarts the schedule from now instead of rushing through the ticks it missed.
    static constexpr uint64_t kMaxCatchUpUs = 250000;

    explicit FrameTimer(platform::Clock& clock) : clock_(clock) {}

    // Waits until `period_us` after the previous wait's mark. The next mark is that
    // deadline, or now when this frame came more than kMaxCatchUpUs late.
    void wait(uint64_t period_us = kFramePeriodUs);
    void reset() { mark_us_ = clock_.now_us(); }
    uint64_t mark_us() const { return mark_us_; }

  private:
    platform::Clock& clock_;
    uint64_t mark_us_ = 0;
};

}  // namespace lv::game
