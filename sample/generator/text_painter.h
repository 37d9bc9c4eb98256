#pragma once
// Labels for the pictures, rasterised by the runtime's own text renderer (FreeType
// through fontconfig, Japanese gothic or mincho) and blended in any colour.
#include <string_view>

#include "canvas.h"
#include "text/text_renderer.h"

namespace sample {

enum class Face { Gothic, Mincho };

struct TextStyle {
    int size = 23;  // cell height in pixels
    Face face = Face::Gothic;
    Colour colour = {1, 1, 1, 1};
    double outline = 0;  // pixels of outline around the glyphs (0 = none)
    Colour outline_colour = {0, 0, 0, 1};
    double shadow = 0;  // offset of a soft drop shadow (0 = none)
};

class TextPainter {
  public:
    TextPainter();
    // Width in pixels of one line of UTF-8 text.
    int measure(std::string_view utf8, const TextStyle& style);
    // One line with its cell's top-left corner at (x, y); returns its width.
    int draw(Canvas& canvas, std::string_view utf8, double x, double y, const TextStyle& style);
    // One line centred on x.
    int draw_centred(Canvas& canvas, std::string_view utf8, double cx, double y,
                     const TextStyle& style);

  private:
    void select(const TextStyle& style);
    lv::text::TextRenderer renderer_;
};

}  // namespace sample
