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
    // The desktop's display mode never changes here, so stepping back to a window is all
    // it takes for the browser to be seen.
    hooks.leave_fullscreen = [this] { toggle_display(); };
    hooks.open_url = [this](const std::string& address) { return platform.open_url(address); };
    dialogs::VersionDialog dialog(LV_HOME_PAGE, std::move(hooks));
    run_dialog(dialog);
}

}  // namespace lv
