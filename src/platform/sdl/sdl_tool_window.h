#pragma once
// The modeless tool window (the debug window) drawn with Dear ImGui over the picture.
// The game keeps ticking: the window is drawn in every redraw, takes the pointer where it
// stands and the keyboard while it has it, and hands what the player did to its model
// only between ticks.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/dialog.h"
#include "platform/sdl/sdl_dialog_view.h"
#include "platform/sdl/sdl_imgui_layer.h"

namespace lv::platform {

class SdlToolWindow {
  public:
    explicit SdlToolWindow(const SdlImGuiLayer& imgui) : imgui_(imgui) {}

    void open(Dialog& dialog, uint64_t now_ms);
    void close();
    bool is_open() const { return dialog_ != nullptr; }

    // Whether an event belongs to the tool window rather than the game: a press on it
    // (and everything up to its release), the pointer and the wheel over it, and the keys
    // while it has the keyboard.
    struct Claim {
        bool mine = false;
        bool gained_keyboard = false;  // the game lets go of what it held
        // ImGui takes a press only on what the pointer was over in the frame before: a
        // press right after a move waits for a frame that shows the move.
        bool frame_first = false;
    };
    Claim claim(const SDL_Event& e);
    // A frame was drawn: ImGui has seen the pointer where it is.
    void frame_drawn() { moved_ = false; }

    void require_glyphs(SdlImGuiLayer& imgui) const;
    // Draws it into the current ImGui frame; it takes input only with `takes_input`.
    void draw(bool takes_input);

    // Between ticks: the player's actions go to the model, the page timer runs, a window
    // the player closed goes. True when the window is to be drawn again.
    bool run(uint64_t now_ms);

  private:
    const SdlImGuiLayer& imgui_;
    Dialog* dialog_ = nullptr;
    std::unique_ptr<SdlDialogView> view_;
    uint64_t timer_ms_ = 0;
    bool captured_ = false;    // a press on it is held
    bool keyboard_ = false;    // the last press was on it
    bool drop_focus_ = false;  // a press beside it: ImGui lets go of the keyboard
    bool moved_ = false;       // the pointer moved over it since the last frame
    int frames_wanted_ = 0;    // frames to draw for input ImGui has not seen yet
};

}  // namespace lv::platform
