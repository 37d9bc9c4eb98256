#pragma once
// Device flushes made by the kernel while the program goes on (io_uring): a flush is
// submitted with a token and its result collected on a later call. No thread of ours
// waits for it.
#include <cstdint>
#include <memory>
#include <vector>

namespace lv::platform {

class SyncRing {
  public:
    struct Completion {
        uint64_t token = 0;
        int error = 0;  // 0, or the errno of the failed flush
    };

    SyncRing();
    ~SyncRing();
    SyncRing(const SyncRing&) = delete;
    SyncRing& operator=(const SyncRing&) = delete;

    // False where the kernel or the platform offers no such flushes (then submit fails
    // and the caller flushes itself).
    bool available() const;

    // Submits a flush of the data and size of the open file or folder `fd`, which must
    // stay open until its completion is collected. False when it could not be submitted.
    bool submit(int fd, uint64_t token);

    // The flushes completed since the last call; with `wait`, blocks until at least one
    // has when any is in flight.
    std::vector<Completion> collect(bool wait);

    // How many were submitted and not yet collected.
    size_t in_flight() const { return in_flight_; }

  private:
    struct Ring;
    std::unique_ptr<Ring> ring_;
    size_t in_flight_ = 0;
};

}  // namespace lv::platform
