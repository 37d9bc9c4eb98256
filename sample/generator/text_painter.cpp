/*
 * Rasterises one line of UTF-8 text through the runtime's text renderer into an offscreen mask and
 * blends it into a Canvas. The text is converted to Shift-JIS and measured glyph by glyph. draw
 * then paints the mask in three passes: a blurred offset shadow, a dilated outline and the glyphs,
 * each later layer covering the earlier ones. Fonts are defined on first use for each size and
 * face and kept in the renderer.
 */
#include "text_painter.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "graphics/surface.h"
#include "sjis_name.h"
#include "text/char_code.h"
#include "text/glyph_format.h"

namespace sample {
TextPainter::TextPainter() {
    // Eight-bit grey glyphs, read back later as mask coverage.
    renderer_.set_glyph_format(lv::text::kGray8Bitmap);
    renderer_.set_line_spacing(0);
}

void TextPainter::select(const TextStyle& style) {
    // One slot per size and face: size 23 gothic is 46 and size 23 mincho is 47, so each font is
    // defined once and reused.
    const int id = style.size * 2 + (style.face == Face::Mincho ? 1 : 0);
    if (!renderer_.find_slot(id)) {
        // "ＭＳ ゴシック" / "ＭＳ 明朝": the renderer resolves them to the installed
        // Japanese gothic and mincho.
        const std::string name = sjis(style.face == Face::Mincho ? "ＭＳ 明朝" : "ＭＳ ゴシック");
        if (!renderer_.define_font(style.size, name, 0, id))
            throw std::runtime_error("no Japanese font found (install fonts-ipafont)");
    }
    renderer_.select_font(id);
}

int TextPainter::measure(std::string_view utf8, const TextStyle& style) {
    select(style);
    const std::string text = sjis(utf8);
    int width = 0;
    // Walks the Shift-JIS characters and sums their advances; a zero-length code stops the walk.
    for (size_t pos = 0; pos < text.size();) {
        const lv::text::CharCode c = lv::text::char_code(text, pos);
        if (c.length == 0) break;
        width += renderer_.text_extent(c.code).cx;
        pos += static_cast<size_t>(c.length);
    }
    return width;
}

int TextPainter::draw(Canvas& canvas, std::string_view utf8, double x, double y,
                      const TextStyle& style) {
    const int width = measure(utf8, style);
    // Empty or zero-width text draws nothing and returns 0.
    if (width == 0) return 0;
    const std::string text = sjis(utf8);
    // A margin for the outline and shadow plus 2 pixels: outline 2 and shadow 1.5 give ceil(3.5)+2
    // = 6.
    const int pad = static_cast<int>(std::ceil(style.outline + style.shadow)) + 2;
    lv::graphics::Surface mask(width + 2 * pad + 4, style.size + 2 * pad + 4);
    renderer_.set_target(&mask);
    renderer_.draw_text(pad, pad, width + 4, style.size + 4, text);
    // The mask is local to this call, so the renderer is detached from it before it goes.
    renderer_.set_target(nullptr);
    auto coverage = [&](int mx, int my) {
        if (mx < 0 || my < 0 || mx >= mask.width() || my >= mask.height()) return 0.0;
        // Coverage is the top eight bits of the mask pixel, scaled to 0..1. Outside the mask it is
        // 0, which lets the shadow and outline loops read past the edges.
        return (mask.at(mx, my) >> 24) / 255.0;
    };
    // The mask's origin sits pad pixels up and to the left, so the glyph cell lands at the rounded
    // (x, y).
    const int ox = static_cast<int>(std::lround(x)) - pad,
              oy = static_cast<int>(std::lround(y)) - pad;
    if (style.shadow > 0) {
        const int s = static_cast<int>(std::lround(style.shadow));
        // The shadow is the mask moved down and right by s, softened by a 3×3 average and blended
        // as 60% black. The loops reach s past the mask to cover the shifted copy.
        for (int my = 0; my < mask.height() + s; ++my)
            for (int mx = 0; mx < mask.width() + s; ++mx) {
                double k = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) k += coverage(mx - s + dx, my - s + dy);
                if (k > 0) canvas.blend(ox + mx, oy + my, {0, 0, 0, 0.6}, std::min(1.0, k / 9));
            }
    }
    if (style.outline > 0) {
        const int r = static_cast<int>(std::ceil(style.outline));
        for (int my = -r; my < mask.height() + r; ++my)
            for (int mx = -r; mx < mask.width() + r; ++mx) {
                double k = 0;
                // Outline coverage is the largest glyph coverage within a disc of radius outline;
                // the extra 0.5 lets the disc's rim pixels in.
                for (int dy = -r; dy <= r; ++dy)
                    for (int dx = -r; dx <= r; ++dx)
                        if (dx * dx + dy * dy <= style.outline * style.outline + 0.5)
                            k = std::max(k, coverage(mx + dx, my + dy));
                if (k > 0) canvas.blend(ox + mx, oy + my, style.outline_colour, k);
            }
    }
    // The glyphs go last, so they sit on top of the outline and shadow.
    for (int my = 0; my < mask.height(); ++my)
        for (int mx = 0; mx < mask.width(); ++mx) {
            const double k = coverage(mx, my);
            if (k > 0) canvas.blend(ox + mx, oy + my, style.colour, k);
        }
    return width;
}

int TextPainter::draw_centred(Canvas& canvas, std::string_view utf8, double cx, double y,
                              const TextStyle& style) {
    const int width = measure(utf8, style);
    // Half the measured width is subtracted so the line centres on cx; draw measures again itself.
    return draw(canvas, utf8, cx - width / 2.0, y, style);
}

}  // namespace sample
