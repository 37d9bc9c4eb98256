#pragma once
// The rectangle clipping shared by every blit: destination and source rectangles move
// together so that a picture partly off an edge is drawn from the matching offset.
#include "graphics/surface.h"

namespace lv::graphics {

struct BlitArea {
    int x = 0, y = 0;    // destination position
    int w = 0, h = 0;    // size, both > 0 when there is something to draw
    int sx = 0, sy = 0;  // source position
};

// Clips a w x h copy from (sx, sy) of a source of src_w x src_h pixels to (x, y) of a
// destination whose bounds are `bounds`. Returns false when nothing is to be drawn.
bool clip_blit(int x, int y, int w, int h, int sx, int sy, int src_w, int src_h,
               const PixelRect& bounds, BlitArea& out);

}  // namespace lv::graphics
