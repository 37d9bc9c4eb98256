/*
 * Keeps every attached joystick open through SDL's joystick subsystem, turns its device, button
 * and axis events into pad events on the event queue, lists the open pads and starts or stops
 * their rumble. Each pad is known by its SDL instance id plus one, the `id` kept in `open_`, so
 * the game never sees 0 as a pad. `init` starts the subsystem and opens what is attached, and
 * `list` and device-added events open newcomers. Removal closes the pad, and `shutdown` (also run
 * by the destructor) closes all of them before the subsystem quits.
 */
#include "platform/sdl/sdl_pads.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_event_queue.h"

namespace lv::platform {

namespace {
// A button numbered 32 or above is taken as a joystick event but never queued.
constexpr int kButtons = 32;        // the game knows buttons 0..31
// SDL stops a started rumble by itself after this many milliseconds.
constexpr Uint32 kRumbleMs = 1000;  // as long as the game's vibration effect
}  // namespace

SdlPads::~SdlPads() {
    shutdown();
}

bool SdlPads::init() {
    // A second call changes nothing and still reports success.
    if (up_) return true;
    // On failure `up_` stays false: `list` returns no pads and `shutdown` does not quit the
    // subsystem.
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    up_ = true;
    open_all();
    return true;
}

void SdlPads::shutdown() {
    // Every joystick is closed before the subsystem goes.
    for (const Open& o : open_) SDL_JoystickClose(o.joystick);
    open_.clear();
    if (up_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    up_ = false;
}

void SdlPads::open_all() {
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(i);
        // A negative instance id is SDL's failure; an id already in `open_` is skipped, so
        // repeated calls never open a joystick twice.
        if (instance < 0 || find(instance + 1)) continue;
        if (SDL_Joystick* j = SDL_JoystickOpen(i)) open_.push_back({j, instance + 1});
    }
}

SDL_Joystick* SdlPads::find(int id) const {
    for (const Open& o : open_)
        if (o.id == id) return o.joystick;
    return nullptr;
}

std::vector<PadInfo> SdlPads::list() {
    std::vector<PadInfo> pads;
    if (!up_) return pads;
    // Opens anything attached since the last look, so the list includes joysticks that appeared
    // without an event.
    open_all();
    for (const Open& o : open_) {
        PadInfo p;
        p.id = o.id;
        const char* name = SDL_JoystickName(o.joystick);
        p.name = name ? name : "";
        const SDL_JoystickGUID guid = SDL_JoystickGetGUID(o.joystick);
        // Copies `p.guid.size()` bytes from SDL's GUID bytes.
        std::memcpy(p.guid.data(), guid.data, p.guid.size());
        p.rumble = SDL_JoystickHasRumble(o.joystick) == SDL_TRUE;
        pads.push_back(std::move(p));
    }
    return pads;
}

bool SdlPads::translate(const SDL_Event& e, SdlEventQueue& out) {
    InputEvent ev;
    switch (e.type) {
        case SDL_JOYDEVICEADDED: {
            // Opens the new joystick first, so a following `list` or `set_vibration` already knows
            // it.
            open_all();
            ev.type = InputEvent::Type::PadConnected;
            // For an added device, `which` is a device index and must be turned into an instance
            // id; for the other events, it is already the instance id.
            const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(e.jdevice.which);
            // Taken as a joystick event, but nothing is queued.
            if (instance < 0) return true;
            ev.pad = instance + 1;
            break;
        }
        case SDL_JOYDEVICEREMOVED: {
            ev.type = InputEvent::Type::PadDisconnected;
            ev.pad = e.jdevice.which + 1;
            const auto it = std::find_if(open_.begin(), open_.end(),
                                         [&](const Open& o) { return o.id == ev.pad; });
            if (it != open_.end()) {
                SDL_JoystickClose(it->joystick);
                open_.erase(it);
            }
            break;
        }
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            // For example, button 40 returns true and queues nothing.
            if (e.jbutton.button >= kButtons) return true;
            ev.type = e.type == SDL_JOYBUTTONDOWN ? InputEvent::Type::PadButtonDown
                                                  : InputEvent::Type::PadButtonUp;
            ev.pad = e.jbutton.which + 1;
            ev.button = e.jbutton.button;
            break;
        case SDL_JOYAXISMOTION:
            if (e.jaxis.axis > 1) return true;  // the stick is the first two axes
            ev.type = InputEvent::Type::PadAxis;
            ev.pad = e.jaxis.which + 1;
            ev.axis = e.jaxis.axis;
            ev.value = stick_position(e.jaxis.value);
            break;
        default:
            // False lets the caller handle every event that is not a joystick's.
            return false;
    }
    out.push(ev);
    return true;
}

bool SdlPads::set_vibration(int id, bool on) {
    SDL_Joystick* j = find(id);
    // Fails for an id not open and for a joystick without rumble.
    if (!j || SDL_JoystickHasRumble(j) != SDL_TRUE) return false;
    // On means both motors at full strength for `kRumbleMs`; off is a zero-strength, zero-length
    // rumble, which stops any running one.
    return on ? SDL_JoystickRumble(j, 0xFFFF, 0xFFFF, kRumbleMs) == 0
              : SDL_JoystickRumble(j, 0, 0, 0) == 0;
}

}  // namespace lv::platform
