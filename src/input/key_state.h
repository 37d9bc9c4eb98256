#pragma once
// Keyboard and mouse state with pressed and released latches, keyed by Windows
// virtual-key numbers. The platform feeds events between ticks; `update` takes the
// per-tick snapshot that every query of that tick reads.
//
// A snapshot shows the pointer where its mouse button last changed: the pointer's moves
// and the buttons' changes after a button's change wait for the next snapshot. A click
// and a move off the item between two ticks (a quick player, or a browser that delivers
// a tick's input at once) would otherwise show the release away from the item it was
// let go over.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lv::input {

class KeyState {
  public:
    // Live input from the platform (between ticks).
    void on_key(int vk, bool down);
    void on_cursor(int x, int y);
    // Wheel steps, positive up; they add up until the next snapshot.
    void on_wheel(int steps);

    // Per-tick snapshot. Returns the cursor visibility change the caller must apply:
    // +1 show, -1 hide, 0 none.
    int update();

    bool key_pressed(int vk);
    bool key_released(int vk);
    bool key_down(int vk) const;
    int cursor_x() const { return cursor_x_; }
    int cursor_y() const { return cursor_y_; }
    bool cursor_in(int x, int y, int width, int height) const;
    // The wheel steps of this tick (positive up); taking them leaves 0 for the tick.
    int take_wheel();

    // Keys held now report no press until released.
    void reset_key_edges();
    void queue_click() { click_queued_ = true; }
    bool click_queued() const { return click_queued_; }
    // True (and the cursor must be shown) when the cursor was hidden.
    bool wake_cursor();
    bool cursor_visible() const { return cursor_visible_; }
    int idle_count() const { return idle_count_; }

  private:
    // A button's change or a move (vk 0) held for the next snapshot.
    struct Held {
        int vk;
        bool down;
        int x, y;
    };
    // More held input than this (a flood while no tick runs) is taken at once.
    static constexpr size_t kMaxHeld = 64;

    static bool valid(int vk) { return vk >= 0 && vk < 256; }
    static bool is_button(int vk);
    bool holding() const { return button_changed_ || !held_.empty(); }
    void hold(const Held& h);
    void apply_key(int vk, bool down);
    void apply_held();

    std::array<uint8_t, 256> live_{};       // current down state from events
    std::array<uint8_t, 256> went_down_{};  // went down since the last snapshot
    std::array<uint8_t, 256> state_{};      // snapshot: 0x80 = down
    std::array<uint8_t, 256> pressed_{};
    std::array<uint8_t, 256> released_{};
    int live_wheel_ = 0;
    int wheel_ = 0;
    int live_x_ = 0, live_y_ = 0;
    int cursor_x_ = 0, cursor_y_ = 0;
    int prev_x_ = 0, prev_y_ = 0;
    int idle_count_ = 0;
    bool cursor_visible_ = true;
    bool click_queued_ = false;
    bool button_changed_ = false;  // a mouse button changed since the last snapshot
    std::vector<Held> held_;
};

}  // namespace lv::input
