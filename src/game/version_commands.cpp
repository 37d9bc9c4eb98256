// The version command of the help menu: the dialog with hooks into the display and the browser.
#include "dialogs/version_dialog.h"
#include "game/engine.h"

#ifndef LV_HOME_PAGE
#error "LV_HOME_PAGE (the home page's address) is set by the build"
#endif

namespace lv {

void Engine::show_version_dialog() {
    dialogs::VersionHooks hooks;
    hooks.fullscreen = [this] { return !display.windowed(); };
    // The browser would open behind the full-screen picture: the game steps aside (its
    // window put away) and stays a full-screen game, its stored window mode untouched.
    hooks.leave_fullscreen = [this] { platform.minimize_window(); };
    hooks.open_url = [this](const std::string& address) { return platform.open_url(address); };
    hooks.copy = [this](const std::string& text) { return platform.set_clipboard_text(text); };
    hooks.tell = [this](const std::string& text) {
        message_box(text, platform::MessageBoxKind::Ok);
    };
    dialogs::VersionDialog dialog(LV_HOME_PAGE, std::move(hooks));
    run_dialog(dialog);
}

}  // namespace lv
