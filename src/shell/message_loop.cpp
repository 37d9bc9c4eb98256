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

int run_message_loop(Engine& engine, uint64_t max_ticks, uint64_t* first_tick_end_us,
                     uint64_t settle_ticks, const std::function<void()>& settled,
                     const std::function<void()>& finished) {
    uint64_t quiet_ticks = 0;  // ticks since the last event
    try {
        while (!engine.quit_requested()) {
            platform::InputEvent ev;
            if (engine.platform.poll_event(ev)) {
                quiet_ticks = 0;
                engine.on_event(ev);
                continue;
            }
            if (!engine.platform.active()) {
                engine.platform.sleep_us(16000);
                continue;
            }
            engine.tick();
            engine.feed_debug_window();
            if (++quiet_ticks == kRestTicks) platform::release_free_heap();
            if (first_tick_end_us && *first_tick_end_us == 0)
                *first_tick_end_us = engine.platform.now_us();
            if (settled && engine.ticks == settle_ticks) settled();
            if (max_ticks && engine.ticks >= max_ticks) {
                if (finished) finished();
                engine.destroy_window();
            }
        }
    } catch (const std::exception& e) {
        engine.message_box(unexpected_error_text(e.what()));
        engine.destroy_window();
    }
    return 0;
}

}  // namespace lv
