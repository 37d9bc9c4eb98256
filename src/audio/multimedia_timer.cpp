/*
 * Runs a periodic callback on a dedicated thread and schedules it by the injected clock, not by
 * counting wake-ups. start_timer records the start and period under the mutex and then launches
 * thread_body. stop_timer and wait_caught_up share that mutex and the wake condition variable with
 * the thread. The thread publishes its call count in callbacks_ and notifies waiters each time it
 * has caught up with the clock.
 */
#include "audio/multimedia_timer.h"

#include <algorithm>
#include <chrono>
#include <system_error>

#include "platform/thread_name.h"

namespace lv::audio {

namespace {
// The longest sleep through idle periods: the thread still looks at the clock each second.
constexpr uint64_t kMaxIdlePeriods = 1000;
}  // namespace

bool MultimediaTimer::start_timer(unsigned period_ms, std::function<void()> callback) {
    // Stopping first joins any earlier thread before thread_ is assigned again; move-assigning
    // into a joinable std::thread would terminate the program.
    stop_timer();
    if (period_ms == 0) return false;
    const uint64_t start = clock_.now_us();
    {
        std::lock_guard guard(mutex_);
        stop_ = false;
        start_us_ = start;
        period_us_ = uint64_t{period_ms} * 1000;
    }
    callbacks_.store(0);
    sleeps_.store(0);
    running_.store(true);
    try {
        thread_ = std::thread(&MultimediaTimer::thread_body, this, start,
                              uint64_t{period_ms} * 1000, std::move(callback));
    } catch (const std::system_error&) {
        running_.store(false);
        return false;
    }
    return true;
}

bool MultimediaTimer::on_timer_thread() const {
    return timer_thread_id_.load() == std::this_thread::get_id();
}

void MultimediaTimer::stop_timer() {
    {
        std::lock_guard guard(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    running_.store(false);
    if (on_timer_thread()) return;  // joined by the next start or stop from outside
    if (thread_.joinable()) thread_.join();
}

bool MultimediaTimer::wait_caught_up(std::chrono::milliseconds timeout) {
    std::unique_lock guard(mutex_);
    if (stop_ || !running_.load() || period_us_ == 0) return true;
    const uint64_t now = clock_.now_us();
    // With a period of 10000 us and the clock 35000 us past the start, 3 callbacks are due.
    const uint64_t due = now > start_us_ ? (now - start_us_) / period_us_ : 0;
    wake_.notify_all();  // let the thread look at the clock now
    // Returns false if the timeout passes before the count reaches due and no stop was asked for.
    return wake_.wait_for(guard, timeout, [&] { return stop_ || callbacks_.load() >= due; });
}

void MultimediaTimer::thread_body(uint64_t start, uint64_t period_us,
                                  std::function<void()> callback) {
    timer_thread_id_.store(std::this_thread::get_id());
    platform::name_this_thread("lv-timer");
    uint64_t count = 0;
    uint64_t idle_left = 0;  // calls still known to find nothing to do
    std::unique_lock guard(mutex_);
    while (!stop_) {
        const uint64_t due = start + (count + 1) * period_us;
        const uint64_t now = clock_.now_us();
        if (now >= due) {
            guard.unlock();
            // With a period of 10000 us, count 0 and the clock 35000 us past the start, late is 3.
            // An ordinary pass makes one call, but an idle_left of 5 would make up all three in a
            // single skip_idle_periods step.
            const uint64_t late = (now - start) / period_us - count;  // calls due now, >= 1
            uint64_t made = 1;
            if (idle_left > 0) {
                made = std::min(idle_left, late);
                skip_idle_periods(made);
                idle_left -= made;
            } else if (callback) {
                callback();
            } else {
                timer_tick();
            }
            count += made;
            callbacks_.store(count);
            guard.lock();
            continue;
        }
        wake_.notify_all();  // caught up
        const uint64_t idle =
            callback || !clock_.real_time() ? 0 : std::min(idle_periods(), kMaxIdlePeriods);
        idle_left = idle;
        ++sleeps_;
        wake_.wait_for(guard, std::chrono::microseconds(due - now + idle * period_us));
    }
    wake_.notify_all();
    timer_thread_id_.store(std::thread::id{});
}

}  // namespace lv::audio
