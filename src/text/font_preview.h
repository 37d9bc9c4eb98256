#pragma once
// The settings dialog's font sample: three lines of the same characters, drawn by the
// game's own renderer the way messages are drawn.
#include <cstdint>
#include <string_view>

namespace lv::graphics {
class Surface;
}

namespace lv::text {

class TextRenderer;

// "Aaあぁアァ亜以宇江尾" (Shift-JIS).
inline constexpr std::string_view kPreviewText =
    "Aa\x82\xa0\x82\x9f\x83\x41\x83\x40\x88\x9f\x88\xc8\x89\x46\x8d\x5d\x94\xf6";
// The sample's picture. Wide enough for the whole sample at height 23 with any Japanese
// face (the original's 200 pixels cut 江 and lose 尾).
inline constexpr int kPreviewWidth = 264;
inline constexpr int kPreviewHeight = 100;
// The fill behind the sample: red 0, green 128, blue 128, opaque.
inline constexpr uint32_t kPreviewBackground = 0xFF008080u;

// Fills `target` and draws the sample with `face` (Shift-JIS, as the settings hold it),
// the glyph format `level` (an invalid one keeps the renderer's) and the shadow. The
// renderer's slots 10, 11 and 12 are defined (heights 17, 23, 23) and its target becomes
// `target`. Each line's box runs to the picture's right edge; false when a line did not
// fit whole.
bool draw_font_preview(TextRenderer& renderer, graphics::Surface& target, std::string_view face,
                       int level, bool shadow);

}  // namespace lv::text
