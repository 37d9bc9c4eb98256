// The wall clock's wait in the browser: it hands control back to the page (asyncify) and
// resumes from the browser's frame callback, so the page keeps drawing, playing sound and
// taking input while the game waits, and the game's frames land on the display's.
//
// The wait ends at the first frame callback at or after its deadline, never before: the
// frame timer then keeps its cadence (an overshoot of less than a period is not carried
// into the next frame), so ticks come at the game's rate on average whatever the
// display's rate. The browser's timers would add their own rounding and clamping instead.
#include <emscripten.h>

#include "platform/system_clock.h"

namespace lv::platform {

namespace {

// Resolves at the next frame callback; a hidden page gets none, so a timer stands in
// after a second (the game then runs slowly in the background rather than not at all).
// clang-format off
EM_ASYNC_JS(void, wait_for_frame, (), {
    await new Promise((resolve) => {
        const timer = setTimeout(resolve, 1000);
        requestAnimationFrame(() => { clearTimeout(timer); resolve(); });
    });
});
// clang-format on

}  // namespace

void SystemClock::sleep_us(uint64_t us) {
    if (us == 0) {
        emscripten_sleep(0);  // a yield: the page's events run
        return;
    }
    const uint64_t deadline = now_us() + us;
    while (now_us() < deadline) wait_for_frame();
}

}  // namespace lv::platform
