#pragma once
// Makes the real back-end (SDL2 window, audio and pad; Dear ImGui menu bar, dialogs and
// message boxes).
#include <memory>
#include <optional>
#include <string>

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

}  // namespace lv::platform
