#pragma once
// Keyboard and mouse state with pressed and released latches, keyed by Windows
// virtual-key numbers. The platform feeds events between ticks; `update` takes the
// per-tick snapshot that every query of that tick reads.
#include <array>
#include <cstdint>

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
    static bool valid(int vk) { return vk >= 0 && vk < 256; }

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
};

}  // namespace lv::input
