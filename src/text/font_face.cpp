/*
 * Opens a FreeType face from a shared mapped font file at the size whose Windows cell matches a
 * requested pixel height, and rasterises its glyphs into GlyphBitmap levels. Both advance and
 * render go through load, which picks the mono target, skips embedded bitmaps and emboldens on
 * request. render then copies FreeType's bitmap top-down, turning each pixel into the coverage
 * levels of the requested format.
 */
#include "text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "text/glyph_format.h"

namespace lv::text {

void FontFace::FaceDeleter::operator()(FT_FaceRec_* p) const {
    FT_Done_Face(p);
}

FontFace::~FontFace() = default;

namespace {

// Windows sizes a font by its cell: the OS/2 Windows ascent and descent; faces
// without that table fall back to the horizontal header.
void cell_units(FT_Face face, long& ascent, long& descent) {
    // The OS/2 values are used only when the version is not 0xFFFF and the Windows ascent and
    // descent sum above zero; otherwise the hhea descender, which is negative, is negated to a
    // positive depth.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
        return;
    }
    ascent = face->ascender;
    descent = -face->descender;
}

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& file, int index, int cell_height,
                                         bool embolden) {
    return open(FontFile::map(file), index, cell_height, embolden);
}

std::unique_ptr<FontFace> FontFace::open(std::shared_ptr<FontFile> file, int index, int cell_height,
                                         bool embolden) {
    // On any failure the partly built object is destroyed, releasing its reference to the file
    // and, once set, the face.
    if (!file || cell_height <= 0 || index < 0) return nullptr;
    std::unique_ptr<FontFace> font(new FontFace());
    font->file_ = std::move(file);
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(font->file_->library(), font->file_->data(),
                           static_cast<FT_Long>(font->file_->size()), index, &face) != 0)
        return nullptr;
    font->face_.reset(face);
    font->cell_height_ = cell_height;
    font->embolden_ = embolden;

    if (FT_IS_SCALABLE(face)) {
        long ascent = 0, descent = 0;
        cell_units(face, ascent, descent);
        if (ascent + descent <= 0 || face->units_per_EM == 0) return nullptr;
        // Pixels per em scale the cell to the height: with 1000 units per em, Windows ascent 880
        // and descent 120, a 23-pixel cell gives 23 ppem and an ascent of round(20.24) = 20.
        const double ppem =
            std::round(double(cell_height) * face->units_per_EM / (ascent + descent));
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::max(1.0, ppem))) != 0)
            return nullptr;
        font->ascent_ =
            static_cast<int>(std::lround(double(cell_height) * ascent / (ascent + descent)));
    } else {
        if (face->num_fixed_sizes <= 0) return nullptr;
        // A bitmap-only face takes the fixed size whose height is closest to the cell; among equal
        // candidates the first one wins.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            if (std::abs(face->available_sizes[i].height - cell_height) <
                std::abs(face->available_sizes[best].height - cell_height))
                best = i;
        }
        if (FT_Select_Size(face, best) != 0) return nullptr;
        font->ascent_ = static_cast<int>(face->size->metrics.ascender >> 6);
    }
    return font;
}

uint32_t FontFace::glyph_index(char32_t code_point) const {
    return FT_Get_Char_Index(face_.get(), code_point);
}

bool FontFace::load(uint32_t glyph_index, bool mono) {
    FT_Face face = face_.get();
    FT_Int32 flags = mono ? FT_LOAD_TARGET_MONO : FT_LOAD_DEFAULT;
    // Scalable faces are always drawn from their outlines, so embedded bitmaps never replace them.
    if (FT_IS_SCALABLE(face)) flags |= FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, glyph_index, flags) != 0) return false;
    if (embolden_) FT_GlyphSlot_Embolden(face->glyph);
    return true;
}

int FontFace::advance(uint32_t glyph_index) {
    if (!load(glyph_index, false)) return 0;
    // Adding 32 before the shift rounds the 26.6 advance to the nearest pixel: 1000 (15.625 px)
    // gives 16.
    return static_cast<int>((face_->glyph->advance.x + 32) >> 6);
}

bool FontFace::render(uint32_t glyph_index, int format, GlyphBitmap& out) {
    const int levels = coverage_levels(format);
    if (levels == 0) return false;
    const bool mono = format == kGlyphBitmap;
    if (!load(glyph_index, mono)) return false;
    FT_GlyphSlot slot = face_->glyph;
    if (FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return false;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return false;

    GlyphMetrics& m = out.metrics;
    m.black_box_x = static_cast<int>(bm.width);
    m.black_box_y = static_cast<int>(bm.rows);
    m.origin_x = slot->bitmap_left;
    m.origin_y = slot->bitmap_top;
    m.cell_inc_x = static_cast<int>((slot->advance.x + 32) >> 6);
    out.levels.assign(static_cast<size_t>(bm.width) * bm.rows, 0);
    const int max_gray = std::max(1, bm.num_grays - 1);
    for (unsigned r = 0; r < bm.rows; ++r) {
        // A negative pitch stores rows bottom-up, so row r is read from the far end to keep the
        // levels top-down.
        const unsigned char* src =
            bm.pitch >= 0 ? bm.buffer + static_cast<size_t>(r) * bm.pitch
                          : bm.buffer + static_cast<size_t>(bm.rows - 1 - r) * -bm.pitch;
        uint8_t* dst = out.levels.data() + static_cast<size_t>(r) * bm.width;
        for (unsigned c = 0; c < bm.width; ++c) {
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                // Mono rows pack eight pixels per byte, most significant bit first.
                const bool on = (src[c >> 3] >> (7 - (c & 7))) & 1;
                // A monochrome glyph in a gray format is fully covered where set.
                dst[c] = on ? static_cast<uint8_t>(levels) : 0;
            } else {
                // Gray values are first stretched to 0–255 from the bitmap's own number of grays,
                // then quantised to the format; with 256 grays the stretch leaves them unchanged.
                const uint8_t coverage = static_cast<uint8_t>(src[c] * 255 / max_gray);
                dst[c] = quantise_coverage(format, coverage);
            }
        }
    }
    return true;
}

}  // namespace lv::text
