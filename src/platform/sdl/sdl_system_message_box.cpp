/*
 * Shows the system's own message box through SDL. It first switches a "C" character type to UTF-8.
 * The Ok kind gets a single button that Return and Escape both press. A question gets two buttons:
 * id 1 answers Yes, and id 2, the Escape default, answers No. `system_message_box` falls back to
 * stderr and `safe_answer` when SDL cannot show a box, and `show_message_box_without_window` shows
 * one with no owner window.
 */
#include "platform/sdl/sdl_system_message_box.h"

#include <clocale>
#include <cstdio>
#include <cstring>

#include "platform/dialog_keys.h"
#include "platform/sdl_platform_factory.h"

namespace lv::platform {

void use_utf8_ctype() {
    // Only the exact "C" character type is switched; any other locale is left alone.
    if (const char* now = std::setlocale(LC_CTYPE, nullptr); now && std::strcmp(now, "C") == 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

std::optional<MessageBoxResult> try_system_message_box(SDL_Window* owner, const std::string& text,
                                                       const std::string& caption,
                                                       MessageBoxKind kind) {
    use_utf8_ctype();
    SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0,
         "OK"}};
    SDL_MessageBoxButtonData yesno[] = {{SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 2, "いいえ(N)"},
                                        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "はい(Y)"}};
    SDL_MessageBoxData data{};
    data.flags = kind == MessageBoxKind::Ok ? SDL_MESSAGEBOX_INFORMATION : SDL_MESSAGEBOX_WARNING;
    data.window = owner;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = kind == MessageBoxKind::Ok ? 1 : 2;
    data.buttons = kind == MessageBoxKind::Ok ? ok : yesno;
    int pressed = -1;
    // A failing box gives nothing, so the caller picks its own fallback.
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return std::nullopt;
    // Whatever was pressed, an Ok box answers Ok.
    if (kind == MessageBoxKind::Ok) return MessageBoxResult::Ok;
    // Anything but button id 1 answers No, including the -1 left when no button was reported.
    return pressed == 1 ? MessageBoxResult::Yes : MessageBoxResult::No;
}

MessageBoxResult system_message_box(SDL_Window* owner, const std::string& text,
                                    const std::string& caption, MessageBoxKind kind) {
    if (auto answer = try_system_message_box(owner, text, caption, kind)) return *answer;
    // Printed as "caption: text".
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return safe_answer(kind);
}

std::optional<MessageBoxResult> show_message_box_without_window(const std::string& text,
                                                                const std::string& caption,
                                                                MessageBoxKind kind) {
    return try_system_message_box(nullptr, text, caption, kind);
}

}  // namespace lv::platform
