// A made-up joystick for tests under a virtual display: SDL reports it as it would a
// plugged-in pad, so the back-end's pad code runs unchanged.
#include <SDL.h>

#include <atomic>
#include <deque>
#include <map>

#include "platform/sdl_platform_factory.h"

namespace lv::platform {

namespace {
// Rumble starts per virtual pad, counted in SDL's callback; the counters stay put (a
// deque keeps its elements' addresses) for as long as SDL may call it.
std::deque<std::atomic<int>>& counters() {
    static std::deque<std::atomic<int>> all;
    return all;
}
std::map<int, std::atomic<int>*>& counter_of() {
    static std::map<int, std::atomic<int>*> by_pad;
    return by_pad;
}

int SDLCALL count_rumble(void* userdata, Uint16 low, Uint16 high) {
    if (low != 0 || high != 0) ++*static_cast<std::atomic<int>*>(userdata);
    return 0;
}

SDL_Joystick* opened(int pad) {
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(pad));
}
}  // namespace

int attach_virtual_pad(const std::string& name) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return -1;
    std::atomic<int>& count = counters().emplace_back(0);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 16;
    desc.name = name.c_str();
    desc.userdata = &count;
    desc.Rumble = count_rumble;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) counter_of()[index] = &count;
    return index;
}

bool set_virtual_pad_button(int pad, int button, bool down) {
    SDL_Joystick* j = opened(pad);
    return j && SDL_JoystickSetVirtualButton(j, button, down ? SDL_PRESSED : SDL_RELEASED) == 0;
}

bool set_virtual_pad_axis(int pad, int axis, int value) {
    SDL_Joystick* j = opened(pad);
    return j && SDL_JoystickSetVirtualAxis(j, axis, static_cast<Sint16>(value)) == 0;
}

int virtual_pad_rumbles(int pad) {
    const auto it = counter_of().find(pad);
    return it == counter_of().end() ? 0 : it->second->load();
}

void detach_virtual_pad(int pad) {
    SDL_JoystickDetachVirtual(pad);
    counter_of().erase(pad);
}

}  // namespace lv::platform
