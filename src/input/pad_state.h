#pragma once
// The selected pad's buttons and stick with pressed and released latches, keyed by pad
// code: 48 + n is button n (n < 32), 80/81/82/83 are the stick pushed up/down/left/right
// past half way. Like KeyState, the platform feeds events between ticks and `update`
// takes the snapshot every query of that tick reads.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lv::input {

namespace pad_code {
inline constexpr int kFirstButton = 48;
inline constexpr int kButtons = 32;
inline constexpr int kUp = 80;
inline constexpr int kDown = 81;
inline constexpr int kLeft = 82;
inline constexpr int kRight = 83;
inline constexpr int kNone = 255;
}  // namespace pad_code

// Whether `code` names a button or a direction; anything else is "not assigned".
inline bool valid_pad_code(int code) {
    return code >= pad_code::kFirstButton && code <= pad_code::kRight;
}

class PadState {
  public:
    // Live input from the platform (between ticks). Axis: 0 = x, 1 = y, value -100..100.
    void on_button(int button, bool down);
    void on_axis(int axis, int value);
    // The pad is gone: everything is up, and nothing held reports a release either.
    void release_all();

    void update();

    bool pressed(int code);
    bool released(int code);
    bool down(int code) const;
    // Codes held now report no press until released.
    void reset_edges();

    int axis_x() const { return x_; }
    int axis_y() const { return y_; }

  private:
    // How far the stick is pushed in a direction (negated for up and left).
    int push(int code) const;

    static constexpr int kDirections = 4;
    std::array<uint8_t, pad_code::kButtons> live_{};
    std::array<uint8_t, pad_code::kButtons> went_down_{};
    std::array<uint8_t, pad_code::kButtons> state_{};
    std::array<uint8_t, pad_code::kButtons> pressed_{};
    std::array<uint8_t, pad_code::kButtons> released_{};
    std::array<uint8_t, kDirections> dir_pressed_{};
    std::array<uint8_t, kDirections> dir_released_{};
    int live_x_ = 0, live_y_ = 0;
    int x_ = 0, y_ = 0;
};

}  // namespace lv::input
