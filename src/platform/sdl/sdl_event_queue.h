#pragma once
// SDL's keyboard, mouse and window events as platform events, in picture space, queued
// until the program asks for them.
#include <SDL.h>

#include <deque>

#include "platform/platform.h"
#include "platform/sdl/sdl_window.h"

namespace lv::platform {

class SdlPads;

class SdlEventQueue {
  public:
    // Joystick events go to `pads` (none: they are dropped).
    void set_pads(SdlPads* pads) { pads_ = pads; }
    // Queues a joystick event's meaning; false when `e` is not one.
    bool translate_pad(const SDL_Event& e);
    // The first queued pad event only.
    bool pop_pad(InputEvent& ev);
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
    SdlPads* pads_ = nullptr;
};

}  // namespace lv::platform
