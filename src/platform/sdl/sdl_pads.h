#pragma once
// The attached joysticks through SDL: opened as they come (at start-up and when plugged
// in), closed as they go, their buttons and first two axes as pad events, and rumble.
#include <SDL.h>

#include <vector>

#include "platform/platform.h"

namespace lv::platform {

class SdlEventQueue;

class SdlPads {
  public:
    SdlPads() = default;
    SdlPads(const SdlPads&) = delete;
    SdlPads& operator=(const SdlPads&) = delete;
    ~SdlPads();

    // False when SDL has no joystick support here: then there are no pads.
    bool init();
    void shutdown();

    // Whether `e` is a joystick event; if so, what it means is queued in `out`.
    bool translate(const SDL_Event& e, SdlEventQueue& out);
    std::vector<PadInfo> list();
    bool set_vibration(int id, bool on);

  private:
    struct Open {
        SDL_Joystick* joystick = nullptr;
        int id = 0;  // the instance id + 1: 0 means none to the game
    };
    // Opens every attached joystick not open yet.
    void open_all();
    SDL_Joystick* find(int id) const;

    bool up_ = false;
    std::vector<Open> open_;
};

}  // namespace lv::platform
