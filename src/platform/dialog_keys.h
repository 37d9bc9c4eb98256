#pragma once
// What the keyboard does in a modal dialog or message box, apart from the toolkit: Enter
// presses OK, Escape cancel, the arrow and page keys move the list's selection; a box
// takes Enter for its default button, Escape for No (or OK) and Y / N as mnemonics.
#include <optional>

#include "platform/dialog.h"
#include "platform/platform.h"

namespace lv::platform {

enum class DialogKey { Enter, Escape, Up, Down, PageUp, PageDown, Home, End };

struct DialogKeyAction {
    int control = 0;
    Notification what = Notification::Pressed;
    int value = 0;
};

// The notification a key sends to the dialog, or nothing (the control it would reach is
// disabled, the list has nowhere to move). The list keys reach the first enabled list of
// the page shown; `page_rows` is how many of its lines show at once.
std::optional<DialogKeyAction> dialog_key_action(const DialogView& view, DialogKey key,
                                                 int page_rows);

// The list entry a key moves the selection to (`current` -1: none selected yet).
int list_step(int current, int count, DialogKey key, int page_rows);

enum class BoxKey { Enter, Escape, Yes, No };

// The answer a key gives to a message box, or nothing when the box has no such button.
std::optional<MessageBoxResult> box_key_answer(MessageBoxKind kind, BoxKey key);

// The answer that changes nothing: OK for a notice, No for a question.
inline MessageBoxResult safe_answer(MessageBoxKind kind) {
    return kind == MessageBoxKind::Ok ? MessageBoxResult::Ok : MessageBoxResult::No;
}

}  // namespace lv::platform
