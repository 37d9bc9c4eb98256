/*
 * Collects platform events into live arrays and exposes them to queries only through update's
 * snapshot. Once a mouse button changes, later button changes and moves wait in held_ instead of
 * reaching the live state. update snapshots the live state and then replays held_, which starts
 * holding again at the next button change. So, unless hold flushes a full queue, a snapshot shows
 * at most one button change, with the pointer where it happened. Keys other than mouse buttons are
 * never held.
 */
#include "input/key_state.h"

#include <algorithm>

namespace lv::input {

namespace {
constexpr int kLButton = 0x01;
constexpr int kRButton = 0x02;
constexpr int kIdleHide = 100;
constexpr int kIdleMax = 1000;
}  // namespace

bool KeyState::is_button(int vk) {
    // Left, right, middle and the two side buttons.
    return vk == kLButton || vk == kRButton || (vk >= 0x04 && vk <= 0x06);
}

void KeyState::on_key(int vk, bool down) {
    if (!valid(vk)) return;
    if (is_button(vk) && holding()) {
        hold({vk, down, 0, 0});
        return;
    }
    apply_key(vk, down);
}

void KeyState::apply_key(int vk, bool down) {
    // Only a real change in a button's state starts holding; a repeated down event for a button
    // already down does not.
    if (is_button(vk) && (live_[vk] != 0) != down) button_changed_ = true;
    live_[vk] = down ? 1 : 0;
    // A press and release between two snapshots must still be seen as one press.
    if (down) went_down_[vk] = 1;
}

void KeyState::on_cursor(int x, int y) {
    if (holding()) {
        hold({0, false, x, y});
        return;
    }
    live_x_ = x;
    live_y_ = y;
}

void KeyState::hold(const Held& h) {
    // Only the last of several moves in a row matters.
    if (h.vk == 0 && !held_.empty() && held_.back().vk == 0) {
        held_.back() = h;
        return;
    }
    // A full queue is applied to the live state at once and in order, so nothing is lost; the new
    // input then starts a fresh queue.
    if (held_.size() >= kMaxHeld) {
        for (const Held& earlier : held_) {
            if (earlier.vk == 0) {
                live_x_ = earlier.x;
                live_y_ = earlier.y;
            } else {
                apply_key(earlier.vk, earlier.down);
            }
        }
        held_.clear();
    }
    held_.push_back(h);
}

// After a snapshot: the held input, up to the next button change.
void KeyState::apply_held() {
    button_changed_ = false;
    std::vector<Held> held;
    held.swap(held_);
    for (const Held& h : held) {
        if (h.vk == 0)
            on_cursor(h.x, h.y);
        else
            on_key(h.vk, h.down);
    }
}

void KeyState::on_wheel(int steps) {
    // Bounded so that a flood of events cannot overflow the sum.
    constexpr int kMaxSteps = 1000;
    live_wheel_ =
        std::clamp(live_wheel_ + std::clamp(steps, -kMaxSteps, kMaxSteps), -kMaxSteps, kMaxSteps);
}

int KeyState::take_wheel() {
    const int steps = wheel_;
    wheel_ = 0;
    return steps;
}

// Order matters: the snapshot is taken from the live state before apply_held, so held input
// reaches the next snapshot, not this one.
int KeyState::update() {
    wheel_ = live_wheel_;
    live_wheel_ = 0;
    prev_x_ = cursor_x_;
    prev_y_ = cursor_y_;
    cursor_x_ = live_x_;
    cursor_y_ = live_y_;
    for (int i = 0; i < 256; ++i) {
        state_[i] = (live_[i] || went_down_[i]) ? 0x80 : 0;
        went_down_[i] = 0;
    }
    apply_held();
    // Above the picture (the menu bar strip) the buttons belong to the menu.
    if (cursor_y_ < 0) {
        state_[kLButton] = 0;
        state_[kRButton] = 0;
    }
    // The cursor hides once, when the idle count reaches exactly 100 unmoved ticks, and shows
    // again on the first tick it moves; the count stops at 1000.
    if (cursor_x_ == prev_x_ && cursor_y_ == prev_y_) {
        if (idle_count_ < kIdleMax) ++idle_count_;
    } else {
        idle_count_ = 0;
    }
    if (idle_count_ == 0 && !cursor_visible_) {
        cursor_visible_ = true;
        return +1;
    }
    if (idle_count_ == kIdleHide && cursor_visible_) {
        cursor_visible_ = false;
        return -1;
    }
    return 0;
}

bool KeyState::key_down(int vk) const {
    return valid(vk) && (state_[vk] & 0x80) != 0;
}

// The latch stays 1 while the key is down, so each hold reports one press. A queued click is taken
// only by a left-button call that reports no real press.
bool KeyState::key_pressed(int vk) {
    if (!valid(vk)) return false;
    if (!key_down(vk)) {
        pressed_[vk] = 0;
    } else if (pressed_[vk] == 0) {
        pressed_[vk] = 1;
        return true;
    }
    if (vk == kLButton && click_queued_) {
        click_queued_ = false;
        return true;
    }
    return false;
}

// A release needs one call that sees the key down, then a later call that sees it up.
bool KeyState::key_released(int vk) {
    if (!valid(vk)) return false;
    if (released_[vk] == 0) {
        released_[vk] = key_down(vk) ? 1 : 0;
        return false;
    }
    if (key_down(vk)) return false;
    released_[vk] = 0;
    return true;
}

bool KeyState::cursor_in(int x, int y, int width, int height) const {
    return x <= cursor_x_ && cursor_x_ < x + width && y <= cursor_y_ && cursor_y_ < y + height;
}

void KeyState::reset_key_edges() {
    pressed_.fill(1);
    released_.fill(0);
    wheel_ = 0;
}

bool KeyState::wake_cursor() {
    if (cursor_visible_) return false;
    idle_count_ = 0;
    cursor_visible_ = true;
    return true;
}

}  // namespace lv::input
