/*
 * Sets up the map screen in the compositor and draws it each tick. load_map_screen fills the
 * background and extras_pictures once. map_hit_test turns the mouse into a destination number,
 * which draw_map_pictures uses to pick the face and the highlighted button. The draw step relies
 * on the picture index layout that load_map_screen creates.
 */
#include "scene/map_screen.h"

#include "scene/extras_drawing.h"

namespace lv::scene {

bool load_map_screen(Compositor& c, std::span<const MapFacePicture> faces) {
    graphics::ImageArchive& system = c.system_archive();
    Layer& background = c.layer(kBackground);
    const bool found = background.picture.load_index(system, kMapPictureEntry);
    if (!found) background.picture.free();
    background.index = 0;
    background.shown = false;
    c.hide_layer(kCharacter);
    c.hide_layer(kEvent);

    auto& pictures = c.extras_pictures();
    // assign makes exactly kMapPictureCount empty pictures, so indices are fixed and unfound faces
    // stay empty.
    pictures.assign(kMapPictureCount, graphics::Picture{});
    for (size_t i = 0; i < kMapButtonEntries.size(); ++i)
        pictures[i].load_index(system, kMapButtonEntries[i]);
    for (size_t i = 0; i < faces.size() && i < kMapFaces; ++i)
        pictures[kMapFirstFace + i].load_named(system, faces[i].name, faces[i].part);

    // Nothing is shown, so composing only flips the frame; the map goes in opaque.
    c.compose_next();
    background.picture.draw(c.frame(c.current_frame() - 1), false);
    return found;
}

int map_hit_test(const Compositor& c, const MapUsable& usable, int x, int y) {
    int hovered = 0;
    const auto& rects = c.map_rects();
    for (int i = 0; i < kMapDestinations; ++i) {
        const auto k = static_cast<size_t>(i);
        if (usable[k] && strictly_inside(rects[k], x, y)) hovered = i + 1;
    }
    return hovered;
}

void draw_map_pictures(Compositor& c, graphics::Surface& screen, const MapFaces& faces,
                       const MapUsable& usable, int hovered) {
    const platform::Rect& area = c.map_rect();
    c.restore_rect(area.x, area.y, area.w, area.h, screen);
    const auto& pictures = c.extras_pictures();
    // With fewer pictures than the layout needs, the area is only restored.
    if (pictures.size() < kMapPictureCount) return;

    int face = 0;
    if (hovered >= 1 && hovered <= kMapDestinations) face = faces[static_cast<size_t>(hovered - 1)];
    const size_t shown = face >= 1 && face <= static_cast<int>(kMapFaces)
                             ? kMapFirstFace + static_cast<size_t>(face - 1)
                             : kMapPictureCount - 1;
    pictures[shown].draw(screen, true);

    for (int i = 0; i < kMapDestinations; ++i) {
        if (!usable[static_cast<size_t>(i)]) continue;
        const size_t normal = static_cast<size_t>(2 * i);
        // Destination i's normal button is 2i and its highlighted one 2i + 1: hovered = 3 draws
        // index 5 for i = 2.
        pictures[i + 1 == hovered ? normal + 1 : normal].draw(screen, true);
    }
}

}  // namespace lv::scene
