#pragma once
// The engine's only window onto the operating system. Two back-ends implement it:
// platform/sdl (a real window, audio device and pad) and platform/headless (virtual
// clock, scripted input, recorded message boxes, audio mixed into memory).
//
// Coordinates handed to and from the engine are always in picture space (640x480):
// the back-end owns any scaling, letterboxing and menu-bar offset.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace lv::platform {

class FrontRequestListener;

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The part of `area` inside a width x height picture: what a present shows. Empty (w or h
// not above 0) when none of it lies inside.
inline Rect clip_to_picture(Rect area, int width, int height) {
    const int x0 = area.x < 0 ? 0 : area.x, y0 = area.y < 0 ? 0 : area.y;
    const int x1 = area.x + area.w > width ? width : area.x + area.w;
    const int y1 = area.y + area.h > height ? height : area.y + area.h;
    return {x0, y0, x1 - x0, y1 - y0};
}

enum class MessageBoxKind { Ok, YesNo };
enum class MessageBoxResult { Ok, Yes, No };

// Windows virtual-key numbers, so the engine's key logic reads as the game's does.
namespace vk {
inline constexpr int LButton = 0x01;
inline constexpr int RButton = 0x02;
inline constexpr int XButton1 = 0x05;  // the mouse's back button
inline constexpr int Back = 0x08;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;  // Alt
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;  // Page Up
inline constexpr int Next = 0x22;   // Page Down
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int F1 = 0x70;
inline constexpr int F4 = 0x73;
inline constexpr int F5 = 0x74;
inline constexpr int F9 = 0x78;
inline constexpr int F11 = 0x7A;
inline constexpr int F12 = 0x7B;
}  // namespace vk

struct InputEvent {
    enum class Type {
        KeyDown,    // vk
        KeyUp,      // vk
        MouseMove,  // x, y
        MouseDown,  // vk (LButton/RButton), x, y
        MouseUp,    // vk, x, y
        FocusGained,
        FocusLost,
        CloseRequested,   // the window's close box
        Command,          // a menu item picked in the menu bar: command
        MenuEntered,      // the player opened a menu of the bar
        PadButtonDown,    // pad, button (0..31)
        PadButtonUp,      // pad, button
        PadAxis,          // pad, axis (0 = x, 1 = y), value -100..100
        PadConnected,     // pad: now in pads(); name (set by the headless script only)
        PadDisconnected,  // pad: gone from pads()
        Terminate,        // the system ends the program (SIGTERM, SIGINT, session end)
        MouseWheel,       // value: steps, positive up (away from the player), negative down
    };
    Type type = Type::MouseMove;
    int vk = 0;
    int x = 0, y = 0;
    int command = 0;
    int pad = 0;       // the pad's id (PadInfo::id)
    std::string name;  // PadConnected from a script: the virtual pad's name
    int button = 0;
    int axis = 0;
    int value = 0;
    bool alt = false;   // Alt held with a key
    bool ctrl = false;  // Ctrl held with a key
};

// A stick axis as the system reads it (-32768..32767) in the game's -100..100: the inner
// 30% of the travel is a dead zone, the rest is spread over 0..100.
inline int stick_position(int raw) {
    const int magnitude = raw < 0 ? (raw < -32767 ? 32767 : -raw) : raw;
    constexpr int kDead = 32767 * 3 / 10;
    if (magnitude <= kDead) return 0;
    const int v = (magnitude - kDead) * 100 / (32767 - kDead);
    return raw < 0 ? -v : v;
}

inline bool is_pad_event(const InputEvent& ev) {
    using T = InputEvent::Type;
    return ev.type == T::PadButtonDown || ev.type == T::PadButtonUp || ev.type == T::PadAxis ||
           ev.type == T::PadConnected || ev.type == T::PadDisconnected;
}

// One item of the menu bar the shell keeps; the back-end only draws it and reports picks.
struct MenuItemView {
    int command = 0;       // 0: separator
    std::string text;      // UTF-8, with the "(&X)" mnemonic as written
    std::string shortcut;  // shown at the right, e.g. "Ctrl+S"
    bool enabled = true;
    bool checked = false;
};
// An attached pad. `id` stays the same while it is attached; a pad plugged in again may
// get a new one.
struct PadInfo {
    int id = 0;
    std::string name;                // product name, UTF-8
    std::array<uint8_t, 16> guid{};  // product identity
    bool rumble = false;             // can vibrate
};

struct MenuView {
    std::string title;  // UTF-8
    std::vector<MenuItemView> items;
};

// Pulled on the audio thread (SDL) or by the virtual clock (headless).
class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Fill `frames` interleaved stereo 16-bit frames at the rate given to open_audio.
    virtual void render(int16_t* out, std::size_t frames) = 0;
    // False while render would give only silence and nothing waits on its progress: the
    // device may then rest. Asked on the main thread.
    virtual bool audible() const { return true; }
};

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic time in microseconds.
    virtual uint64_t now_us() = 0;
    // Blocks the calling thread for about `us` microseconds (virtual: advances time).
    virtual void sleep_us(uint64_t us) = 0;
    // True when time passes by itself (a wall clock): threads may then sleep until their
    // next deadline. A virtual clock jumps, so they must keep looking at it.
    virtual bool real_time() const { return false; }
};

