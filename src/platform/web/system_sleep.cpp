// The wall clock's wait in the browser: it hands control back to the page (asyncify), so
// the page keeps drawing, playing sound and taking input while the game waits for its next
// frame.
#include <emscripten.h>

#include "platform/system_clock.h"

namespace lv::platform {

void SystemClock::sleep_us(uint64_t us) {
    emscripten_sleep(static_cast<unsigned>((us + 999) / 1000));
}

}  // namespace lv::platform
