/*
 * Lays out and draws game text through a table of font slots, one of which is current by 1-based
 * position. define_font and set_text_settings build a slot's face, with a Japanese fallback face
 * for other languages, and number it with a face key. fetch turns a code into an advance or a
 * glyph bitmap, cached by face key, height, format and code, and draw_glyph blends it into the
 * target. layout places characters line by line, wrapping by width, by the line-breaking rule or
 * by precomputed word breaks, while draw_text_spread sets one row with even gaps.
 */
#include "text/text_renderer.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "graphics/surface.h"
#include "text/connected_dash.h"
#include "text/glyph_blender.h"
#include "text/line_breaking.h"

namespace lv::text {
namespace {

constexpr uint32_t kIdeographicSpace = 0x8140;         // "　" in Shift-JIS
constexpr uint32_t kIdeographicSpaceUnicode = 0x3000;  // and in Unicode
// A UTF-8 byte that starts no character: a lone surrogate, which no font draws.
constexpr uint32_t kInvalidByteCode = 0xDC00;
constexpr int kShadowOffset = 2;

// word_breaks appends offsets in text order, so both of its lists are ascending, which
// binary_search needs. A repeated offset does no harm.
bool contains(const std::vector<size_t>& sorted, size_t offset) {
    return std::binary_search(sorted.begin(), sorted.end(), offset);
}

}  // namespace

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() = default;

FontSlot* TextRenderer::current() {
    // The bounds test also covers a position left over after slots_ shrank.
    return current_slot_ == 0 || current_slot_ > slots_.size() ? nullptr
                                                               : &slots_[current_slot_ - 1];
}

const FontSlot* TextRenderer::current_slot() const {
    return current_slot_ == 0 || current_slot_ > slots_.size() ? nullptr
                                                               : &slots_[current_slot_ - 1];
}

const FontSlot* TextRenderer::find_slot(int32_t id) const {
    for (const FontSlot& slot : slots_)
        if (slot.id == id) return &slot;
    return nullptr;
}

// Numbers each distinct combination of font file, face index, emboldening and fallback face,
// starting at 1, so 0 can mean no face. The zero-byte separators keep neighbouring fields from
// running together. A name that was already seen keeps its first number because emplace does not
// overwrite, and teardown leaves the map alone, so keys stay stable.
uint32_t TextRenderer::face_key(const FontLocation& location, bool embolden,
                                const FontLocation* fallback) {
    std::string name = location.file;
    name += '\0';
    name += std::to_string(location.index);
    name += '\0';
    name += embolden ? 'b' : 'r';
    if (fallback) {
        name += '\0';
        name += fallback->file;
        name += '\0';
        name += std::to_string(fallback->index);
    }
    const auto [it, added] = face_keys_.emplace(std::move(name), face_keys_.size() + 1);
    return it->second;
}

bool TextRenderer::build(FontSlot& slot) {
    // Everything is cleared first, so a slot whose build fails has no face, key 0, and draws
    // nothing.
    slot.face.reset();
    slot.fallback.reset();
    slot.location.reset();
    slot.face_key = 0;
    if (slot.height < 1 || slot.height > kMaxHeight) return false;
    slot.location = FontLocator::resolve(slot.face_name, slot.weight, language_);
    if (!slot.location) return false;
    // Windows thickens a face that has no weight as heavy as the one asked for.
    const bool embolden =
        slot.weight >= 600 && slot.location->weight < FontLocator::fontconfig_weight(600);
    slot.face = FontFace::open(font_files_.get(slot.location->file), slot.location->index,
                               slot.height, embolden);
    if (!slot.face) return false;
    std::optional<FontLocation> japanese;
    // The Japanese fallback is only opened when it lives in a different file from the main face;
    // otherwise it would add nothing.
    if (language_ != "ja") {
        japanese = FontLocator::resolve(slot.face_name, slot.weight, "ja");
        if (japanese && japanese->file != slot.location->file)
            slot.fallback = FontFace::open(font_files_.get(japanese->file), japanese->index,
                                           slot.height, false);
    }
    // The key includes the fallback because the fallback changes which glyph a code gets.
    slot.face_key = face_key(*slot.location, embolden, slot.fallback ? &*japanese : nullptr);
    return true;
}

bool TextRenderer::define_font(int height, std::string_view face_name, int weight, int32_t id) {
    // The slot is unset while the table may grow, then set again after the build, even when the
    // build fails.
    current_slot_ = 0;
    size_t position = 0;
    while (position < slots_.size() && slots_[position].id != id) ++position;
    if (position == slots_.size()) {
        slots_.emplace_back();
        slots_.back().id = id;
    }
    FontSlot& slot = slots_[position];
    face_name = face_name.substr(0, std::min(text_length(face_name), kFaceNameMax));
    // A default-constructed view has a null data pointer and size 0, so an empty name is assigned
    // instead.
    slot.face_name.assign(face_name.data() ? face_name.data() : "", face_name.size());
    slot.height = height;
    slot.weight = weight;
    const bool ok = build(slot);
    current_slot_ = position + 1;
    return ok;
}

void TextRenderer::select_font(int32_t id) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].id == id) {
            current_slot_ = i + 1;
            return;
        }
    }
}

