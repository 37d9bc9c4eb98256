#pragma once
// Paces the engine to a fixed frame period. Sleeps to within `spin_margin_us` (about
// the scheduler's usual lateness) of the deadline and spins the rest, so the period is
// accurate without burning a core.
#include <cstdint>

#include "platform/platform.h"

namespace lv::game {

class FrameTimer {
  public:
    static constexpr uint64_t kFramePeriodUs = 33333;  // 33.33 ms: about 30 ticks a second

    // A virtual clock needs no spinning: pass a margin of 0.
    FrameTimer(platform::Clock& clock, uint64_t spin_margin_us = 300)
        : clock_(clock), spin_margin_us_(spin_margin_us) {}

    // Waits until `period_us` after the previous wait's mark. The next mark is that
    // deadline, or now when this frame came more than a period late.
    void wait(uint64_t period_us = kFramePeriodUs);
    void reset() { mark_us_ = clock_.now_us(); }
    uint64_t mark_us() const { return mark_us_; }

  private:
    platform::Clock& clock_;
    uint64_t spin_margin_us_;
    uint64_t mark_us_ = 0;
};

}  // namespace lv::game
