#pragma once
// Keyboard navigation of on-screen buttons: an arrow key moves the mouse cursor onto the
// next or previous button, so the next tick's hover test highlights it.
#include <optional>
#include <span>

#include "game/engine.h"
#include "platform/platform.h"

namespace lv::game {

enum class Direction { None, Up, Down, Left, Right };

struct CursorPoint {
    int x = 0, y = 0;
};

// The first arrow key pressed this tick, in the order up, down, left, right.
Direction read_direction(Engine& e);

// The common rule: the current item is the one the mouse lies strictly inside; down and
// right go to the next item (wrapping), up and left to the previous (wrapping); with no
// current item down/right take the first and up/left the last. Gives the chosen item's
// top-left corner plus (1, 1), or nothing when there are no items or no direction.
std::optional<CursorPoint> next_item(std::span<const platform::Rect> items, int mouse_x,
                                     int mouse_y, Direction d);

// For the running screen (by mode_id): on the choice screen (42) `argument` is the number
// of choices shown. Screens without buttons of their own send the cursor to (0, 0).
void place_cursor(Engine& e, int mouse_x, int mouse_y, int argument);

}  // namespace lv::game
