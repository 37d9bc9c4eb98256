#include "audio/event_set.h"

namespace lv::audio {

void EventSet::signal(int index) {
    if (index < 0 || index >= count_) return;
    {
        std::lock_guard lock(mutex_);
        pending_ |= 1u << index;
    }
    changed_.notify_all();
}

int EventSet::wait_any() {
    std::unique_lock lock(mutex_);
    waiting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return pending_ != 0 || closed_; });
    waiting_ = false;
    if (pending_ == 0) return -1;
    int index = 0;
    while (!(pending_ & (1u << index))) ++index;
    pending_ &= ~(1u << index);
    return index;
}

void EventSet::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

bool EventSet::wait_idle(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return closed_ || (pending_ == 0 && waiting_); });
}

}  // namespace lv::audio
