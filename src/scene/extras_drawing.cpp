/*
 * Small drawing helpers over the compositor's extras pictures, shared by the gallery and the map.
 * They turn a picture's rectangle into a platform rectangle, test hovering strictly inside it,
 * draw a picture blended at its own place, and restore or present one area. An empty rectangle
 * makes each area helper do nothing.
 */
#include "scene/extras_drawing.h"

#include "graphics/display.h"
#include "graphics/picture.h"
#include "graphics/surface.h"
#include "scene/compositor.h"
#include "scene/picture_run.h"

namespace lv::scene {

platform::Rect extras_rect(Compositor& c, int index) {
    const graphics::Picture* p = picture_at(c.extras_pictures(), index);
    if (!p || !p->loaded()) return {};
    const graphics::PixelRect& r = p->rect();
    return {r.left, r.top, r.width(), r.height()};
}

bool strictly_inside(const platform::Rect& r, int x, int y) {
    // Borders are excluded: for r = {10, 10, 5, 5}, x = 10 is outside and x = 11 is inside.
    return r.w > 0 && r.h > 0 && r.x < x && x < r.x + r.w && r.y < y && y < r.y + r.h;
}

void draw_extras_picture(Compositor& c, int index, graphics::Surface& dst) {
    if (const graphics::Picture* p = picture_at(c.extras_pictures(), index)) p->draw(dst, true);
}

void restore_area(Compositor& c, const platform::Rect& r, graphics::Surface& screen) {
    if (r.w > 0 && r.h > 0)
        c.system_surface().copy_region_to(r.x, r.y, r.w, r.h, screen, r.x, r.y, false);
}

void present_area(graphics::Display* window, const platform::Rect& r, graphics::Surface& screen) {
    if (window && r.w > 0 && r.h > 0) window->present_rect(r.x, r.y, r.w, r.h, screen, r.x, r.y);
}

}  // namespace lv::scene
