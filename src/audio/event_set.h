#pragma once
// A small group of auto-reset events that one thread waits on (any one of them), and
// that sound buffers signal when their play position passes a notification point.
//
// It also tells whether its waiter is idle (blocked with nothing pending) so that a
// mixer driven by a virtual clock can let the waiter finish its work before mixing on.
//
// A build without threads has no thread to block: its waiter is a function that takes
// the pending events (take_any) when the mixer lets waiters catch up (wait_idle).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace lv::audio {

class EventSet {
  public:
    explicit EventSet(int count) : count_(count) {}

    int count() const { return count_; }
    // Signals event `index` (it stays signalled until a wait takes it).
    void signal(int index);
    // Blocks until some event is signalled; returns the lowest signalled index and
    // resets that event only. Returns -1 once the set is closed.
    int wait_any();
    // The lowest signalled index, reset; -1 when none is. Never blocks.
    int take_any();
    // Replaces the blocked thread: wait_idle runs `waiter` instead of waiting for one.
    void set_waiter(std::function<void()> waiter);
    // The waiter is gone for good: wakes everything that waits on or for it.
    void close();
    // Waits until nothing is pending and the waiter blocks again (or the set is closed),
    // at most `timeout`. Returns whether that state was reached.
    bool wait_idle(std::chrono::milliseconds timeout);

  private:
    const int count_;
    std::mutex mutex_;
    std::condition_variable changed_;
    uint32_t pending_ = 0;
    bool waiting_ = false;
    bool closed_ = false;
    std::function<void()> waiter_;
};

}  // namespace lv::audio
