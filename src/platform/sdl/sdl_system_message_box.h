#pragma once
// The system's own message box, for when Dear ImGui cannot draw in the window (no window
// yet, no renderer).
#include <SDL.h>

#include <optional>
#include <string>

#include "platform/platform.h"

namespace lv::platform {

// Shows the box over `owner` (may be null). When the system has no message box either
// (a bare X server has none), the text goes to stderr and the answer is the one that
// changes nothing (OK, or No to a question): the player could not have answered.
// The answer, or nothing when the system has no message box.
std::optional<MessageBoxResult> try_system_message_box(SDL_Window* owner, const std::string& text,
                                                       const std::string& caption,
                                                       MessageBoxKind kind);

// Xlib converts window titles and the box's text through the C library's character type;
// in the "C" locale Japanese turns to mojibake. Switches a "C" character type to UTF-8.
void use_utf8_ctype();

MessageBoxResult system_message_box(SDL_Window* owner, const std::string& text,
                                    const std::string& caption, MessageBoxKind kind);

}  // namespace lv::platform
