#include "platform/system_clock.h"

#include <chrono>
#include <thread>

namespace lv::platform {

uint64_t SystemClock::now_us() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

void SystemClock::sleep_us(uint64_t us) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

}  // namespace lv::platform
