// Presenting the screen surface and the dialogs the menu opens.
#include "shell/engine.h"

namespace lv {

// Hands the whole surface to the platform with a rectangle covering all of it.
void Engine::present_screen() {
    platform.present(screen.pixels(), screen.width(), screen.height(),
                     {0, 0, screen.width(), screen.height()});
}

void Engine::redraw() {
    present_screen();
}

void Engine::toggle_display() {
    const bool to_full = !platform.fullscreen();
    // If switching fails, the settings, menu check and menu visibility are all left unchanged.
    if (!platform.set_fullscreen(to_full)) return;
    // Full screen is stored as windowed 0 and a window as 1. The menu bar is shown only in a
    // window.
    settings.windowed = to_full ? 0 : 1;
    menu.check(shell::cmd::FullScreen, to_full);
    menu_shown_fullscreen = false;
    platform.set_menu_visible(!to_full);
    redraw();
}

// Each dialog only reports itself; not_available prints once per name.
void Engine::show_save_dialog() {
    not_available("save dialog");
}
void Engine::show_load_dialog() {
    not_available("load dialog");
}
void Engine::show_settings_dialog() {
    not_available("settings dialog");
}
void Engine::show_version_dialog() {
    not_available("version dialog");
}

}  // namespace lv
