#pragma once
// A periodic timer on its own thread that calls timer_tick (or a given callback) once
// per period of clock time. Time comes from the injected Clock: the k-th callback runs
// once k periods have passed since the start, so callbacks that come late are caught up
// and the count of callbacks always matches the time elapsed. The thread waits at most
// one period of real time between looks at a virtual clock; on a real one it sleeps
// through the periods its owner says are idle. A build without threads runs the callbacks
// in wait_caught_up instead (without_threads/multimedia_timer.cpp).
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace lv::audio {

class MultimediaTimer {
  public:
    explicit MultimediaTimer(platform::Clock& clock) : clock_(clock) {}
    virtual ~MultimediaTimer() { stop_timer(); }
    MultimediaTimer(const MultimediaTimer&) = delete;
    MultimediaTimer& operator=(const MultimediaTimer&) = delete;

    // Stops any running timer, then starts one; without a callback it calls timer_tick.
    bool start_timer(unsigned period_ms, std::function<void()> callback = {});
    // No callback runs after this returns (from another thread than the timer's). On the
    // timer's own thread it asks the thread to end after the current callback.
    void stop_timer();
    bool timer_running() const { return running_.load(); }
    // Times the thread went to sleep since the timer started (to see it idles).
    uint64_t sleeps() const { return sleeps_.load(); }
    // Callbacks made since the timer started.
    uint64_t callback_count() const { return callbacks_.load(); }
    // Waits (at most `timeout` of real time) until every callback due by the clock's
    // present time has run. For a virtual clock, whose time jumps ahead of the thread.
    bool wait_caught_up(std::chrono::milliseconds timeout);

    virtual void timer_tick() = 0;
    // How many of the next timer_tick calls will find nothing to do. The thread sleeps
    // through them and makes them up at once when the next useful one is due, so the
    // count of calls still follows the clock without a wake-up every period.
    virtual uint64_t idle_periods() const { return 0; }
    // Makes up `n` calls that idle_periods promised would find nothing to do, in one step
    // rather than one wake-up's worth of work per period after a long sleep.
    virtual void skip_idle_periods(uint64_t n) {
        for (uint64_t i = 0; i < n; ++i) timer_tick();
    }

  protected:
    bool on_timer_thread() const;
    platform::Clock& clock() { return clock_; }

  private:
    void thread_body(uint64_t start, uint64_t period_us, std::function<void()> callback);

    platform::Clock& clock_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;      // under mutex_
    uint64_t start_us_ = 0;  // under mutex_
    uint64_t period_us_ = 0;
    std::function<void()> callback_;  // a build without threads: run by wait_caught_up
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> callbacks_{0};
    std::atomic<uint64_t> sleeps_{0};
    std::atomic<std::thread::id> timer_thread_id_{};
};

}  // namespace lv::audio
