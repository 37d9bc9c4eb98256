#include "game/engine.h"

namespace lv {

Engine::Engine(platform::Platform& platform, const EngineOptions& options)
    : EngineBase(platform, options), frame_timer(platform, options.headless ? 0 : 300) {}

Engine::~Engine() = default;

void Engine::set_debug_status(const std::string& text) {
    if (!debug.debug_window) return;
    debug_status.assign(text, 0, std::min<size_t>(text.size(), 255));
}

void Engine::request_quit() {
    quit_requested_ = true;
}

}  // namespace lv
