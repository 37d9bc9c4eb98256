/*
 * Draws the three-line font sample: it defines slots 10–12 with the face, sets the renderer's
 * target, format and shadow, and then draws the same text into each line's box.
 */
#include "text/font_preview.h"

#include "graphics/surface.h"
#include "text/text_renderer.h"

namespace lv::text {

bool draw_font_preview(TextRenderer& renderer, graphics::Surface& target, std::string_view face,
                       int level, bool shadow) {
    struct Line {
        int32_t slot;
        int height;
        int y;
    };
    static constexpr Line kLines[] = {{10, 17, 2}, {11, 23, 20}, {12, 23, 45}};
    static constexpr int kLeft = 5;
    static constexpr int kBoxHeight = 20;

    for (const Line& line : kLines) renderer.define_font(line.height, face, 0, line.slot);
    target.fill(0, 128, 128, 255);
    renderer.set_target(&target);
    renderer.set_glyph_format(level);
    renderer.set_shadow(shadow);
    bool whole = true;
    for (const Line& line : kLines) {
        // The sample shows glyphs rendered now, never cached ones.
        renderer.clear_glyph_cache();
        renderer.select_font(line.slot);
        // The 20-byte sample counts as whole only when draw_text returns 21; every line is still
        // drawn after one falls short.
        const uint32_t end =
            renderer.draw_text(kLeft, line.y, target.width() - kLeft, kBoxHeight, kPreviewText);
        whole = whole && end == kPreviewText.size() + 1;
    }
    return whole;
}

}  // namespace lv::text
