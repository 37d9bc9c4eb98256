#include "platform/sync_ring.h"

#include <liburing.h>

#include <cerrno>

namespace lv::platform {

namespace {
// Enough for every file a tick can replace; a full queue is submitted and refilled.
constexpr unsigned kEntries = 64;
}  // namespace

struct SyncRing::Ring {
    io_uring uring{};
};

SyncRing::SyncRing() {
    auto ring = std::make_unique<Ring>();
    // A kernel without io_uring, or one that forbids it to this process: no ring.
    if (io_uring_queue_init(kEntries, &ring->uring, 0) == 0) ring_ = std::move(ring);
}

SyncRing::~SyncRing() {
    if (!ring_) return;
    // The files of flushes in flight must not be closed under the kernel.
    while (in_flight_ > 0) collect(true);
    io_uring_queue_exit(&ring_->uring);
}

bool SyncRing::available() const {
    return ring_ != nullptr;
}

bool SyncRing::submit(int fd, uint64_t token) {
    if (!ring_) return false;
    io_uring_sqe* sqe = io_uring_get_sqe(&ring_->uring);
    if (!sqe) {
        io_uring_submit(&ring_->uring);
        sqe = io_uring_get_sqe(&ring_->uring);
        if (!sqe) return false;
    }
    io_uring_prep_fsync(sqe, fd, 0);
    io_uring_sqe_set_data64(sqe, token);
    int submitted;
    do {
        submitted = io_uring_submit(&ring_->uring);
    } while (submitted == -EINTR);
    if (submitted < 1) return false;
    ++in_flight_;
    return true;
}

std::vector<SyncRing::Completion> SyncRing::collect(bool wait) {
    std::vector<Completion> done;
    if (!ring_ || in_flight_ == 0) return done;
    io_uring_cqe* cqe = nullptr;
    for (;;) {
        int got = wait && done.empty() ? io_uring_wait_cqe(&ring_->uring, &cqe)
                                       : io_uring_peek_cqe(&ring_->uring, &cqe);
        if (got == -EINTR) continue;
        if (got != 0 || !cqe) break;
        done.push_back({io_uring_cqe_get_data64(cqe), cqe->res < 0 ? -cqe->res : 0});
        io_uring_cqe_seen(&ring_->uring, cqe);
        if (--in_flight_ == 0) break;
    }
    return done;
}

}  // namespace lv::platform
