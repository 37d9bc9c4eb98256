#pragma once
// Makes the real back-end (SDL2 window, audio and pad; Dear ImGui menu bar, dialogs and
// message boxes).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lv::platform {

// `scale` 0 picks the largest whole factor that fits the desktop. Returns null with a
// reason in `error` when no video device can be used.
std::unique_ptr<Platform> make_sdl_platform(int scale, std::string& error);

// The system's message box for a program without a window of its own (the updater).
// Nothing when the system has no message box (no display, or a bare X server).
std::optional<MessageBoxResult> show_message_box_without_window(const std::string& text,
                                                                const std::string& caption,
                                                                MessageBoxKind kind);

// A joystick made up inside SDL, for tests of the real back-end on a virtual display
// (make the platform first: SDL must be up). It has two axes, 16 buttons and rumble, and
// is attached until detached. -1 when SDL cannot make one.
int attach_virtual_pad(const std::string& name);
bool set_virtual_pad_button(int pad, int button, bool down);
bool set_virtual_pad_axis(int pad, int axis, int value);
// How often the game started the virtual pad's rumble.
int virtual_pad_rumbles(int pad);
void detach_virtual_pad(int pad);

// A quick click at (x, y) of the window with this title, for the same tests: the pointer
// moves there, presses and releases, all queued before the back-end reads any of it.
bool push_virtual_click(const std::string& window_title, int x, int y);
// The pointer moves to (x, y) of that window, without a click.
bool push_virtual_motion(const std::string& window_title, int x, int y);
// What that window shows, as 0xAARRGGBB; false when the window cannot be read back (it is
// drawn by a GPU renderer, or there is no such window).
bool read_window_pixels(const std::string& window_title, std::vector<uint32_t>& argb, int& width,
                        int& height);
// How often that window has been drawn whole (the picture and the ImGui frame over it); -1
// when there is no such window.
int window_redraws(const std::string& window_title);

}  // namespace lv::platform
