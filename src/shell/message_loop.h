#pragma once
// The main loop: events first; when none waits, one engine tick while the window is
// active, else a 16 ms sleep. A standard exception ends the program in order. When the
// player has left the program alone for a while, the heap's free pages go back to the
// system.
#include <cstdint>
#include <string>

namespace lv {
class Engine;

// Told of every tick the loop runs, after the engine's tick and the debug window's feed:
// the window's measurement is one.
class TickObserver {
  public:
    virtual ~TickObserver() = default;
    // False: the run ends here, as when the window is destroyed.
    virtual bool after_tick(Engine& engine) = 0;
};

// Returns the exit code.
int run_message_loop(Engine& engine, TickObserver* observer = nullptr);

// What the top-level handler shows for an exception that escaped a tick (UTF-8).
std::string unexpected_error_text(const char* what);
}  // namespace lv
