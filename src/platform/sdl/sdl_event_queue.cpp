/*
 * Turns SDL events into the program's InputEvents and keeps them in a queue that pop hands out in
 * order of arrival. Each event goes first to the pads object, when there is one, and is handled no
 * further if the pads consume it. Keys become virtual codes, and mouse positions become picture
 * coordinates through the window. When focus is lost, releases are queued for the buttons and keys
 * the program tracks, so none stays held down. pop_pad takes out only the first pad event and
 * leaves the others in their order.
 */
#include "platform/sdl/sdl_event_queue.h"

#include <algorithm>

#include "platform/sdl/sdl_pads.h"

namespace lv::platform {

namespace {

// Letters and digits give their uppercase ASCII codes, so SDLK_c gives 'C'. F1 to F12 follow on
// from vk::F1, so F3 gives vk::F1 + 2. Any other key gives 0, and translate drops it.
int vk_from_sdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return vk::F1 + (k - SDLK_F1);
    switch (k) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return vk::Return;
        case SDLK_SPACE:
            return vk::Space;
        case SDLK_ESCAPE:
            return vk::Escape;
        case SDLK_BACKSPACE:
            return vk::Back;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return vk::Shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return vk::Control;
        case SDLK_LALT:
        case SDLK_RALT:
            return vk::Menu;
        case SDLK_LEFT:
            return vk::Left;
        case SDLK_RIGHT:
            return vk::Right;
        case SDLK_UP:
            return vk::Up;
        case SDLK_DOWN:
            return vk::Down;
        case SDLK_PAGEUP:
            return vk::Prior;
        case SDLK_PAGEDOWN:
            return vk::Next;
        default:
            return 0;
    }
}

}  // namespace

// The pads may queue their own events through this queue; true means the event was used and must
// not be translated again.
bool SdlEventQueue::translate_pad(const SDL_Event& e) {
    return pads_ && pads_->translate(e, *this);
}

// Searches the whole queue rather than its front, so a pad event behind keys or mouse events can
// still be taken at once.
bool SdlEventQueue::pop_pad(InputEvent& ev) {
    const auto it = std::find_if(pending_.begin(), pending_.end(),
                                 [](const InputEvent& e) { return is_pad_event(e); });
    if (it == pending_.end()) return false;
    ev = *it;
    pending_.erase(it);
    return true;
}

void SdlEventQueue::translate(const SDL_Event& e, const SdlWindow& window, bool menu_has_mouse) {
    if (translate_pad(e)) return;
    InputEvent ev;
    switch (e.type) {
        case SDL_QUIT:  // only from a signal: the window's close box comes as its event
            ev.type = InputEvent::Type::Terminate;
            push(ev);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                ev.type = InputEvent::Type::FocusGained;
                push(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The releases are queued before FocusLost, so a consumer sees every button up
                // before it hears about the lost focus.
                flush_input();
                ev.type = InputEvent::Type::FocusLost;
                push(ev);
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                ev.type = InputEvent::Type::CloseRequested;
                push(ev);
            }  // exposure and size: the platform redraws
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is dropped: each press queues one down and one up.
            if (e.key.repeat) break;
            const int code = vk_from_sdl(e.key.keysym.sym);
            if (!code) break;
            ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            ev.vk = code;
            ev.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            ev.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
            push(ev);
            break;
        }
        case SDL_MOUSEMOTION:
            ev.type = InputEvent::Type::MouseMove;
            window.to_picture(e.motion.x, e.motion.y, ev.x, ev.y);
            push(ev);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = 0;
            if (e.button.button == SDL_BUTTON_LEFT) button = vk::LButton;
            if (e.button.button == SDL_BUTTON_RIGHT) button = vk::RButton;
            if (e.button.button == SDL_BUTTON_X1) button = vk::XButton1;
            // The middle button and X2 give no event.
            if (button == 0) break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Only a press over the menu is held back; its release still passes, so a press begun
            // in the picture always gets its up.
            if (down && menu_has_mouse) break;
            ev.type = down ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            ev.vk = button;
            window.to_picture(e.button.x, e.button.y, ev.x, ev.y);
            push(ev);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (menu_has_mouse || e.wheel.y == 0) break;
            ev.type = InputEvent::Type::MouseWheel;
            // With a flipped direction the sign is reversed: a flipped y of 1 is queued as -1.
            ev.value = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            push(ev);
            break;
        }
        default:
            break;
    }
}

void SdlEventQueue::flush_input() {
    for (int code : {int(vk::LButton), int(vk::RButton), int(vk::Return), int(vk::Space),
                     int(vk::Shift), int(vk::Control), int(vk::Menu)}) {
        InputEvent ev;
        // Codes at or below vk::RButton are queued as mouse ups, and the rest as key ups.
        ev.type = code <= vk::RButton ? InputEvent::Type::MouseUp : InputEvent::Type::KeyUp;
        ev.vk = code;
        push(ev);
    }
}

bool SdlEventQueue::pop(InputEvent& ev) {
    if (pending_.empty()) return false;
    ev = pending_.front();
    pending_.pop_front();
    return true;
}

}  // namespace lv::platform