void TextRenderer::teardown() {
    current_slot_ = 0;
    slots_.clear();
    glyph_cache_.clear();
}

void TextRenderer::set_text_settings(persist::TextEncoding encoding, std::string_view language,
                                     bool wrap_words) {
    wrap_words_ = wrap_words;
    // wrap_words is stored above even when nothing else changes. Only a change of encoding or
    // language costs a rebuild.
    if (encoding == encoding_ && language == language_) return;
    encoding_ = encoding;
    language_ = std::string(language);
    // Codes now stand for other characters, and the slots for other faces.
    glyph_cache_.clear();
    // A slot that fails to rebuild stays in the table with no face.
    for (FontSlot& slot : slots_) build(slot);
}

CharCode TextRenderer::char_at(std::string_view text, size_t pos) const {
    // Past the end, UTF-8 gives an empty CharCode. An invalid byte such as 0xFF becomes code
    // 0xDCFF with length 1, so layouts still advance over it.
    if (encoding_ == persist::TextEncoding::shift_jis) return char_code(text, pos);
    if (pos >= text.size()) return {};
    if (const auto cp = persist::utf8_code_point_at(text, pos))
        return {*cp, static_cast<int>(persist::utf8_sequence_length(text, pos))};
    return {kInvalidByteCode + static_cast<uint8_t>(text[pos]), 1};
}

std::optional<char32_t> TextRenderer::to_unicode(uint32_t code) {
    if (encoding_ == persist::TextEncoding::shift_jis) return code_points_.to_unicode(code);
    // Surrogates are refused, and with them every code that char_at gives an invalid byte.
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return static_cast<char32_t>(code);
}

bool TextRenderer::is_blank(uint32_t code) const {
    return code == ' ' ||
           code == (encoding_ == persist::TextEncoding::shift_jis ? kIdeographicSpace
                                                                  : kIdeographicSpaceUnicode);
}

void TextRenderer::set_glyph_format(int value) {
    if (is_glyph_format(value)) glyph_format_ = value;
}

void TextRenderer::set_cache_enabled(bool on) {
    cache_enabled_ = on;
    if (!on) glyph_cache_.clear();
}

TextMetrics TextRenderer::text_metrics() const {
    const FontSlot* slot = current_slot();
    if (slot == nullptr) return {};
    // A slot whose build failed still reports its height, with ascent 0.
    return {slot->face ? slot->face->ascent() : 0, slot->height};
}

