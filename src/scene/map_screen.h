#pragma once
// The map screen in the compositor: the map picture as a newly composed frame, the
// destination buttons and the faces kept in extras_pictures, the hover test over the
// eight destination areas and the drawing of the face and the buttons each tick.
//
// The caption written for an empty destination is text, which the graphics library
// does not draw; the map modes add it over what draw_map_pictures leaves.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "graphics/surface.h"
#include "scene/compositor.h"

namespace lv::scene {

inline constexpr int kMapDestinations = 8;
inline constexpr size_t kMapFaces = 14;
// System archive entry of the map picture itself.
inline constexpr uint32_t kMapPictureEntry = 0;
// System archive entries of the buttons: (normal, highlighted) for destinations 1..8.
inline constexpr std::array<uint32_t, 2 * kMapDestinations> kMapButtonEntries = {
    39, 40, 30, 31, 18, 19, 33, 34, 27, 28, 24, 25, 21, 22, 36, 37};
// extras_pictures while the map is loaded: the sixteen buttons in the order above, then
// the fourteen faces; the last face is also the empty picture.
inline constexpr size_t kMapFirstFace = kMapButtonEntries.size();
inline constexpr size_t kMapPictureCount = kMapFirstFace + kMapFaces;

// A face picture of the system archive by name and part (any part when none).
struct MapFacePicture {
    std::string_view name;
    std::optional<std::string_view> part;
};

// Which destinations take part: shown, hoverable and offered to the arrow keys.
using MapUsable = std::array<bool, kMapDestinations>;
// Per destination the face number 1..14 of who is there, 0 for nobody.
using MapFaces = std::array<int, kMapDestinations>;

// Loads the map screen: entry 0 into the background layer's picture (index 0), every
// layer not shown (character and event released), the buttons and up to fourteen
// faces into extras_pictures (a face that is not found stays empty), then flips to the
// other frame and draws the map picture into it, opaque. Returns whether the map
// picture was found.
bool load_map_screen(Compositor& c, std::span<const MapFacePicture> faces);

// The destination (1..8) whose area holds (x, y) strictly inside, among the usable
// ones; the last that matches wins. 0 when none.
int map_hit_test(const Compositor& c, const MapUsable& usable, int x, int y);

// One map frame on `screen`: the union of the destination areas restored from the
// composed frame; the hovered destination's face, or the empty picture when it has
// nobody or nothing is hovered; the buttons of the usable destinations, highlighted
// for `hovered` (1..8, 0 for none).
void draw_map_pictures(Compositor& c, graphics::Surface& screen, const MapFaces& faces,
                       const MapUsable& usable, int hovered);

}  // namespace lv::scene
