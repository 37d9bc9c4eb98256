#pragma once
// Whole-frame transitions between two surfaces of the same size.
#include "graphics/surface.h"

namespace lv::graphics {

// Blends `new_frame` over `old_frame` into `out` at level k (0..255; 256 gives the new
// frame exactly). With `byte_weighting` every byte, alpha included, becomes
// (new * k + old * (256 - k)) >> 8 (the vector path); without it each colour channel
// becomes (new * k + old * (255 - k)) >> 8 and alpha is 255. Returns false, drawing
// nothing, when the sizes differ.
bool crossfade(Surface& out, const Surface& new_frame, const Surface& old_frame, int k,
               bool byte_weighting);

// Left-to-right wipe with a soft edge at column `edge`: columns right of it show the old
// frame, columns more than 25 left of it the new frame, the 26 between a blend with
// weight (edge - column) * 10. Returns false when the sizes differ.
bool soft_wipe(Surface& out, const Surface& old_frame, const Surface& new_frame, int edge);

}  // namespace lv::graphics
