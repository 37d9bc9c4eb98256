/*
 * Applies one notification to one control of the page shown, so every dialog gets the same control
 * behaviour. find_control resolves the number, apply_change refuses disabled controls and
 * dispatches by notification, and change_value validates or clamps the new value by control kind.
 * Buddy links run both ways: a trackbar or up-down rewrites its buddy edit's text, and an edit
 * rereads every up-down bound to it through dialog_item_number. Each entry returns the control it
 * touched, or nullptr, so the calling dialog reacts only to accepted changes.
 */
#include "dialogs/control_rules.h"

#include <algorithm>

namespace lv::dialogs {

using platform::ControlKind;
using platform::ControlView;
using platform::DialogView;
using platform::Notification;

namespace {

bool blank(char c) {
    return c == ' ' || c == '\t';
}

// The first control with the id wins when ids repeat.
ControlView* by_id(DialogView& view, int id) {
    for (ControlView& c : view.controls)
        if (c.id == id) return &c;
    return nullptr;
}

// An up-down shows what its buddy edit holds, read as a number and kept in range.
void follow_edit(DialogView& view, const ControlView& edit) {
    // Whether a leading '-' is accepted depends on the up-down's range: with min 0, the text "-5"
    // reads as 0. The number is then clamped, so "150" gives 100 for a range of -100..100.
    for (ControlView& spin : view.controls)
        if (spin.kind == ControlKind::Spin && spin.buddy == edit.id)
            spin.value = static_cast<int>(std::clamp<int64_t>(
                dialog_item_number(edit.text, spin.min < 0), spin.min, spin.max));
}

ControlView* change_value(DialogView& view, ControlView& c, int value, const std::string& text) {
    switch (c.kind) {
        case ControlKind::CheckBox:
            c.value = value != 0 ? 1 : 0;
            return &c;
        case ControlKind::Slider:
        case ControlKind::Spin:
            // The buddy edit shows the clamped value: 250 with max 100 writes "100". A buddy of 0
            // means none.
            c.value = std::clamp(value, c.min, c.max);
            if (ControlView* edit = c.buddy != 0 ? by_id(view, c.buddy) : nullptr)
                edit->text = std::to_string(c.value);
            return &c;
        case ControlKind::Combo: {
            // A matching entry text takes priority over the index. When neither matches, the value
            // stays as it was and the change is refused.
            const auto named = std::find(c.items.begin(), c.items.end(), text);
            if (named != c.items.end())
                c.value = static_cast<int>(named - c.items.begin());
            else if (value >= 0 && value < static_cast<int>(c.items.size()))
                c.value = value;
            else
                return nullptr;
            return &c;
        }
        case ControlKind::Edit:
            c.text = text;
            follow_edit(view, c);
            return &c;
        case ControlKind::Radio:
            // A radio button is only ever chosen; another one of its group clears it.
            if (value != 1) return nullptr;
            // The loop also clears `c` itself, which is then set, so exactly one button of the
            // group stays chosen.
            for (ControlView& other : view.controls)
                if (other.kind == ControlKind::Radio && other.group == c.group) other.value = 0;
            c.value = 1;
            return &c;
        default:
            return nullptr;
    }
}

}  // namespace

ControlView* find_control(DialogView& view, int number) {
    // An id match takes priority over a game number. A game_number of 0 means none, so 0 can only
    // match an id.
    if (ControlView* c = by_id(view, number)) return c;
    for (ControlView& c : view.controls)
        if (c.game_number != 0 && c.game_number == number) return &c;
    return nullptr;
}

ControlView* apply_change(DialogView& view, int number, Notification what, int value,
                          const std::string& text) {
    ControlView* c = find_control(view, number);
    // A disabled control takes no notification of any kind, not even a press.
    if (!c || !c->enabled) return nullptr;
    switch (what) {
        case Notification::Changed:
            return change_value(view, *c, value, text);
        case Notification::Pressed:
            return c->kind == ControlKind::Button ? c : nullptr;
        case Notification::Selected:
        case Notification::DoubleClicked:
            // A selection must name an existing entry: -1 or an index past the end leaves the list
            // unchanged.
            if (c->kind != ControlKind::List || value < 0 ||
                value >= static_cast<int>(c->items.size()))
                return nullptr;
            c->value = value;
            return c;
        default:
            return nullptr;
    }
}

bool is_other_tab(const DialogView& view, int tab) {
    // A negative tab, one past the last, or the tab already shown gives false.
    return tab >= 0 && tab < static_cast<int>(view.tabs.size()) && tab != view.tab;
}

int64_t dialog_item_number(const std::string& text, bool is_signed) {
    size_t i = 0, end = text.size();
    while (i < end && blank(text[i])) ++i;
    while (end > i && blank(text[end - 1])) --end;
    bool negative = false;
    if (is_signed && i < end && text[i] == '-') {
        negative = true;
        ++i;
    }
    // Empty or blank text, or a lone "-", reads as 0.
    if (i == end) return 0;
    // The limits are 2147483648 for a negative number (so "-2147483648" is accepted), 2147483647
    // for a positive signed one, and 4294967295 unsigned.
    const int64_t limit =
        is_signed ? (negative ? int64_t{1} << 31 : (int64_t{1} << 31) - 1) : (int64_t{1} << 32) - 1;
    int64_t value = 0;
    for (; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        value = value * 10 + (text[i] - '0');
        // The check after each digit keeps the value far inside int64. For example, "4294967296"
        // unsigned passes the limit on its last digit and reads as 0.
        if (value > limit) return 0;
    }
    return negative ? -value : value;
}

}  // namespace lv::dialogs
