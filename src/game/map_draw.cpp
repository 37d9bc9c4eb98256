// Drawing the map each tick: faces and buttons from the compositor, the caption of an
// empty destination, the map area shown; and the arrow keys over the destinations.
#include <vector>

#include "game/game_support.h"
#include "game/map_modes.h"
#include "game/place_cursor.h"

namespace lv::game {

namespace {

int draw_usable(Engine& e, int mouse_x, int mouse_y, const scene::MapUsable& usable) {
    scene::MapFaces faces{};
    for (size_t i = 0; i < faces.size(); ++i)
        faces[i] = usable[i] ? map_face_of(e, e.map_destinations[i].name) : 0;
    auto& c = e.compositor;
    const int hovered = scene::map_hit_test(c, usable, mouse_x, mouse_y);
    scene::draw_map_pictures(c, e.screen, faces, usable, hovered);
    const auto& captions = e.content.map_captions;
    if (hovered != 0 && faces[static_cast<size_t>(hovered - 1)] == 0 &&
        static_cast<size_t>(hovered) <= captions.size()) {
        // The system call selected the font; only the target is set here.
        e.text.set_target(&e.screen);
        e.text.draw_text_spread(kCaptionBox.x, kCaptionBox.y, kCaptionBox.w, kCaptionBox.h,
                                captions[static_cast<size_t>(hovered - 1)]);
    }
    present_rect(e, c.map_rect());
    own_state<MapState>(e.mode_state).hovered = hovered;
    return hovered;
}

}  // namespace

int map_face_of(const Engine& e, std::string_view name) {
    const auto& faces = e.content.map_faces;
    for (size_t i = 0; i < faces.size() && i < scene::kMapFaces; ++i)
        if (faces[i].name == name) return static_cast<int>(i) + 1;
    return 0;
}

scene::MapUsable free_map_usable(const Engine& e) {
    scene::MapUsable usable;
    usable.fill(true);
    const auto& eighth = e.map_destinations.back();
    usable.back() = !eighth.name.empty() || eighth.label != 0;
    return usable;
}

scene::MapUsable closed_map_usable(const Engine& e) {
    scene::MapUsable usable;
    for (size_t i = 0; i < usable.size(); ++i)
        usable[i] = e.flags.normal(kClosedFlagFirst + static_cast<int32_t>(i)) == 0;
    return usable;
}

int draw_map(Engine& e, int mouse_x, int mouse_y, bool available) {
    scene::MapUsable usable;
    usable.fill(true);
    usable.back() = available;
    return draw_usable(e, mouse_x, mouse_y, usable);
}

int draw_map_closed(Engine& e, int mouse_x, int mouse_y, const std::array<bool, 8>& closed) {
    scene::MapUsable usable;
    for (size_t i = 0; i < usable.size(); ++i) usable[i] = !closed[i];
    return draw_usable(e, mouse_x, mouse_y, usable);
}

void place_map_cursor(Engine& e, int mouse_x, int mouse_y, const scene::MapUsable& usable) {
    const Direction d = read_direction(e);
    if (d == Direction::None) return;
    std::vector<platform::Rect> items;
    const auto& rects = e.compositor.map_rects();
    for (size_t i = 0; i < usable.size(); ++i)
        if (usable[i]) items.push_back(rects[i]);
    // With every destination closed there is nowhere to go: the cursor stays.
    const auto target = next_item(items, mouse_x, mouse_y, d);
    if (target) e.platform.warp_cursor(target->x, target->y);
}

}  // namespace lv::game
