// Presenting the screen surface, redrawing the window and switching the display.
#include "game/engine.h"

namespace lv {

void Engine::present_screen() {
    display.present_screen(screen);
}

void Engine::redraw() {
    // With the message window hidden, the window shows the composed frame alone.
    if (window_hidden) {
        compositor.present_frame(display);
        return;
    }
    present_screen();
}

void Engine::toggle_display() {
    display.toggle_display();
    settings.windowed = display.windowed() ? 1 : 0;
    menu.check(game::cmd::FullScreen, !display.windowed());
    redraw();
}

}  // namespace lv
