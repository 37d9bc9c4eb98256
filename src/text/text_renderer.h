#pragma once
// Draws game text (Shift-JIS, or UTF-8 for a game that says so) into 32-bit surfaces: a
// table of font slots, characters rasterised by FreeType in monochrome or one of three
// gray formats (optionally with a drop shadow), and three layouts for messages, typing
// and spread names.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persist/text_encoding.h"
#include "text/char_code.h"
#include "text/code_point_cache.h"
#include "text/font_slot.h"
#include "text/glyph_cache.h"
#include "text/glyph_format.h"

namespace lv::graphics {
class Surface;
}

namespace lv::text {

struct TextExtent {
    int cx = 0;  // advance of the character
    int cy = 0;  // cell height of the current slot
};

struct TextMetrics {
    int ascent = 0;  // top of the cell to the baseline
    int height = 0;  // cell height
};

class TextRenderer {
  public:
    static constexpr size_t kFaceNameMax = 31;  // bytes; longer names are cut here
    static constexpr int kMaxHeight = 512;      // larger cells are refused

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Rebuilds the slot with this id, or appends a new one, from a face name as
    // the settings hold it (Shift-JIS; ends at its first zero byte or after 31
    // bytes). The slot becomes current. False when no usable font was found or
    // the height is outside 1…kMaxHeight: the slot then exists but draws nothing.
    bool define_font(int height, std::string_view face_name, int weight, int32_t id);
    // Makes the first slot with this id current; an unknown id keeps the current one.
    void select_font(int32_t id);
    // Empties the font table and the glyph cache.
    void teardown();

    // Accepts kGlyphBitmap, kGray2Bitmap, kGray4Bitmap and kGray8Bitmap; ignores others.
    void set_glyph_format(int value);
    int glyph_format() const { return glyph_format_; }
    // A black copy of every character 2 pixels right and down, drawn first.
    void set_shadow(bool on) { shadow_ = on; }
    bool shadow() const { return shadow_; }
    void set_char_spacing(int pixels) { char_spacing_ = pixels; }
    int char_spacing() const { return char_spacing_; }
    void set_line_spacing(int pixels) { line_spacing_ = pixels; }
    // The line-breaking option (off by default, the original layout): a character that
    // must not start a line (line_breaking.h) takes the last character of the line
    // before it down with it.
    void set_line_breaking(bool on) { line_breaking_ = on; }
    bool line_breaking() const { return line_breaking_; }
    int line_spacing() const { return line_spacing_; }

    // How the game's texts are written, from its content file: their encoding (every
    // string given to the layouts is in it), their language (the font of every slot is
    // looked up for it, FontLocator::resolve) and whether messages wrap at spaces.
    // Defaults: Shift-JIS, "ja", by characters. A change rebuilds the slots.
    void set_text_settings(persist::TextEncoding encoding, std::string_view language,
                           bool wrap_words);
    persist::TextEncoding encoding() const { return encoding_; }
    // Word wrap: a line breaks at the last space that fits (that space is not drawn, and
    // the next line starts with the word after it); a word wider than the line breaks
    // inside it; line feeds break as always. It replaces the line-breaking option, whose
    // rule is for Japanese text.
    bool wrap_words() const { return wrap_words_; }

    // The glyph cache is on by default; it never changes what is drawn.
    void set_cache_enabled(bool on);
    bool cache_enabled() const { return cache_enabled_; }
    void clear_glyph_cache() { glyph_cache_.clear(); }
    size_t glyph_cache_size() const { return glyph_cache_.size(); }

    // The surface the layouts draw into; not owned. Null draws nothing.
    void set_target(graphics::Surface* target) { target_ = target; }
    graphics::Surface* target() const { return target_; }

    static CharCode char_code(std::string_view text, size_t pos) {
        return lv::text::char_code(text, pos);
    }
    // The character at `pos` in the renderer's encoding. In UTF-8 the code is the code
    // point, and a byte that starts no valid sequence is a one-byte character whose code
    // (0xDC00 + the byte, a lone surrogate) is no character.
    CharCode char_at(std::string_view text, size_t pos) const;

