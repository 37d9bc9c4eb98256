/*
 * Builds and drives the debug window. open_page throws away every control and builds the page of
 * the chosen tab, so the chosen range and the typed numbers are lost on each tab change, and the
 * flag page starts again on normal flags. notify first runs the shared rules of apply_change, then
 * acts on the control that took the change: a radio button sets kind_, the assign button writes a
 * flag, and the jump button calls the engine. frame copies the engine's texts and position, and
 * the flags, into the page shown.
 */
#include "dialogs/debug_window.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace lv::dialogs {

using platform::ControlKind;
using platform::ControlView;
using platform::Notification;
using script::FlagKind;
namespace id = debug_id;

namespace {

// The number of 40-flag ranges the range combo offers. A flag count that is not a multiple of 40
// leaves its last partial range out.
constexpr int kRangeCount = script::FlagStore::count / DebugWindow::kFlagsPerRange;
constexpr int kRadioGroup = 1;
// Static texts without a number of their own.
constexpr int kStatic = -1;

// snprintf cuts the text at 63 bytes. Patterns with one %d ignore `b`.
std::string format(const char* pattern, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

}  // namespace

std::string flag_text(FlagKind kind, const script::FlagStore& flags, int first) {
    std::string out;
    // Pairs follow the flag's own parity. Because `first` is a multiple of 40, each line starts
    // with an even flag: first 40 gives "40 : v - 41 : v\n".
    for (int n = first; n < first + DebugWindow::kFlagsPerRange; ++n) {
        const int32_t value = flags.get(kind, n);
        out += format(n % 2 == 0 ? "%d : %d - " : "%d : %d\n", n, value);
    }
    return out;
}

DebugWindow::DebugWindow(script::FlagStore& flags, std::vector<script::LabelEntry> labels,
                         std::function<void(int)> jump)
    : flags_(flags), labels_(std::move(labels)), jump_(std::move(jump)) {
    view_.title = "デバック用";
    view_.tabs = {"汎用", "フラグデータ", "ラベルデータ"};
    view_.width = 370;
    view_.height = 430;
    open_page(kGeneral);
}

void DebugWindow::add(ControlView c) {
    // Each control is stamped with the current tab, so open_page must set view_.tab before it adds
    // anything.
    c.tab = view_.tab;
    view_.controls.push_back(std::move(c));
}

ControlView* DebugWindow::control(int control_id) {
    for (ControlView& c : view_.controls)
        if (c.id == control_id) return &c;
    return nullptr;
}

// The page of the tab, as it opens: the controls of the page before are gone.
void DebugWindow::open_page(int page) {
    view_.tab = page;
    // This clears every control of the old page. Pointers from control() taken earlier no longer
    // hold.
    view_.controls.clear();
    using platform::make_control;
    switch (page) {
        case kGeneral:
            for (int control_id : {id::kTextA, id::kTextB, id::kTextC})
                add(make_control(control_id, ControlKind::Label));
            break;
        case kFlags: {
            // This matches the normal radio button, which the loop below checks.
            kind_ = FlagKind::Normal;
            const std::pair<int, const char*> radios[] = {{id::kNormal, "通常フラグ"},
                                                          {id::kPersistent, "永続フラグ"},
                                                          {id::kMap, "マップフラグ"}};
            for (const auto& [control_id, caption] : radios) {
                ControlView radio = make_control(control_id, ControlKind::Radio, caption);
                radio.group = kRadioGroup;
                radio.value = control_id == id::kNormal ? 1 : 0;
                // The second and third radio buttons sit on the first one's line.
                radio.same_line = control_id != id::kNormal;
                add(std::move(radio));
            }
            ControlView ranges = make_control(id::kRange, ControlKind::Combo);
            for (int k = 0; k < kRangeCount; ++k)
                ranges.items.push_back(
                    format("FLAG %d ～ %d", k * kFlagsPerRange, k * kFlagsPerRange + 39));
            add(std::move(ranges));
            // Each row is a caption label, an edit starting at "0", and an up-down bound to that
            // edit, so the control rules keep the two in step.
            const auto number_row = [this](const char* caption, int edit, int spin, int min,
                                           int max) {
                add(make_control(kStatic, ControlKind::Label, caption));
                ControlView e = make_control(edit, ControlKind::Edit, "0");
                e.same_line = true;
                add(std::move(e));
                ControlView s = make_control(spin, ControlKind::Spin);
                s.buddy = edit;
                s.min = min;
                s.max = max;
                s.same_line = true;
                add(std::move(s));
            };
            number_row("値", id::kValue, id::kValueSpin, kValueMin, kValueMax);
            number_row("番号", id::kNumber, id::kNumberSpin, 0, kNumberMax);
            add(make_control(id::kAction, ControlKind::Button, "だいにゅ"));
            add(make_control(id::kFlagText, ControlKind::Label));
            refresh_flags();
            break;
        }
        case kLabels: {
            ControlView list = make_control(id::kLabelList, ControlKind::Combo);
            // The game's number for the list reaches it through find_control. notify then sees the
            // list's own id, kLabelList, not kRange.
            list.game_number = id::kRange;
            for (const script::LabelEntry& entry : labels_)
                list.items.push_back(format("LABEL %d", entry.label));
            // With no labels, -1 leaves nothing selected, and jump() then does nothing.
            list.value = list.items.empty() ? -1 : 0;
            add(std::move(list));
            ControlView button = make_control(id::kJump, ControlKind::Button, "じゃんぷ");
            // Likewise, a press on number kAction on this page finds the jump button, and notify
            // jumps instead of assigning a flag.
            button.game_number = id::kAction;
            button.same_line = true;
            add(std::move(button));
            add(make_control(id::kCurrentLabel, ControlKind::Label));
            add(make_control(id::kLabelOffset, ControlKind::Label));
            refresh_position();
            break;
        }
        default:
            break;
    }
}

void DebugWindow::refresh_flags() {
    const ControlView* range = control(id::kRange);
    // This returns when the page has no range combo or no valid range is chosen.
    if (!range || range->value < 0 || range->value >= kRangeCount) return;
    // Range 3, for example, shows flags 120 to 159.
    control(id::kFlagText)->text = flag_text(kind_, flags_, range->value * kFlagsPerRange);
}

void DebugWindow::refresh_position() {
    control(id::kCurrentLabel)->text = format("現在ラベル\n%d", label_);
    control(id::kLabelOffset)->text = format("現在のラベルからの位置\n%d", offset_);
}

void DebugWindow::assign_flag() {
    // The value is clamped to -100..100, and text that is not a number reads as 0. The number is
    // read unsigned, so "-3" gives flag 0, and anything above the last flag gives the last flag.
    const int64_t value = std::clamp<int64_t>(dialog_item_number(control(id::kValue)->text, true),
                                              kValueMin, kValueMax);
    const int64_t number =
        std::min<int64_t>(dialog_item_number(control(id::kNumber)->text, false), kNumberMax);
    // A map flag is a byte: it keeps the low 8 bits.
    flags_.set(kind_, static_cast<int32_t>(number), static_cast<int32_t>(value));
}

void DebugWindow::jump() {
    const ControlView* list = control(id::kLabelList);
    // The index is checked against the labels the window was given. An empty callback ignores the
    // jump.
    if (list->value < 0 || list->value >= static_cast<int>(labels_.size())) return;
    if (jump_) jump_(list->value);
}

void DebugWindow::notify(int control_id, Notification what, int value, const std::string& text) {
    // Once the window is closed, every notification is ignored.
    if (result_) return;
    if (what == Notification::TabChanged) {
        // `value` is the tab index. Choosing the tab already shown does not rebuild it.
        if (is_other_tab(view_, value)) open_page(value);
        return;
    }
    // Cancel is handled by its id alone, before any control rules run.
    if (control_id == platform::kIdCancel) {
        result_ = platform::kIdCancel;
        return;
    }
    // A refused change, such as a press on a disabled button or a radio value other than 1, ends
    // here.
    const ControlView* c = apply_change(view_, control_id, what, value, text);
    if (!c) return;
    // The switch uses the id of the control found, not the number passed in, which may be a game
    // number.
    switch (c->id) {
        case id::kNormal:
            kind_ = FlagKind::Normal;
            break;
        case id::kPersistent:
            kind_ = FlagKind::Persistent;
            break;
        case id::kMap:
            kind_ = FlagKind::Map;
            break;
        case id::kAction:
            assign_flag();
            break;
        case id::kJump:
            jump();
            break;
        default:
            break;
    }
    // After any accepted change on the flag page, the text shows the new range, kind or assigned
    // value at once.
    if (view_.tab == kFlags) refresh_flags();
}

void DebugWindow::frame() {
    if (result_) return;
    switch (view_.tab) {
        case kGeneral:
            control(id::kTextA)->text = texts_[0];
            control(id::kTextB)->text = texts_[1];
            control(id::kTextC)->text = texts_[2];
            break;
        case kFlags:
            refresh_flags();
            break;
        case kLabels:
            refresh_position();
            break;
        default:
            break;
    }
}

void DebugWindow::set_text(int which, const std::string& utf8) {
    // Only texts 0 to 2 are kept, and none after closing. They appear on the next frame of the
    // general page.
    if (result_ || which < 0 || which > 2) return;
    texts_[which] = utf8;
}

// The position is stored even after closing and shows on the next frame of the label page.
void DebugWindow::set_position(int32_t label, int32_t offset) {
    label_ = label;
    offset_ = offset;
}

}  // namespace lv::dialogs