const GlyphBitmap* TextRenderer::fetch(FontSlot& slot, uint32_t code, int format,
                                       GlyphBitmap& scratch) {
    // Format 0 (advance only) and each bitmap format have entries of their own, so measuring never
    // stores bitmaps.
    const GlyphKey key{slot.face_key, slot.height, format, code};
    if (cache_enabled_) {
        if (const GlyphBitmap* glyph = glyph_cache_.find(key)) return glyph;
    }
    scratch.metrics = {};
    scratch.levels.clear();
    if (slot.face) {
        // A code that is no character, or that the face lacks, measures as the
        // face's missing-glyph box and draws nothing.
        const std::optional<char32_t> unicode = to_unicode(code);
        FontFace* face = slot.face.get();
        uint32_t index = unicode ? face->glyph_index(*unicode) : 0;
        if (index == 0 && unicode && slot.fallback) {
            if (const uint32_t i = slot.fallback->glyph_index(*unicode); i != 0) {
                face = slot.fallback.get();
                index = i;
            }
        }
        if (index == 0 && unicode && is_connecting_dash(*unicode)) {
            for (const char32_t stand_in : kDashStandIns)
                if ((index = face->glyph_index(stand_in)) != 0) break;
        }
        // Only the advance is needed. For index 0 it is the missing-glyph advance.
        if (format == 0) {
            scratch.metrics.cell_inc_x = face->advance(index);
        } else if (index != 0 && !face->render(index, format, scratch)) {
            scratch.metrics = {};
            scratch.levels.clear();
        } else if (index != 0 && is_connecting_dash(*unicode)) {
            connect_dash(scratch);
        }
    }
    // The cache stores a copy of scratch and the pointer goes to that copy. Without the cache, the
    // next fetch overwrites the result.
    if (cache_enabled_) return &glyph_cache_.insert(key, scratch);
    return &scratch;
}

TextExtent TextRenderer::text_extent(uint32_t code) {
    FontSlot* slot = current();
    if (slot == nullptr) return {};
    return {fetch(*slot, code, 0, scratch_)->metrics.cell_inc_x, slot->height};
}

void TextRenderer::draw_glyph(int x, int y, uint32_t code, uint32_t* pixels, int width,
                              int height) {
    FontSlot* slot = current();
    if (slot == nullptr || !slot->face || pixels == nullptr) return;
    const GlyphBitmap* glyph = fetch(*slot, code, glyph_format_, scratch_);
    const int ascent = slot->face->ascent();
    if (shadow_) {
        // The shadow is blended first, in colour 0, so the character lies over it.
        blend_glyph(*glyph, glyph_format_, x + kShadowOffset, y + kShadowOffset, ascent, 0, pixels,
                    width, height);
    }
    blend_glyph(*glyph, glyph_format_, x, y, ascent, slot->text_color, pixels, width, height);
}

void TextRenderer::draw_char(int64_t x, int64_t y, uint32_t code) {
    // In the gray formats a space is skipped. In the monochrome format it still goes to
    // draw_glyph.
    if (glyph_format_ != kGlyphBitmap && is_blank(code)) return;
    // Far outside any surface: nothing to draw, and the coordinates must stay ints.
    constexpr int64_t kFar = std::numeric_limits<int>::max() / 2;
    if (x < -kFar || x > kFar || y < -kFar || y > kFar) return;
    draw_glyph(static_cast<int>(x), static_cast<int>(y), code, target_->pixels(), target_->width(),
               target_->height());
}

