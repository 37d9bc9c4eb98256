#pragma once
// One font file opened with FreeType at the size of a font slot.
#include <cstdint>
#include <memory>
#include <string>

#include "text/font_file.h"
#include "text/glyph_bitmap.h"

struct FT_FaceRec_;

namespace lv::text {

class FontFace {
  public:
    // Opens face `index` of `file` scaled so that its cell (the ascent and descent
    // the face declares for Windows) is `cell_height` pixels tall, as a font of
    // that height is on Windows. `embolden` thickens the strokes of a face that has
    // no bold weight of its own. Null when the file cannot be used.
    static std::unique_ptr<FontFace> open(std::shared_ptr<FontFile> file, int index,
                                          int cell_height, bool embolden);
    // The same with a mapping of its own.
    static std::unique_ptr<FontFace> open(const std::string& file, int index, int cell_height,
                                          bool embolden);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int cell_height() const { return cell_height_; }
    // Pixels from the top of the cell down to the baseline.
    int ascent() const { return ascent_; }

    // 0 when the face has no glyph for the code point.
    uint32_t glyph_index(char32_t code_point) const;
    // Advance of the pen in whole pixels (the same in every glyph format); 0 when
    // the glyph cannot be loaded.
    int advance(uint32_t glyph_index);
    // Rasterises a glyph in a format of glyph_format.h, quantised to its coverage
    // levels; false when FreeType cannot load or render it.
    bool render(uint32_t glyph_index, int format, GlyphBitmap& out);

  private:
    FontFace() = default;
    bool load(uint32_t glyph_index, bool mono);

    struct FaceDeleter {
        void operator()(FT_FaceRec_* p) const;
    };
    std::shared_ptr<FontFile> file_;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face_;  // declared after file_: freed first
    int cell_height_ = 0;
    int ascent_ = 0;
    bool embolden_ = false;
};

}  // namespace lv::text
