/*
 * Starts and joins one worker thread under a lock that also guards the flag barring a second
 * start.
 */
#include "audio/worker_thread.h"

#include <system_error>

#include "platform/thread_name.h"

namespace lv::audio {

WorkerThread::~WorkerThread() {
    join();
}

bool WorkerThread::start() {
    std::thread old;
    {
        std::lock_guard guard(mutex_);
        if (handle_held_) return false;
        old = std::move(thread_);
    }
    // Joined outside the lock, because the finished worker's last act, release_handle, takes that
    // lock.
    if (old.joinable()) old.join();
    // thread_ and handle_held_ are set under one lock, so the new worker's release_handle cannot
    // run before handle_held_ becomes true.
    std::lock_guard guard(mutex_);
    try {
        thread_ = std::thread([this] {
            platform::name_this_thread("lv-stream");
            run();
        });
    } catch (const std::system_error&) {
        return false;
    }
    handle_held_ = true;
    return true;
}

bool WorkerThread::has_thread() const {
    std::lock_guard guard(mutex_);
    return handle_held_;
}

void WorkerThread::release_handle() {
    std::lock_guard guard(mutex_);
    handle_held_ = false;
}

void WorkerThread::join() {
    std::thread t;
    {
        std::lock_guard guard(mutex_);
        t = std::move(thread_);
    }
    // A worker ending its own object cannot join itself, so it is detached.
    if (t.joinable() && t.get_id() != std::this_thread::get_id())
        t.join();
    else if (t.joinable())
        t.detach();
}

}  // namespace lv::audio
