// The wall clock's wait, on its own so that a build may wait otherwise (platform/web/).
#include <chrono>
#include <thread>

#include "platform/system_clock.h"

namespace lv::platform {

void SystemClock::sleep_us(uint64_t us) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace lv::platform
