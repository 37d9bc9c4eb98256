#pragma once
// The picture gallery's screens over the compositor's extras pictures, system surface and
// gallery state: two pages of five group slots with a back button, a group's screen with
// its thumbnails and buttons, and the full-size view that wipes in over it.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "scene/gallery_state.h"

namespace lv::graphics {
class Display;
class Surface;
}  // namespace lv::graphics

namespace lv::scene {
class Compositor;

inline constexpr int kGallerySlots = 5;
// Pages: the background picture and the 79 entries after it.
inline constexpr int kGalleryPictures = 80;
// A group's screen: its background and the 21 entries after it, then one thumbnail per
// picture of the group.
inline constexpr int kGroupFixedPictures = 22;
// The full picture's wipe: its soft edge moves this far per frame up to the last edge.
inline constexpr int kWipeStep = 32;
inline constexpr int kWipeLastEdge = 704;

namespace gallery_names {
inline constexpr std::string_view kPages =
    "\x63\x67\x83\x81\x83\x6a\x83\x85\x81\x5b";  // cgメニュー
inline constexpr std::string_view kGroup =
    "\x63\x67\x91\x49\x91\xf0\x83\x81\x83\x6a\x83\x85\x81\x5b";      // cg選択メニュー
inline constexpr std::string_view kBackground = "\x94\x77\x8c\x69";  // 背景
}  // namespace gallery_names

// What draw_gallery reports.
inline constexpr int kGalleryBack = 1;
inline constexpr int kGalleryFirstSlot = 2;  // + slot
inline constexpr int kGalleryPageTab = 255;
// What draw_group reports.
enum GroupButton : int {
    kGroupNothing = 0,
    kGroupNext = 1,
    kGroupPrevious = 2,
    kGroupBack = 3,
    kGroupView = 4,
    kGroupPreview = 255
};

// The group shown by slot 0..4 of page 0 or 1 (page 1 skips group 5).
int gallery_group_of(int page, int slot);

// Rebuilds the groups from `rows` and the seen pictures (name, part; Shift-JIS): a row is
// seen when an entry has its name and, unless the row leaves the part out, its part;
// `all_seen` counts every row as seen. A group is open when one of its rows is seen.
void build_gallery_groups(GalleryState& state, std::vector<GalleryRow> rows,
                          const std::vector<std::pair<std::string, std::string>>& seen,
                          bool all_seen);
// The groups, then the page pictures (missing ones stay empty), the system surface, the
// mask, and page 0 drawn onto the system surface. Returns whether the page pictures were
// found.
bool load_gallery(Compositor& c, std::vector<GalleryRow> rows,
                  const std::vector<std::pair<std::string, std::string>>& seen,
                  const std::string& mask_path, bool all_seen);
// Page 0 or 1 onto the system surface; with a screen, the system surface is copied onto it
// and the back button drawn there.
void draw_gallery_page(Compositor& c, int page, graphics::Surface* screen);
// Areas (empty when their picture is missing).
platform::Rect gallery_back_rect(Compositor& c);
platform::Rect gallery_slot_rect(Compositor& c, int page, int slot);
// What the arrow keys walk through: the open slots of the page in order, the back button.
std::vector<platform::Rect> gallery_cursor_items(Compositor& c, int page);
// Restores and draws the back button and the page's slots in their state, the hovered
// open slot's preview (or the restored preview area); each area is presented on `window`
// when one is given. Returns kGalleryBack, kGalleryFirstSlot + slot, kGalleryPageTab or 0.
int draw_gallery(Compositor& c, graphics::Display* window, graphics::Surface& screen, int mouse_x,
                 int mouse_y, bool pressed, int page);

// Opens the group of (page, slot) at its first picture: its pictures and thumbnails are
// loaded and its background drawn onto the system surface.
void open_group(Compositor& c, int page, int slot);
// The open group, or null on the pages.
const GalleryGroup* current_group(Compositor& c);
// Whether the current picture of the open group has been seen.
bool current_picture_seen(Compositor& c);
// Moves to the next (+1) or previous (-1) picture of the open group, wrapping.
void step_group_picture(Compositor& c, int delta);
platform::Rect group_button_rect(Compositor& c, GroupButton button);
// Restores and draws the four buttons (view only enabled for a seen picture); a release
// over next or previous moves the picture; the current thumbnail goes into the preview
// area. Areas are presented on `window` when one is given. Returns a GroupButton.
int draw_group(Compositor& c, graphics::Display* window, graphics::Surface& screen, int mouse_x,
               int mouse_y, bool pressed, bool released);
// The current picture's full picture into the background layer and onto frames[0], the
// screen into frames[1]. False when the full picture is not in the scene archive (frames[0]
// keeps what it held).
bool show_full_picture(Compositor& c, const graphics::Surface& screen);
// One frame of the wipe from the group screen (frames[1]) to the full picture (frames[0])
// with the soft edge at `edge`.
void full_picture_wipe(Compositor& c, graphics::Surface& screen, int edge);

}  // namespace lv::scene
