#include "audio/multimedia_timer.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace lv::audio {

bool MultimediaTimer::start_timer(unsigned period_ms, std::function<void()> callback) {
    stop_timer();
    if (period_ms == 0) return false;
    {
        std::lock_guard guard(mutex_);
        stop_ = false;
    }
    callbacks_.store(0);
    running_.store(true);
    try {
        thread_ = std::thread(&MultimediaTimer::thread_body, this, clock_.now_us(),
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

void MultimediaTimer::thread_body(uint64_t start, uint64_t period_us,
                                  std::function<void()> callback) {
    timer_thread_id_.store(std::this_thread::get_id());
    uint64_t count = 0;
    std::unique_lock guard(mutex_);
    while (!stop_) {
        const uint64_t due = start + (count + 1) * period_us;
        const uint64_t now = clock_.now_us();
        if (now >= due) {
            guard.unlock();
            if (callback)
                callback();
            else
                timer_tick();
            ++count;
            callbacks_.store(count);
            guard.lock();
            continue;
        }
        wake_.wait_for(guard, std::chrono::microseconds(std::min(due - now, period_us)));
    }
    timer_thread_id_.store(std::thread::id{});
}

}  // namespace lv::audio
