#pragma once
// The picture gallery, opened from the title: two pages of group slots, a group's
// thumbnails, and its seen pictures at full size. It goes back to the title.
#include <cstdint>

#include "game/engine.h"

namespace lv::game {

inline constexpr uint8_t kGallerySetUpMode = 59;
inline constexpr uint8_t kGalleryPagesMode = 60;
inline constexpr uint8_t kGalleryLeavingMode = 61;
inline constexpr uint8_t kGroupViewMode = 63;

// mode_id 59: builds the groups from the seen pictures (every picture with CG_ALL), loads
// the page pictures and the mask, and shows page 0 after the fade-in.
bool gallery_set_up(Engine& e);
// mode_id 60: the pages; a slot opens its group, the tab or left/right change the page,
// the back button or the cancel input fade out to the title.
bool gallery_pages(Engine& e);
// mode_id 61: back to the title set-up.
bool gallery_leaving(Engine& e);
// Keeps 60: fades to black, then the group view.
bool group_opening(Engine& e);
// mode_id 63: the group's screen, and its full-size view wiping in and out.
bool group_view(Engine& e);
// Keeps 63: the gallery is rebuilt from page 0 on the next tick.
bool group_return(Engine& e);

}  // namespace lv::game
