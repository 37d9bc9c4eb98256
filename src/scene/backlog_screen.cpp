#include "scene/backlog_screen.h"

#include <algorithm>

#include "text/text_renderer.h"

namespace lv::scene {

namespace {
// Darkening of the picture behind the entries (of 255), and the light over the entry under
// the mouse.
constexpr int kDim = 176;
constexpr int kHoverLight = 48;
constexpr int kGap = 14;     // between two entries
constexpr int kMargin = 24;  // above the first and below the last row of the area
constexpr int kFallbackWidth = 540;
// "♪": the mark of an entry whose voice can be heard again, in the game's encoding.
std::string_view voice_mark(const text::TextRenderer& text) {
    return text.encoding() == persist::TextEncoding::utf8 ? "\xE2\x99\xAA" : "\x81\xf4";
}
constexpr int kMaxLines = 32;
}  // namespace

platform::Rect backlog_area(const platform::Rect& message_area, int width, int height) {
    // Room is left on the left for the voice mark.
    const int w = std::clamp(message_area.w > 0 ? message_area.w : kFallbackWidth, 1,
                             std::max(1, width - 2 * kMargin - 32));
    return {(width - w) / 2 + 16, kMargin, w, std::max(0, height - 2 * kMargin)};
}

std::vector<int> measure_backlog(text::TextRenderer& text, std::span<const BacklogItem> items,
                                 int width, int max_height) {
    // The renderer's own layout decides the lines: each item is laid out into a growing
    // number of lines on a scratch surface until all of it fits.
    graphics::Surface scratch(1, 1);
    graphics::Surface* const old_target = text.target();
    text.set_target(&scratch);
    const int cell = std::max(1, text.text_metrics().height);
    const int step = cell + text.line_spacing();
    std::vector<int> heights;
    heights.reserve(items.size());
    for (const BacklogItem& item : items) {
        int height = cell;
        for (int lines = 1; lines <= kMaxLines; ++lines) {
            height = std::min(cell + (lines - 1) * step, max_height);
            const uint32_t end = text.draw_text(0, 0, width, height, item.text);
            if (end == 0 || end > item.text.size() || height >= max_height) break;
        }
        heights.push_back(height);
    }
    text.set_target(old_target);
    return heights;
}

int backlog_last_top(std::span<const int> heights, int area_height) {
    int top = static_cast<int>(heights.size());
    int used = 0;
    while (top > 0) {
        const int next = used + heights[static_cast<size_t>(top - 1)] + (used > 0 ? kGap : 0);
        if (next > area_height && used > 0) break;
        used = next;
        --top;
    }
    return std::min(top, std::max(0, static_cast<int>(heights.size()) - 1));
}

std::vector<platform::Rect> draw_backlog(graphics::Surface& screen,
                                         const graphics::Surface& background,
                                         text::TextRenderer& text,
                                         std::span<const BacklogItem> items,
                                         std::span<const int> heights, int top,
                                         const platform::Rect& area, int hovered) {
    background.copy_to(screen, false);
    screen.tint_all(0, 0, 0, kDim);
    std::vector<platform::Rect> rows;
    graphics::Surface* const old_target = text.target();
    text.set_target(&screen);
    const int mark_width = text.text_extent(text.char_at(voice_mark(text), 0).code).cx;
    int y = area.y;
    const size_t count = std::min(items.size(), heights.size());
    for (size_t i = top < 0 ? 0 : static_cast<size_t>(top); i < count; ++i) {
        const int h = heights[i];
        // The first entry is always drawn, even when it is taller than the area.
        if (!rows.empty() && y + h > area.y + area.h) break;
        const platform::Rect row{area.x, y, area.w, h};
        if (items[i].voiced) {
            if (static_cast<int>(i) == hovered)
                screen.tint(row.x - mark_width - 12, row.y - kGap / 2, row.w + mark_width + 20,
                            row.h + kGap, 255, 255, 255, kHoverLight);
            text.draw_text(row.x - mark_width - 6, row.y, mark_width, h, voice_mark(text));
        }
        text.draw_text(row.x, row.y, row.w, row.h, items[i].text);
        rows.push_back(row);
        y += h + kGap;
    }
    text.set_target(old_target);
    return rows;
}

}  // namespace lv::scene
