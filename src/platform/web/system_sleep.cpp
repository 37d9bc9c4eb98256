// The wall clock's wait in the browser: it hands control back to the page (asyncify) and
// resumes from the browser's frame callback, so the page keeps drawing, playing sound and
// taking input while the game waits, and the game's frames land on the display's.
//
// The wait ends at the display frame nearest its deadline, up to half a frame early: the
// frame timer keeps its deadlines on a schedule, so ticks come at the game's rate on
// average on any display rate (two frames a tick at 60 Hz). Ending only at or after the
// deadline would make every tick whose frame callback ran a little early wait a whole
// frame more. The browser's timers would add their own rounding and clamping instead.
#include <emscripten.h>

#include "platform/system_clock.h"

namespace lv::platform {

namespace {

// Resolves at the frame callback nearest `deadline` (performance.now() milliseconds).
// Until less than a frame before it, a timer waits instead: the browser then makes no
// frames for the page while it only waits (one frame a tick instead of two at 60 Hz). The display's
// frame interval is learnt from the frame callbacks' times. A hidden page gets no frame callbacks,
// so a timer of a second stands in (the game then runs slowly in the background rather than not at
// all).
// clang-format off
EM_ASYNC_JS(void, wait_for_frame_near, (double deadline), {
    const frames = Module["lvFrames"] || (Module["lvFrames"] = { interval: 1000 / 60, last: 0 });
    await new Promise((resolve) => {
        let fallback = 0;
        const onFrame = (time) => {
            if (frames.last > 0) {
                const step = time - frames.last;
                if (step > 4 && step < 50) frames.interval += (step - frames.interval) / 8;
            }
            frames.last = time;
            if (performance.now() + frames.interval / 2 < deadline) {
                requestAnimationFrame(onFrame);
                return;
            }
            clearTimeout(fallback);
            resolve();
        };
        const early = deadline - performance.now() - 0.75 * frames.interval;
        fallback = setTimeout(resolve, Math.max(1000, early + 1000));
        if (early > 0) {
            setTimeout(() => requestAnimationFrame(onFrame), early);
            frames.last = 0;  // the frames in between are not seen
        } else {
            requestAnimationFrame(onFrame);
        }
    });
});

EM_JS(double, frame_interval_ms, (), {
    const frames = Module["lvFrames"];
    return frames ? frames.interval : 1000 / 60;
});
// clang-format on

}  // namespace

void SystemClock::sleep_us(uint64_t us) {
    const double half_frame_us = frame_interval_ms() * 500.0;
    if (static_cast<double>(us) < half_frame_us) {
        emscripten_sleep(0);  // a yield: the page's events run
        return;
    }
    const double deadline_ms = emscripten_get_now() + us / 1000.0;
    wait_for_frame_near(deadline_ms);
}

}  // namespace lv::platform
