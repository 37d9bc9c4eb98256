#include "game/engine.h"

#include "game/rollback.h"

namespace lv {

Engine::Engine(platform::Platform& platform, const EngineOptions& options)
    : EngineBase(platform, options), frame_timer(platform) {}

Engine::~Engine() {
    // The platform outlives the engine: it must not keep the debug window's model.
    close_debug_window();
}

void Engine::set_debug_status(const std::string& text) {
    if (!debug.debug_window) return;
    debug_status.assign(text, 0, std::min<size_t>(text.size(), 255));
}

int Engine::run_dialog(platform::Dialog& dialog) {
    wake_cursor();
    // The menu shows what the dialog takes away while it runs, and gives back after.
    struct Running {
        Engine& e;
        int& open;
        ~Running() {
            --open;
            game::update_rollback_menu(e);
        }
    } running{*this, ++dialogs_open_};
    game::update_rollback_menu(*this);
    const int result = platform.run_dialog(dialog);
    // What the dialog covered is drawn again; its clicks do not reach the game.
    present_screen();
    reset_key_edges();
    return result;
}

void Engine::request_quit() {
    quit_requested_ = true;
}

}  // namespace lv
