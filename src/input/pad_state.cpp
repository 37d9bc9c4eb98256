/*
 * Keeps the pad's live buttons and stick from platform events and takes a per-tick snapshot in
 * update for the queries. Buttons are read from the snapshot bits. Directions come from the stick
 * position, with push turning a code into a signed amount that must exceed 50. Pressed and
 * released use per-code latches, in separate arrays for buttons and directions.
 */
#include "input/pad_state.h"

namespace lv::input {

namespace {
constexpr int kThreshold = 50;  // the stick counts as pushed beyond this (of 100)

bool is_button(int code) {
    return code >= pad_code::kFirstButton && code < pad_code::kFirstButton + pad_code::kButtons;
}
bool is_direction(int code) {
    return code >= pad_code::kUp && code <= pad_code::kRight;
}
}  // namespace

void PadState::on_button(int button, bool down) {
    if (button < 0 || button >= pad_code::kButtons) return;
    const auto b = static_cast<size_t>(button);
    live_[b] = down ? 1 : 0;
    // A press and release between two snapshots must still be seen as one press.
    if (down) went_down_[b] = 1;
}

void PadState::on_axis(int axis, int value) {
    // Values are clamped to -100..100; axes other than 0 and 1 are ignored.
    const int v = value < -100 ? -100 : value > 100 ? 100 : value;
    if (axis == 0) live_x_ = v;
    if (axis == 1) live_y_ = v;
}

void PadState::release_all() {
    live_.fill(0);
    went_down_.fill(0);
    state_.fill(0);
    pressed_.fill(0);
    released_.fill(0);
    dir_pressed_.fill(0);
    dir_released_.fill(0);
    live_x_ = live_y_ = x_ = y_ = 0;
}

void PadState::update() {
    for (size_t i = 0; i < state_.size(); ++i) {
        state_[i] = (live_[i] || went_down_[i]) ? 0x80 : 0;
        went_down_[i] = 0;
    }
    x_ = live_x_;
    y_ = live_y_;
}

// Up and left are negated so that each direction reads positive when pushed its way: y = -70 gives
// kUp 70, past the threshold, and kDown -70.
int PadState::push(int code) const {
    switch (code) {
        case pad_code::kUp:
            return -y_;
        case pad_code::kDown:
            return y_;
        case pad_code::kLeft:
            return -x_;
        default:
            return x_;
    }
}

bool PadState::down(int code) const {
    if (is_button(code))
        return (state_[static_cast<size_t>(code - pad_code::kFirstButton)] & 0x80) != 0;
    if (is_direction(code)) return push(code) > kThreshold;
    return false;
}

bool PadState::pressed(int code) {
    if (is_button(code)) {
        uint8_t& latch = pressed_[static_cast<size_t>(code - pad_code::kFirstButton)];
        if (!down(code)) {
            latch = 0;
        } else if (latch == 0) {
            latch = 1;
            return true;
        }
        return false;
    }
    if (!is_direction(code)) return false;
    uint8_t& latch = dir_pressed_[static_cast<size_t>(code - pad_code::kUp)];
    // A direction fires once per push beyond 50 and rearms only when the stick drops back to 50 or
    // less.
    if (push(code) <= kThreshold) {
        latch = 0;
    } else if (latch != 1) {
        latch = 1;
        return true;
    }
    return false;
}

bool PadState::released(int code) {
    uint8_t* latch = nullptr;
    if (is_button(code))
        latch = &released_[static_cast<size_t>(code - pad_code::kFirstButton)];
    else if (is_direction(code))
        latch = &dir_released_[static_cast<size_t>(code - pad_code::kUp)];
    else
        return false;
    // As with buttons, a release needs one call that sees the code held, then a later one that
    // sees it let go.
    if (*latch == 0) {
        *latch = down(code) ? 1 : 0;
        return false;
    }
    if (down(code)) return false;
    *latch = 0;
    return true;
}

void PadState::reset_edges() {
    pressed_.fill(1);
    released_.fill(0);
    dir_pressed_.fill(1);
    dir_released_.fill(0);
}

}  // namespace lv::input
