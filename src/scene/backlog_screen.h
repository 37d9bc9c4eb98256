#pragma once
// The backlog screen: the messages of the log drawn over a darkened copy of the picture,
// one under the other, each in the message font and laid out as the message window lays
// it out. The caller keeps the picture as it was and puts it back on closing.
#include <span>
#include <string_view>
#include <vector>

#include "graphics/surface.h"
#include "platform/platform.h"

namespace lv::text {
class TextRenderer;
}  // namespace lv::text

namespace lv::scene {

struct BacklogItem {
    std::string_view text;  // Shift-JIS, line feeds start new lines
    bool voiced = false;    // marked, and lit under the mouse: a click plays it again
};

// Where the entries go on a width x height picture whose message area is `message_area`
// (the same width, so lines break where they broke in the window; centred).
platform::Rect backlog_area(const platform::Rect& message_area, int width, int height);

// The height in pixels each item needs at `width` in the renderer's current font; an item
// longer than `max_height` is cut there.
std::vector<int> measure_backlog(text::TextRenderer& text, std::span<const BacklogItem> items,
                                 int width, int max_height);

// The largest first entry for which the items from it to the last fit into `area_height`:
// where the backlog opens, with the newest message at the bottom.
int backlog_last_top(std::span<const int> heights, int area_height);

// Draws `background` darkened onto `screen`, then the items from `top` on for as long as
// they fit, in the renderer's current font. `hovered` (an item index, -1 none) is lit when
// it is voiced. Returns the rectangles of the items drawn, the first for `top`.
std::vector<platform::Rect> draw_backlog(graphics::Surface& screen,
                                         const graphics::Surface& background,
                                         text::TextRenderer& text,
                                         std::span<const BacklogItem> items,
                                         std::span<const int> heights, int top,
                                         const platform::Rect& area, int hovered);

}  // namespace lv::scene
