/*
 * Reads the steady clock, which never steps back when the system time is set.
 */
#include "platform/system_clock.h"

#include <chrono>

namespace lv::platform {

uint64_t SystemClock::now_us() {
    using namespace std::chrono;
    // duration_cast drops any sub-microsecond remainder instead of rounding it.
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace lv::platform
