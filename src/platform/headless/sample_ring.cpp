/*
 * Keeps the newest capacity_ samples in a vector that fills in order and then wraps, with each
 * write landing at oldest_. take() unrolls the vector into time order and leaves the ring empty.
 */
#include "platform/headless/sample_ring.h"

#include <algorithm>

namespace lv::platform {

void SampleRing::push(std::span<const int16_t> samples) {
    if (capacity_ == 0) return;
    // A block as long as the ring keeps only its own last capacity_ samples, already in order.
    if (samples.size() >= capacity_) {
        data_.assign(samples.end() - static_cast<std::ptrdiff_t>(capacity_), samples.end());
        oldest_ = 0;
        return;
    }
    // The free part fills first. For example, with capacity 8 and 6 held, pushing 5 appends 2,
    // then 3 overwrite slots 0-2 and oldest_ becomes 3.
    const std::size_t grow = std::min(samples.size(), capacity_ - data_.size());
    if (grow > 0) {
        // Never more room than the capacity: the vector's own doubling would overshoot it.
        if (data_.size() + grow > data_.capacity())
            data_.reserve(std::min(capacity_, std::max(data_.size() + grow, data_.capacity() * 2)));
        data_.insert(data_.end(), samples.begin(),
                     samples.begin() + static_cast<std::ptrdiff_t>(grow));
        samples = samples.subspan(grow);
    }
    while (!samples.empty()) {
        const std::size_t n = std::min(samples.size(), capacity_ - oldest_);
        std::copy_n(samples.begin(), n, data_.begin() + static_cast<std::ptrdiff_t>(oldest_));
        oldest_ = (oldest_ + n) % capacity_;
        samples = samples.subspan(n);
    }
}

std::vector<int16_t> SampleRing::take() {
    std::vector<int16_t> out;
    // The samples are already in order, so the vector is handed over without copying.
    if (oldest_ == 0) {
        out.swap(data_);
    } else {
        out.reserve(data_.size());
        out.insert(out.end(), data_.begin() + static_cast<std::ptrdiff_t>(oldest_), data_.end());
        out.insert(out.end(), data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(oldest_));
        // Swapping with an empty vector frees the storage.
        std::vector<int16_t>().swap(data_);
    }
    oldest_ = 0;
    return out;
}

}  // namespace lv::platform
