/*
 * Runs the modeless tool window within the platform's loop. `claim` decides, event by event,
 * whether the pointer, wheel or keys belong to the window, and it keeps track of a held press and
 * of keyboard ownership. `draw` puts the view into the current ImGui frame. `run`, called between
 * ticks, hands the view's actions to the dialog, runs the page timer and closes the window once
 * the dialog has a result. Each claimed event, and each opening, asks for `kFramesPerInput` more
 * frames, because ImGui needs several frames to act on one input. `drop_focus_` outlives `close`
 * and is applied at the next `draw`.
 */
#include "platform/sdl/sdl_tool_window.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace lv::platform {

namespace {
// The page timer of the tool window.
constexpr uint64_t kTimerMs = 500;
// ImGui sees a press in one frame, its release in the next, and shows a page picked
// by the click in the one after.
constexpr int kFramesPerInput = 4;
}  // namespace

void SdlToolWindow::open(Dialog& dialog, uint64_t now_ms) {
    dialog_ = &dialog;
    view_ = std::make_unique<SdlDialogView>(dialog, imgui_, true);
    timer_ms_ = now_ms;
    captured_ = keyboard_ = false;
    // The first frames are drawn even before any input.
    frames_wanted_ = kFramesPerInput;
}

void SdlToolWindow::close() {
    // Focus still held in ImGui is dropped at the next `draw`, which handles it before checking
    // for a view.
    if (keyboard_) drop_focus_ = true;
    dialog_ = nullptr;
    view_.reset();
    captured_ = keyboard_ = false;
}

SdlToolWindow::Claim SdlToolWindow::claim(const SDL_Event& e) {
    Claim c;
    if (!view_) return c;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN: {
            // A click anywhere while a popup of the view is open goes to the window.
            const bool on_it = view_->contains(e.button.x, e.button.y) || view_->popup_open();
            if (on_it) {
                captured_ = true;
                c.gained_keyboard = !keyboard_;
                // The press waits for a frame only if the pointer moved over the window since the
                // last drawn frame.
                c.frame_first = moved_;
                keyboard_ = true;
            } else if (keyboard_) {
                keyboard_ = false;
                drop_focus_ = true;
            }
            c.mine = on_it;
            break;
        }
        case SDL_MOUSEBUTTONUP:
            // A release goes to the window only when its press did.
            c.mine = captured_;
            captured_ = false;
            break;
        case SDL_MOUSEMOTION:
            c.mine = captured_ || view_->contains(e.motion.x, e.motion.y);
            moved_ = moved_ || c.mine;
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            // A wheel event has no position of its own, so the pointer's current position decides.
            SDL_GetMouseState(&x, &y);
            c.mine = view_->contains(x, y);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            c.mine = keyboard_;
            break;
        default:
            break;
    }
    // Each claimed event restarts the count: it is not added to what was left.
    if (c.mine) frames_wanted_ = kFramesPerInput;
    return c;
}

void SdlToolWindow::require_glyphs(SdlImGuiLayer& imgui) const {
    if (view_) view_->require_glyphs(imgui);
}

void SdlToolWindow::draw(bool takes_input) {
    if (drop_focus_) {
        // Clears ImGui's active widget so that no field keeps taking keys.
        ImGui::ClearActiveID();
        ImGui::SetWindowFocus(nullptr);
        drop_focus_ = false;
    }
    if (!view_) return;
    // A modal dialog took over: what was held on the tool window is let go.
    if (!takes_input) captured_ = keyboard_ = false;
    view_->draw(takes_input);
}

bool SdlToolWindow::run(uint64_t now_ms) {
    if (!dialog_) return false;
    bool redraw = false;
    for (const DialogAction& a : view_->take_actions()) {
        dialog_->notify(a.control, a.what, a.value, a.text);
        redraw = true;
        // A notification may close the window or give the dialog a result; the remaining actions
        // are then dropped.
        if (!dialog_ || dialog_->result()) break;
    }
    // The window was closed during the actions.
    if (!dialog_) return true;
    if (dialog_->result()) {
        close();
        return true;
    }
    // For example, opened at 1000 ms, the dialog's `frame` first runs at the first call at or
    // after 1500 ms.
    if (now_ms - timer_ms_ >= kTimerMs) {
        timer_ms_ = now_ms;
        dialog_->frame();
        redraw = true;
    }
    // After a claimed click, the next four calls each ask for a redraw.
    if (frames_wanted_ > 0) {
        --frames_wanted_;
        redraw = true;
    }
    return redraw;
}

}  // namespace lv::platform
