// The periodic timer of a build without threads (the web build): the callbacks due by the
// clock run when its owner asks the timer to catch up (wait_caught_up: the mixer does so
// before each piece of music it renders), on the caller's thread. The count of callbacks
// still follows the clock; idle periods are made up in one step as on the timer thread.
#include "audio/multimedia_timer.h"

#include <algorithm>

namespace lv::audio {

bool MultimediaTimer::start_timer(unsigned period_ms, std::function<void()> callback) {
    stop_timer();
    if (period_ms == 0) return false;
    start_us_ = clock_.now_us();
    period_us_ = uint64_t{period_ms} * 1000;
    callback_ = std::move(callback);
    stop_ = false;
    callbacks_.store(0);
    sleeps_.store(0);
    running_.store(true);
    return true;
}

bool MultimediaTimer::on_timer_thread() const {
    return timer_thread_id_.load() == std::this_thread::get_id();
}

void MultimediaTimer::stop_timer() {
    stop_ = true;
    running_.store(false);
}

bool MultimediaTimer::wait_caught_up(std::chrono::milliseconds) {
    // A callback that asks for it (through a hook of its own) does not run itself again.
    if (stop_ || !running_.load() || period_us_ == 0 || on_timer_thread()) return true;
    const uint64_t now = clock_.now_us();
    const uint64_t due = now > start_us_ ? (now - start_us_) / period_us_ : 0;
    // The callbacks may stop this timer or start it again: each is looked at afresh.
    const uint64_t start = start_us_;
    timer_thread_id_.store(std::this_thread::get_id());
    uint64_t count = callbacks_.load();
    while (!stop_ && start_us_ == start && count < due) {
        uint64_t made = 1;
        if (callback_) {
            callback_();
        } else if (const uint64_t idle = std::min(idle_periods(), due - count); idle > 0) {
            skip_idle_periods(idle);
            made = idle;
        } else {
            timer_tick();
        }
        count += made;
        callbacks_.store(count);
    }
    timer_thread_id_.store(std::thread::id{});
    ++sleeps_;
    return true;
}

}  // namespace lv::audio
