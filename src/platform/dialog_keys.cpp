/*
 * Turns dialog and message-box keys into actions using only the DialogView passed in, changing
 * nothing. Enter and Escape become presses of OK and cancel. The navigation keys move the
 * selection of the first enabled list on the shown page through list_step. Box keys become Ok, Yes
 * or No, depending on the box's kind.
 */
#include "platform/dialog_keys.h"

#include <algorithm>

namespace lv::platform {

namespace {

bool on_page(const DialogView& view, const ControlView& c) {
    return view.tabs.empty() || c.tab < 0 || c.tab == view.tab;
}

const ControlView* find(const DialogView& view, int id) {
    for (const auto& c : view.controls)
        if (c.id == id && on_page(view, c)) return &c;
    return nullptr;
}

// A key that stands for a button (Enter for OK, Escape for cancel) works unless the
// button is there and disabled; a dialog without the button still hears the key.
std::optional<DialogKeyAction> button_key(const DialogView& view, int id) {
    const ControlView* b = find(view, id);
    if (b && !b->enabled) return std::nullopt;
    return DialogKeyAction{id, Notification::Pressed, 0};
}

}  // namespace

int list_step(int current, int count, DialogKey key, int page_rows) {
    if (count <= 0) return -1;
    const int last = count - 1;
    // A page step keeps one line of overlap: page_rows 10 moves 9, and page_rows 0 or 1 still
    // moves 1.
    const int page = std::max(1, page_rows - 1);
    // With no valid selection, End jumps to the last entry and every other key, Up included, picks
    // the first.
    if (current < 0 || current > last) return key == DialogKey::End ? last : 0;
    switch (key) {
        case DialogKey::Up:
            return std::max(0, current - 1);
        case DialogKey::Down:
            return std::min(last, current + 1);
        case DialogKey::PageUp:
            return std::max(0, current - page);
        case DialogKey::PageDown:
            return std::min(last, current + page);
        case DialogKey::Home:
            return 0;
        case DialogKey::End:
            return last;
        default:
            return current;
    }
}

std::optional<DialogKeyAction> dialog_key_action(const DialogView& view, DialogKey key,
                                                 int page_rows) {
    if (key == DialogKey::Enter) return button_key(view, kIdOk);
    if (key == DialogKey::Escape) return button_key(view, kIdCancel);
    for (const auto& c : view.controls) {
        if (c.kind != ControlKind::List || !c.enabled || !on_page(view, c)) continue;
        const int count = static_cast<int>(c.items.size());
        const int to = list_step(c.value, count, key, page_rows);
        // Only the first matching list is considered: if it cannot move, the key does nothing even
        // when a later list could.
        if (to < 0 || to == c.value) return std::nullopt;
        return DialogKeyAction{c.id, Notification::Selected, to};
    }
    return std::nullopt;
}

std::optional<MessageBoxResult> box_key_answer(MessageBoxKind kind, BoxKey key) {
    if (kind == MessageBoxKind::Ok) {
        if (key == BoxKey::Enter || key == BoxKey::Escape) return MessageBoxResult::Ok;
        return std::nullopt;
    }
    switch (key) {
        case BoxKey::Enter:
        case BoxKey::Yes:
            return MessageBoxResult::Yes;
        case BoxKey::Escape:
        case BoxKey::No:
            return MessageBoxResult::No;
    }
    return std::nullopt;
}

}  // namespace lv::platform
