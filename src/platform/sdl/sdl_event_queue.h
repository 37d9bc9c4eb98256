#pragma once
// SDL's keyboard, mouse and window events as platform events, in picture space, queued
// until the program asks for them.
#include <SDL.h>

#include <deque>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"

namespace lv::platform {

class SdlEventQueue {
  public:
    // Queues what `e` means to the program; nothing for events it does not use. A press
    // of the mouse over the menu bar (`menu_has_mouse`) belongs to the menu.
    void translate(const SDL_Event& e, const SdlWindow& window, bool menu_has_mouse);
    // Releases of the keys and buttons the program will not see go up (a modal box took
    // the keyboard, the window lost focus).
    void flush_input();
    void push(const InputEvent& ev) { pending_.push_back(ev); }
    bool empty() const { return pending_.empty(); }
    bool pop(InputEvent& ev);

  private:
    std::deque<InputEvent> pending_;
};

}  // namespace lv::platform
