#include "input/key_state.h"

#include <algorithm>

namespace lv::input {

namespace {
constexpr int kLButton = 0x01;
constexpr int kRButton = 0x02;
constexpr int kIdleHide = 100;
constexpr int kIdleMax = 1000;
}  // namespace

void KeyState::on_key(int vk, bool down) {
    if (!valid(vk)) return;
    live_[vk] = down ? 1 : 0;
    // A press and release between two snapshots must still be seen as one press.
    if (down) went_down_[vk] = 1;
}

void KeyState::on_cursor(int x, int y) {
    live_x_ = x;
    live_y_ = y;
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
    // Above the picture (the menu bar strip) the buttons belong to the menu.
    if (cursor_y_ < 0) {
        state_[kLButton] = 0;
        state_[kRButton] = 0;
    }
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
