/*
 * Keeps the signalled events as bits of one mask under a mutex. Each change notifies one condition
 * variable that both the waiting thread and wait_idle watch.
 */
#include "audio/event_set.h"

namespace lv::audio {

void EventSet::signal(int index) {
    if (index < 0 || index >= count_) return;
    {
        std::lock_guard lock(mutex_);
        // Signals are bits, so signalling an event already pending changes nothing; indices
        // outside count are ignored.
        pending_ |= 1u << index;
    }
    changed_.notify_all();
}

namespace {

// Clears and returns the lowest set bit: pending 0b0110 gives 1 and leaves 0b0100.
int take_lowest(uint32_t& pending) {
    if (pending == 0) return -1;
    int index = 0;
    while (!(pending & (1u << index))) ++index;
    pending &= ~(1u << index);
    return index;
}

}  // namespace

int EventSet::wait_any() {
    std::unique_lock lock(mutex_);
    // Marking itself blocked and notifying lets wait_idle see the waiter idle.
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return pending_ != 0 || closed_; });
    waiting_ = false;
    // After close with nothing pending, this returns -1.
    return take_lowest(pending_);
}

int EventSet::take_any() {
    std::lock_guard lock(mutex_);
    return take_lowest(pending_);
}

void EventSet::set_waiter(std::function<void()> waiter) {
    std::lock_guard lock(mutex_);
    waiter_ = std::move(waiter);
}

void EventSet::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool EventSet::wait_idle(std::chrono::milliseconds timeout) {
    std::function<void()> waiter;
    {
        std::lock_guard lock(mutex_);
        waiter = waiter_;  // a copy: the waiter may replace itself
    }
    if (waiter) {
        waiter();
        return true;
    }
    std::unique_lock lock(mutex_);
    // Idle means nothing pending while the waiter is blocked; close also ends the wait.
    return changed_.wait_for(lock, timeout, [&] { return closed_ || (pending_ == 0 && waiting_); });
}

}  // namespace lv::audio
