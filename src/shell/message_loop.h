#pragma once
// The main loop: events first; when none waits, one engine tick while the window is
// active, else a 16 ms sleep. A standard exception ends the program in order. When the
// player has left the program alone for a while, the heap's free pages go back to the
// system.
#include <cstdint>
#include <functional>
#include <string>

namespace lv {
class Engine;

// Returns the exit code. With `max_ticks` > 0 the window is destroyed after that many
// ticks (used to measure the real back-end); `first_tick_end_us`, when given, receives
// the platform clock's time at the end of the first tick (the first frame of a mode);
// `settled`, when given, is called once at the end of tick `settle_ticks`, and `finished`
// at the end of tick `max_ticks`, before the window goes.
int run_message_loop(Engine& engine, uint64_t max_ticks = 0, uint64_t* first_tick_end_us = nullptr,
                     uint64_t settle_ticks = 0, const std::function<void()>& settled = {},
                     const std::function<void()>& finished = {});

// What the top-level handler shows for an exception that escaped a tick (UTF-8).
std::string unexpected_error_text(const char* what);
}  // namespace lv
