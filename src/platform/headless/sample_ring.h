#pragma once
// The last `capacity` audio samples of a run, oldest dropped first. Writing costs what is
// written, however full the ring is; memory grows with use up to the capacity.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lv::platform {

class SampleRing {
  public:
    explicit SampleRing(std::size_t capacity) : capacity_(capacity) {}

    void push(std::span<const int16_t> samples);
    // Everything held, oldest first; the ring is empty afterwards and gives its memory back.
    std::vector<int16_t> take();
    void clear() { take(); }
    std::size_t size() const { return data_.size(); }
    std::size_t capacity() const { return capacity_; }

  private:
    std::size_t capacity_;
    // Filled in order until it holds `capacity_` samples; from then on `oldest_` is both
    // where the oldest sample is and where the next one is written.
    std::vector<int16_t> data_;
    std::size_t oldest_ = 0;
};

}  // namespace lv::platform