uint32_t TextRenderer::layout(int x, int y, int width, int height, std::string_view text, int count,
                              bool redraw_all) {
    const FontSlot* slot = current_slot();
    if (target_ == nullptr || text.data() == nullptr || slot == nullptr) return 0;
    const size_t length = text_length(text);
    text = text.substr(0, length);
    // A single line feed at the very start is skipped without moving down. Any further ones each
    // start a new line.
    size_t offset = text.empty() || text[0] != '\n' ? 0 : 1;
    // Text that is only that line feed counts as nothing to draw.
    if (offset >= length) return 0;
    // An empty area returns the offset of the first character, 0 or 1.
    if (width <= 0 || height <= 0) return static_cast<uint32_t>(offset);

    const bool draw_every = count < 0;
    int64_t px = x, py = y;
    // In 64 bits, so x + width and the pen positions cannot overflow.
    const int64_t right = int64_t{x} + width, bottom = int64_t{y} + height;
    // Consumes a run of line feeds, each starting a new line (so two in a row leave
    // an empty one); false when a line would start below the area.
    auto line_feeds = [&](int64_t cy) {
        while (offset < length && text[offset] == '\n') {
            ++offset;
            px = x;
            py += cy + line_spacing_;
            // A line fits while its whole cell stays inside the area. With y = 0, height 100, cell
            // 24 and spacing 10, lines start at 0, 34 and 68; the next would start at 102 and is
            // refused.
            if (py + cy > bottom) return false;
        }
        return true;
    };
    if (!line_feeds(slot->height)) return static_cast<uint32_t>(offset);
    // Text that ends in line feeds has been fully laid out.
    if (offset >= length) return static_cast<uint32_t>(length + 1);
    // Word wrap decides every line of the whole text first: the characters typed so far
    // stand where they will stand when the message is complete.
    const WordBreaks breaks = wrap_words_ ? word_breaks(text, offset, x, right) : WordBreaks{};

    // m counts characters from 1. With count ≥ 0 the loop stops before character count + 1, after
    // the line feeds that follow character count.
    for (int64_t m = 1;; ++m) {
        if (!draw_every && m > count) return static_cast<uint32_t>(offset);
        const CharCode c = char_at(text, offset);
        const TextExtent extent = text_extent(c.code);
        // Without word wrap, a character that does not fit wraps even at the line's start. A
        // character wider than the area thus gets a line of its own and is still drawn.
        const bool wrap =
            wrap_words_ ? contains(breaks.wraps, offset)
                        : px + extent.cx > right ||
                              (line_breaking_ && px > x &&
                               moves_down_with_next(text, offset, c.code, px, extent.cx, right));
        if (wrap) {
            px = x;
            py += extent.cy + line_spacing_;
            // The wrapped character's offset is returned, undrawn, when its new line would pass
            // the bottom.
            if (py + extent.cy > bottom) return static_cast<uint32_t>(offset);
        }
        const bool line_end = wrap_words_ && contains(breaks.spaces, offset);
        // When only character count is drawn, the earlier characters are still laid out so that it
        // lands in its place.
        if (!line_end && (draw_every || redraw_all || m == count)) draw_char(px, py, c.code);
        offset += c.length;
        // Line feeds are consumed straight after the character, so the offset returned for count
        // lies behind them.
        if (offset < length && text[offset] == '\n') {
            if (!line_feeds(extent.cy)) return static_cast<uint32_t>(offset);
        } else if (!line_end) {
            // A space that ends a line takes no room.
            px += char_spacing_ + extent.cx;
        }
        if (offset >= length) return static_cast<uint32_t>(length + 1);
    }
}

TextRenderer::WordBreaks TextRenderer::word_breaks(std::string_view text, size_t offset, int64_t x,
                                                   int64_t right) {
    WordBreaks b;
    int64_t px = x;
    size_t space = std::string_view::npos;  // the last space of the line so far
    int64_t after_space = 0;                // the pen behind it
    while (offset < text.size()) {
        if (text[offset] == '\n') {
            ++offset;
            px = x;
            space = std::string_view::npos;
            continue;
        }
        const CharCode c = char_at(text, offset);
        const int64_t cx = text_extent(c.code).cx;
        const size_t next = offset + c.length;
        if (c.code == ' ') {
            if (px + cx > right) {
                // The line ends at this space, which does not fit either.
                b.spaces.push_back(offset);
                // No wrap is recorded when the text ends or a line feed follows, since the feed
                // breaks the line already.
                if (next < text.size() && text[next] != '\n') b.wraps.push_back(next);
                px = x;
                space = std::string_view::npos;
                offset = next;
                continue;
            }
            space = offset;
            after_space = px + cx + char_spacing_;
        } else if (px + cx > right) {
            if (space != std::string_view::npos) {
                // The word after the last space goes down whole.
                b.spaces.push_back(space);
                b.wraps.push_back(space + 1);
                // The part of the word already placed moves to the new line. With 10-pixel
                // characters, no spacing and right 35, "ab cd" puts the space at 20 (after_space
                // 30). 'c' at 30 overflows, so offset 2 ends the line, 3 starts the next, and 'c'
                // starts at x.
                px = x + (px - after_space);
                space = std::string_view::npos;
            }
            // A word longer than the line breaks inside it.
            if (px + cx > right) {
                b.wraps.push_back(offset);
                px = x;
            }
        }
        px += cx + char_spacing_;
        offset = next;
    }
    return b;
}

