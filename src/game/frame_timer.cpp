#include "game/frame_timer.h"

namespace lv::game {

void FrameTimer::wait(uint64_t period_us) {
    const uint64_t deadline = mark_us_ + period_us;
    uint64_t now = clock_.now_us();
    // A mark far in the past (first frame, or after a long pause) gives no wait.
    if (now < deadline) clock_.sleep_us(deadline - now);
    now = clock_.now_us();
    mark_us_ = now <= deadline + kMaxCatchUpUs ? deadline : now;
}

}  // namespace lv::game
