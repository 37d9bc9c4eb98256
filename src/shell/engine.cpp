/*
 * Builds the Engine with its frame timer. Debug status text is kept only when the debug window is
 * enabled and is cut to 255 bytes. Quit is a flag set for later.
 */
#include "shell/engine.h"

namespace lv {

Engine::Engine(platform::Platform& platform, uint64_t spin_margin_us)
    : EngineBase(platform), frame_timer(platform, spin_margin_us) {}

Engine::~Engine() = default;

void Engine::set_debug_status(const std::string& text) {
    if (!debug.debug_window) return;
    debug_status.assign(text, 0, std::min<size_t>(text.size(), 255));
}

void Engine::request_quit() {
    quit_requested_ = true;
}

}  // namespace lv
