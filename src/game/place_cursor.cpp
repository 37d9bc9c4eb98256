/*
 * Moves the mouse cursor onto a button in response to an arrow key or pad direction.
 * read_direction picks one direction per tick. next_item finds the button the mouse lies strictly
 * inside and steps to its neighbour. place_cursor applies this to the choice screen's rectangles
 * and, on any other screen, warps the cursor to (0, 0).
 */
#include "game/place_cursor.h"

#include <algorithm>

#include "game/story_modes.h"

namespace lv::game {

namespace vk = platform::vk;

namespace {
// Points on an edge count as outside, so the (x + 1, y + 1) point next_item returns is inside any
// rectangle at least 2 wide and 2 high.
bool strictly_inside(const platform::Rect& r, int x, int y) {
    return r.x < x && x < r.x + r.w && r.y < y && y < r.y + r.h;
}
}  // namespace

Direction read_direction(Engine& e) {
    namespace pad = input::pad_code;
    if (e.keys.key_pressed(vk::Up) || e.pad_pressed(pad::kUp)) return Direction::Up;
    if (e.keys.key_pressed(vk::Down) || e.pad_pressed(pad::kDown)) return Direction::Down;
    if (e.keys.key_pressed(vk::Left) || e.pad_pressed(pad::kLeft)) return Direction::Left;
    if (e.keys.key_pressed(vk::Right) || e.pad_pressed(pad::kRight)) return Direction::Right;
    return Direction::None;
}

std::optional<CursorPoint> next_item(std::span<const platform::Rect> items, int mouse_x,
                                     int mouse_y, Direction d) {
    if (items.empty() || d == Direction::None) return std::nullopt;
    const int n = static_cast<int>(items.size());
    int current = -1;
    for (int i = 0; i < n; ++i)
        if (strictly_inside(items[static_cast<size_t>(i)], mouse_x, mouse_y)) {
            current = i;
            break;
        }
    const bool forward = d == Direction::Down || d == Direction::Right;
    int target;
    if (current < 0)
        target = forward ? 0 : n - 1;
    else
        target = forward ? (current + 1) % n : (current + n - 1) % n;
    const platform::Rect& r = items[static_cast<size_t>(target)];
    return CursorPoint{r.x + 1, r.y + 1};
}

void place_cursor(Engine& e, int mouse_x, int mouse_y, int argument) {
    const Direction d = read_direction(e);
    if (d == Direction::None) return;
    int x = 0, y = 0;
    if (e.mode_id == kChoiceMode) {
        const auto& rects = e.compositor.overlay().choice_rects();
        // Only the first `argument` rectangles are searched, never more than three. A zero or
        // negative argument gives an empty span, so next_item returns nothing and the cursor is
        // not moved.
        const size_t count = static_cast<size_t>(std::clamp(argument, 0, 3));
        const auto target = next_item({rects.data(), count}, mouse_x, mouse_y, d);
        if (!target) return;
        x = target->x;
        y = target->y;
    }
    e.platform.warp_cursor(x, y);
}

}  // namespace lv::game