bool TextRenderer::moves_down_with_next(std::string_view text, size_t offset, uint32_t code,
                                        int64_t px, int64_t advance, int64_t right) {
    // The rule applies only when a next character exists on the same line, overflows, and is one
    // that may not start a line.
    const size_t after = offset + char_at(text, offset).length;
    if (after >= text.size() || text[after] == '\n') return false;
    const CharCode next = char_at(text, after);
    const int64_t next_x = px + advance + char_spacing_;
    if (next_x + text_extent(next.code).cx <= right) return false;  // the next one fits
    const auto next_ch = to_unicode(next.code);
    if (!next_ch || !keeps_off_line_start(*next_ch)) return false;
    // Two in a row ("。」"): moving the first would only put it at the start instead.
    const auto ch = to_unicode(code);
    // For example, when 'A' fits but the following '。' does not, 'A' goes down so that '。' follows
    // it.
    return !(ch && keeps_off_line_start(*ch));
}

uint32_t TextRenderer::draw_text(int x, int y, int width, int height, std::string_view text) {
    return layout(x, y, width, height, text, -1, true);
}

uint32_t TextRenderer::draw_text_upto(int x, int y, int width, int height, std::string_view text,
                                      int count, bool redraw_all) {
    // A negative count is clamped to 0. layout then draws nothing and returns the offset behind
    // any leading line feeds.
    return layout(x, y, width, height, text, std::max(count, 0), redraw_all);
}

uint32_t TextRenderer::draw_text_spread(int x, int y, int width, int height,
                                        std::string_view text) {
    // Unlike layout, this one ignores character spacing and does not skip a leading line feed.
    if (target_ == nullptr || text.data() == nullptr || current_slot() == nullptr) return 0;
    if (width <= 0 || height <= 0) return 0;
    text = text.substr(0, text_length(text));
    int64_t n = 0, sum = 0, first_height = 0;
    for (size_t offset = 0; offset < text.size();) {
        const CharCode c = char_at(text, offset);
        const TextExtent extent = text_extent(c.code);
        if (n == 0) first_height = extent.cy;
        sum += extent.cx;
        ++n;
        offset += c.length;
    }
    if (n == 0) return 0;
    // A row wider than the box would overlap its neighbours: like a row that
    // leaves no gap, it is not drawn.
    // With word wrap the texts are in a script whose letters make words: the name is
    // centred whole instead of spread letter by letter.
    const int64_t gap = wrap_words_ ? (width - sum) / 2 : (width - sum) / (n + 1);
    if (gap <= 0) return 0;
    const int64_t between = wrap_words_ ? 0 : gap;
    // The first character's cell sits on the box's bottom edge. A cell taller than the box starts
    // at y.
    const int64_t top = y + std::max<int64_t>(height - first_height, 0);
    int64_t left = int64_t{x} + gap;
    for (size_t offset = 0; offset < text.size();) {
        const CharCode c = char_at(text, offset);
        draw_char(left, top, c.code);
        left += text_extent(c.code).cx + between;
        offset += c.length;
    }
    return static_cast<uint32_t>(n);
}

}  // namespace lv::text
