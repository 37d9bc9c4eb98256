#pragma once
// A thread that runs an object's `run` while a channel plays. The object's lock guards
// what the starter and the worker share. The worker gives up its handle as its last act
// (release_handle), which makes the object startable again.
#include <mutex>
#include <thread>

namespace lv::audio {

class WorkerThread {
  public:
    WorkerThread() = default;
    virtual ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // False while a thread handle is held (a worker is alive) or no thread can be made.
    bool start();
    bool has_thread() const;

  protected:
    virtual void run() = 0;
    std::mutex& lock() const { return mutex_; }
    // Called by the worker at the end of its body.
    void release_handle();
    // Waits for a finished worker to be gone; derived destructors call it before their
    // members die.
    void join();

  private:
    mutable std::mutex mutex_;
    std::thread thread_;
    bool handle_held_ = false;
};

}  // namespace lv::audio
