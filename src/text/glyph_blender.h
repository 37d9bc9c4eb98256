#pragma once
// Blends a glyph's coverage into 32-bit pixels (blue, green, red, alpha).
#include <cstdint>

#include "text/glyph_bitmap.h"

namespace lv::text {

// Draws `glyph` with its cell's top-left corner at (x, y) in a `width`×`height`
// picture, `ascent` pixels above the baseline. `color` is 0x00BBGGRR. Opaque levels
// replace the pixel; partial ones blend into an opaque pixel or, on a pixel whose
// alpha is 0, set the colour outright; the alpha byte keeps the larger value.
// Pixels outside the picture are never touched.
void blend_glyph(const GlyphBitmap& glyph, int format, int x, int y, int ascent, uint32_t color,
                 uint32_t* pixels, int width, int height);

}  // namespace lv::text
