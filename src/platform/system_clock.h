#pragma once
// The wall clock: the real back-end's time, and the one the tests and benchmarks use when
// they need time to pass by itself.
#include <cstdint>

#include "platform/platform.h"

namespace lv::platform {

class SystemClock final : public Clock {
  public:
    // Monotonic (steady) time in microseconds since an unspecified start.
    uint64_t now_us() override;
    void sleep_us(uint64_t us) override;
    bool real_time() const override { return true; }
};

}  // namespace lv::platform
