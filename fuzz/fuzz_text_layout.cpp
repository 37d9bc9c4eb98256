// Lays out arbitrary bytes as Shift-JIS text in arbitrary areas with every glyph
// format; nothing may be read or written outside the text and the surface.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "graphics/surface.h"
#include "persist/shift_jis.h"
#include "text/text_renderer.h"

namespace {

lv::text::TextRenderer& renderer() {
    static lv::text::TextRenderer r;
    static const bool ready = [] {
        const std::string face = lv::persist::utf8_to_sjis("ＭＳ ゴシック").value_or("");
        constexpr int kHeights[] = {23, 23, 32, 48, 17, 14};
        for (int id = 0; id < 6; ++id) r.define_font(kHeights[id], face, 0, id);
        return true;
    }();
    (void)ready;
    return r;
}

int16_t take16(const uint8_t*& data, size_t& size) {
    int16_t v = 0;
    if (size >= 2) {
        std::memcpy(&v, data, 2);
        data += 2;
        size -= 2;
    }
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    const uint8_t mode = data[0], slot = data[1];
    data += 2;
    size -= 2;
    const int x = take16(data, size), y = take16(data, size);
    const int width = take16(data, size), height = take16(data, size);
    const int count = take16(data, size);

    static lv::graphics::Surface surface(160, 120);
    lv::text::TextRenderer& r = renderer();
    r.select_font(slot % 6);
    r.set_glyph_format(lv::text::glyph_format_for_position(mode & 3));
    r.set_shadow(mode & 4);
    r.set_line_spacing((mode & 8) ? -30 : 10);
    // The line-breaking option looks one character ahead: on for half the inputs.
    r.set_line_breaking(slot & 0x80);
    r.set_target(&surface);
    // The text is not terminated: the layout must stop at the end of the input.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    switch ((mode >> 4) % 3) {
        case 0:
            r.draw_text(x, y, width, height, text);
            break;
        case 1:
            r.draw_text_upto(x, y, width, height, text, count, mode & 0x80);
            break;
        default:
            r.draw_text_spread(x, y, width, height, text);
            break;
    }
    return 0;
}
