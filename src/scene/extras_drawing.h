#pragma once
// What the gallery and the music room share: their pictures' rectangles, the hover test (the
// map screen's too), and drawing a button's picture over the area restored from the system surface.
#include "platform/platform.h"

namespace lv::graphics {
class Display;
class Surface;
}  // namespace lv::graphics

namespace lv::scene {

class Compositor;

// The rectangle of extras picture `index`; empty when it is missing.
platform::Rect extras_rect(Compositor& c, int index);
// The mouse strictly inside `r` (an empty rectangle holds nothing).
bool strictly_inside(const platform::Rect& r, int x, int y);
// Draws extras picture `index` at its own place, when it exists.
void draw_extras_picture(Compositor& c, int index, graphics::Surface& dst);
// Copies `r` of the system surface back onto the screen.
void restore_area(Compositor& c, const platform::Rect& r, graphics::Surface& screen);
// Shows `r` of the screen in the window (none when there is no window).
void present_area(graphics::Display* window, const platform::Rect& r, graphics::Surface& screen);

}  // namespace lv::scene
