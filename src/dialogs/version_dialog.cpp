/*
 * Builds the version dialog's controls once, in the constructor, and then reacts to presses: OK or
 * Cancel becomes the result, and the link button runs open_link. open_link goes through the hooks
 * in order. It leaves full screen, tries the browser and, when that fails, copies the address and
 * tells the player. Each hook is optional, and an empty one is skipped.
 */
#include "dialogs/version_dialog.h"

#include <utility>

namespace lv::dialogs {

using platform::ControlKind;
using platform::make_control;
using platform::Notification;

namespace {
// Static texts without a number of their own.
constexpr int kStatic = -1;
}  // namespace

VersionDialog::VersionDialog(std::string home_page, VersionHooks hooks)
    : home_page_(std::move(home_page)), hooks_(std::move(hooks)) {
    view_.title = "バージョン情報";
    const auto centred = [this](std::string text) {
        auto label = make_control(kStatic, ControlKind::Label, std::move(text));
        label.centred = true;
        view_.controls.push_back(std::move(label));
    };
    centred(kProductLine);
    centred("Linux 版ランタイム");
    view_.controls.push_back(make_control(kStatic, ControlKind::Label, "ホームページ"));
    view_.controls.push_back(make_control(kStatic, ControlKind::Label, home_page_));
    view_.controls.push_back(make_control(kIdLink, ControlKind::Button, "りんく～"));
    auto ok = make_control(platform::kIdOk, ControlKind::Button, "OK");
    ok.same_line = true;
    view_.controls.push_back(std::move(ok));
}

void VersionDialog::open_link() {
    // The browser would open behind a full-screen game.
    if (hooks_.fullscreen && hooks_.fullscreen() && hooks_.leave_fullscreen)
        hooks_.leave_fullscreen();
    // With no open_url hook nothing more happens, and a browser that starts ends it too; only a
    // failed start reaches the fallback.
    if (!hooks_.open_url || hooks_.open_url(home_page_)) return;
    // Without a browser the player is told so, and gets the address to take elsewhere.
    const bool copied = hooks_.copy && hooks_.copy(home_page_);
    if (hooks_.tell)
        hooks_.tell(std::string(kNoBrowser) + "\n" + (copied ? kAddressCopied : kAddressToCopy) +
                    "\n\n" + home_page_);
}

void VersionDialog::notify(int control, Notification what, int value, const std::string& text) {
    // Once a result is set, every later notification is ignored, and only presses count.
    if (result_ || what != Notification::Pressed) return;
    switch (control) {
        case platform::kIdOk:
        case platform::kIdCancel:
            result_ = control;
            break;
        case kIdLink:
            open_link();
            break;
        default:
            break;
    }
}

}  // namespace lv::dialogs
