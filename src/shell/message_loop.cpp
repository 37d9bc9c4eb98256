/*
 * Runs the program until the engine asks to quit, draining events before each tick and sleeping
 * while the window is inactive. A standard exception thrown anywhere in the loop is shown in a
 * message box, then the window is destroyed.
 */
#include "shell/message_loop.h"

#include <exception>

#include "game/engine.h"
#include "platform/memory_hints.h"

namespace lv {

namespace {
// Three seconds without an event: the player reads or has left the program alone.
constexpr uint64_t kRestTicks = 90;
}  // namespace

std::string unexpected_error_text(const char* what) {
    return std::string(what ? what : "") +
           "\n予想外のエラーが発生しました\nプログラムを終了させます";
}

int run_message_loop(Engine& engine, TickObserver* observer) {
    uint64_t quiet_ticks = 0;  // ticks since the last event
    try {
        while (!engine.quit_requested()) {
            platform::InputEvent ev;
            if (engine.platform.poll_event(ev)) {
                quiet_ticks = 0;
                engine.on_event(ev);
                // Loops back without ticking, so every queued event is handled before the next
                // tick.
                continue;
            }
            if (!engine.platform.active()) {
                engine.platform.sleep_us(16000);
                continue;
            }
            engine.tick();
            engine.feed_debug_window();
            // The test is ==, not >=, so the free heap is released once per quiet stretch, on the
            // 90th tick after the last event, until a new event resets the counter.
            if (++quiet_ticks == kRestTicks) platform::release_free_heap();
            // A false answer only destroys the window; the loop still ends through quit_requested.
            if (observer && !observer->after_tick(engine)) engine.destroy_window();
        }
    } catch (const std::exception& e) {
        engine.message_box(unexpected_error_text(e.what()));
        engine.destroy_window();
    }
    // The exit code is 0 even when an exception ended the loop.
    return 0;
}

}  // namespace lv