    const FontSlot* current_slot() const;
    const FontSlot* find_slot(int32_t id) const;
    size_t slot_count() const { return slots_.size(); }
    // Metrics of the current slot; zero without one.
    TextMetrics text_metrics() const;
    // Size of one character in the current slot: its advance and the cell height.
    TextExtent text_extent(uint32_t code);

    // Draws one character with its cell's top-left corner at (x, y) of a
    // `width`×`height` picture, shadow first when on. Spaces are not special here.
    void draw_glyph(int x, int y, uint32_t code, uint32_t* pixels, int width, int height);

    // Draws as much of `text` (Shift-JIS, ends at its first zero byte) as fits into
    // the area. Returns the byte offset of the first character that did not fit,
    // the text's length + 1 when all was drawn, and 0 when there is nothing to draw.
    uint32_t draw_text(int x, int y, int width, int height, std::string_view text);
    // Lays out characters 1…count as draw_text does; draws all of them when
    // `redraw_all`, else only character `count`. Returns the offset behind
    // character `count` (and the line feeds that follow it), the first offset that
    // did not fit, or the length + 1 when the text ended first.
    uint32_t draw_text_upto(int x, int y, int width, int height, std::string_view text, int count,
                            bool redraw_all);
    // Spreads the characters across the box with equal gaps before, between and
    // after them, on the bottom of the box. Returns the number of characters drawn;
    // 0 (nothing drawn) when they leave no gap.
    uint32_t draw_text_spread(int x, int y, int width, int height, std::string_view text);

  private:
    FontSlot* current();
    bool build(FontSlot& slot);
    uint32_t face_key(const FontLocation& location, bool embolden, const FontLocation* fallback);
    // The glyph of `code` in `format` (0 = advance only): from the cache, or
    // rendered into `scratch`. Never null.
    const GlyphBitmap* fetch(FontSlot& slot, uint32_t code, int format, GlyphBitmap& scratch);
    uint32_t layout(int x, int y, int width, int height, std::string_view text, int count,
                    bool redraw_all);
    void draw_char(int64_t x, int64_t y, uint32_t code);
    // With line breaking on: whether the character at `offset`, placed at `px` (not the
    // line's start) with `advance`, must go down to the next line because the character
    // after it would start that line and may not.
    bool moves_down_with_next(std::string_view text, size_t offset, uint32_t code, int64_t px,
                              int64_t advance, int64_t right);
    // With word wrap: where lines break in the whole of `text` from `offset` on a line
    // starting at `x`, so that a message being typed never moves a word to the next line.
    struct WordBreaks {
        std::vector<size_t> wraps;   // characters that start a new line
        std::vector<size_t> spaces;  // spaces a line ends at: not drawn, no advance
    };
    WordBreaks word_breaks(std::string_view text, size_t offset, int64_t x, int64_t right);
    std::optional<char32_t> to_unicode(uint32_t code);
    bool is_blank(uint32_t code) const;

    std::vector<FontSlot> slots_;
    size_t current_slot_ = 0;  // 1-based position in slots_; 0 = none
    bool shadow_ = false;
    int glyph_format_ = kGray8Bitmap;
    int char_spacing_ = 0;
    int line_spacing_ = 10;
    bool line_breaking_ = false;
    persist::TextEncoding encoding_ = persist::TextEncoding::shift_jis;
    std::string language_ = "ja";
    bool wrap_words_ = false;
    bool cache_enabled_ = true;
    GlyphCache glyph_cache_;
    GlyphBitmap scratch_;
    CodePointCache code_points_;
    graphics::Surface* target_ = nullptr;
    std::map<std::string, uint32_t> face_keys_;
    FontFiles font_files_;
};

}  // namespace lv::text