class Platform : public Clock {
  public:
    ~Platform() override = default;

    // Window. `title` is UTF-8. Returns false when no window can be made.
    virtual bool open_window(const std::string& title, int width, int height) = 0;
    virtual void close_window() = 0;
    // Changes the open window's title (UTF-8).
    virtual void set_title(const std::string& title) { (void)title; }
    // Puts the window away (iconified) and gives the desktop back, full screen included; the
    // window comes back as it was when the player returns to it.
    virtual void minimize_window() {}
    // Requests from a second start of the program, heard while the window is open (dialogs
    // included): each brings the window to the front, restored if it was put away. The
    // listener outlives the window.
    virtual void watch_front_requests(FrontRequestListener* listener) { (void)listener; }
    // A short notice (UTF-8) shown over the picture, outside the picture itself, until it is
    // set again; empty: none. It stays readable in full screen, where the title is hidden.
    virtual void set_notice(const std::string& text) { (void)text; }
    // Puts UTF-8 text on the desktop's clipboard; false when there is no clipboard.
    virtual bool set_clipboard_text(const std::string& text) {
        (void)text;
        return false;
    }
    // Next pending event, or false when the queue is empty.
    virtual bool poll_event(InputEvent& ev) = 0;
    // Whether the window is the active application (ticks run only then).
    virtual bool active() = 0;
    // Shows a rectangle of a 32-bit BGRA top-down picture (stride = width * 4).
    virtual void present(const uint32_t* pixels, int width, int height, Rect area) = 0;
    // What the window shows now, as last presented (opaque black where nothing was); the
    // back-ends keep it anyway, so a screenshot needs no copy of its own. False when no
    // window picture exists.
    virtual bool presented_picture(std::vector<uint32_t>& pixels, int& width, int& height) const {
        (void)pixels, (void)width, (void)height;
        return false;
    }
    virtual bool set_fullscreen(bool on) = 0;
    virtual bool fullscreen() const = 0;
    virtual void set_menu(const std::vector<MenuView>* menus) = 0;
    virtual void set_menu_visible(bool shown) = 0;
    // Full screen, where the back-end lays the menu bar over the top rows of the screen
    // (the picture keeps its place): where the pointer stands against it. Nothing when the
    // back-end moves the picture below the bar, so the picture's own rows tell.
    struct BarPointer {
        bool at_top_edge = false;  // on the screen's top rows, or above the picture
        bool on_bar = false;       // on the bar's rows, or one of its menus is open
    };
    virtual std::optional<BarPointer> menu_bar_pointer() const { return std::nullopt; }
    // Modal box; `text` and `caption` are UTF-8.
    virtual MessageBoxResult message_box(const std::string& text, const std::string& caption,
                                         MessageBoxKind kind) = 0;
    // Runs a modal dialog over the picture until the model has a result, and returns it
    // (kIdCancel when the dialog could not be shown or the program must end).
    virtual int run_dialog(Dialog& dialog) = 0;
    // A modeless tool window (the debug window): the game keeps ticking while it is open.
    // The back-end draws it beside or over the picture, hands the player's actions to the
    // model only between ticks (inside poll_event), and calls the model's frame() about
    // every 500 ms, as its page timer. When the player closes it, the model is told with
    // kIdCancel and the back-end lets go of it. One at a time; false when none can be shown.
    virtual bool open_tool_window(Dialog& dialog) { return false; }
    // Lets go of the tool window, if any; the model is no longer touched after this.
    virtual void close_tool_window() {}
    // Cursor in picture space; the cursor can be hidden and moved.
    virtual void show_cursor(bool shown) = 0;
    virtual void warp_cursor(int x, int y) = 0;

    // Audio output: a stereo stream at `rate` Hz pulled from `source`. False: no device.
    virtual bool open_audio(AudioSource* source, int rate) = 0;
    virtual void close_audio() = 0;

    // The next pad event only, leaving the others queued: a modal dialog reads the pad
    // while no tick runs. False when there is none.
    virtual bool poll_pad_event(InputEvent& ev) {
        (void)ev;
        return false;
    }
    // Pads attached now, in the order the system lists them.
    virtual std::vector<PadInfo> pads() { return {}; }
    // Starts (about one second, fading) or stops the vibration of pad `id`; false when the
    // pad cannot vibrate.
    virtual bool set_pad_vibration(int id, bool on) {
        (void)id;
        (void)on;
        return false;
    }

    // Opens an address in the desktop's browser (argument vector, never a shell).
    virtual bool open_url(const std::string& url) = 0;
};

}  // namespace lv::platform
