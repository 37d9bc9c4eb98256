#pragma once
// Modal dialogs and message boxes in the game window: a nested loop that feeds SDL's
// events to Dear ImGui, redraws the window (the last picture, dimmed, with the open
// dialogs and boxes over it) about 60 times a second with no engine tick, and hands the
// player's actions to the dialog's model after each frame. A box asked from inside a
// dialog runs a loop of its own over the dialog.
#include <SDL.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_event_queue.h"
#include "platform/sdl/sdl_imgui_layer.h"
#include "platform/sdl/sdl_modal_layer.h"

namespace lv::platform {

class SdlModalLoop {
  public:
    // `redraw` draws the whole window (and calls draw_layers inside its ImGui frame);
    // `window_event` takes the window's own events (size, exposure) while a loop runs.
    SdlModalLoop(SdlImGuiLayer& imgui, SdlEventQueue& events, std::function<void()> redraw,
                 std::function<void(const SDL_Event&)> window_event);

    // Whether a dialog or box is open.
    bool active() const { return !stack_.empty(); }

    // Runs `dialog` until its model has a result. The window's close box cancels it and
    // a termination signal too; either reaches the game after the dialog has ended.
    int run_dialog(Dialog& dialog);
    // Shows a box until the player answers it. The window's close box does nothing
    // meanwhile (the owner of a modal box takes no input); a termination signal answers
    // the safe way and reaches the game after.
    MessageBoxResult message_box(const std::string& text, const std::string& caption,
                                 MessageBoxKind kind);

    // The characters the open layers show go into the font.
    void require_glyphs();
    // Draws the open layers into the current ImGui frame over the dimmed picture.
    void draw_layers();

    // The next SDL event: one a modal frame left for later first.
    bool next_event(SDL_Event& e);
    // Called as events are looked for, in the game's loop and in dialogs alike.
    void set_background_check(std::function<void()> check) { background_check_ = std::move(check); }

  private:
    class Scope;
    enum class Ending { None, Close, Terminate };
    // Feeds one frame's events to ImGui. A key or button released in the frame it went
    // down is kept for the next one, and so is a press after the pointer moved: ImGui
    // looks at the state once a frame and would miss the press.
    Ending pump();
    void frame();
    void wait();
    // Whether the loop must draw again: something came in (an event, a key or button still
    // held, ImGui asking for a frame after the last). An idle dialog or box draws nothing.
    bool input_wants_frame() const;
    void push(SdlModalLayer* layer);
    void pop();

    SdlImGuiLayer& imgui_;
    SdlEventQueue& events_;
    std::function<void()> redraw_;
    std::function<void(const SDL_Event&)> window_event_;
    std::vector<SdlModalLayer*> stack_;
    std::deque<SDL_Event> carry_;
    bool input_frame_ = false;  // the loop's own redraw: the top layer takes input
    bool events_seen_ = false;  // the last pump handed an event on
    bool close_pending_ = false, terminate_pending_ = false;
    std::function<void()> background_check_;
};

}  // namespace lv::platform
