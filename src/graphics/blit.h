#pragma once
// Blits from any block of pixels onto a Surface, after the shared clipping rule. The
// Surface and Picture drawing operations are thin calls into these.
#include <cstdint>

#include "graphics/surface.h"

namespace lv::graphics {

// A read-only block of pixels with stride = width.
struct PixelView {
    const uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

// Opaque copy (rows copied as they are), or alpha-over when `alpha`.
void blit(const PixelView& src, int x, int y, int w, int h, int sx, int sy, Surface& dst,
          bool alpha);
// Opacity blend at level k; k <= 0 draws nothing, k above 255 counts as 255.
void blit_faded(const PixelView& src, int x, int y, int w, int h, int sx, int sy, Surface& dst,
                int k);
// Every channel tinted toward colour (0x00RRGGBB) by k, written opaque.
void blit_tinted(const PixelView& src, int x, int y, int w, int h, int sx, int sy, Surface& dst,
                 uint32_t colour, int k);

}  // namespace lv::graphics
