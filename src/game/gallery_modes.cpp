/*
 * Runs the picture gallery as a chain of mode handlers, each installing the next. The page handler
 * fades in and tracks hover, pad direction and clicks. It flips between the two pages, opens a
 * group with a mask fade, or fades out to the title. The group view steps through a group's
 * pictures and wipes a full picture in and out. All handlers share GalleryState in mode_state and
 * the mode_counter; each returns true when its tick is done.
 */
#include "game/gallery_modes.h"

#include "game/game_support.h"
#include "game/place_cursor.h"
#include "game/screen_fade.h"
#include "game/title_modes.h"
#include "scene/gallery_screen.h"

namespace lv::game {

namespace {

scene::GalleryPictureName name_of(const ContentPicture& p) {
    return {p.name, p.part, p.any_part};
}

// One row per content gallery picture, in order, with its seen, thumbnail, locked and full names
// and its groups.
std::vector<scene::GalleryRow> gallery_rows(const ContentTables& content) {
    std::vector<scene::GalleryRow> rows;
    rows.reserve(content.gallery_pictures.size());
    for (const GalleryPicture& p : content.gallery_pictures)
        rows.push_back(
            {name_of(p.seen), name_of(p.thumbnail), name_of(p.locked), name_of(p.full), p.groups});
    return rows;
}

// The gallery's state starts afresh, with the fade-in's level.
void start_afresh(Engine& e) {
    e.mode_counter = 0;
    enter_state<GalleryState>(e.mode_state);
}

void warp_to(Engine& e, const std::vector<platform::Rect>& items, int mouse_x, int mouse_y,
             Direction d) {
    // Nothing happens when next_item finds no item in that direction.
    if (const auto target = next_item(items, mouse_x, mouse_y, d))
        e.platform.warp_cursor(target->x, target->y);
}

void change_page(Engine& e, GalleryState& gallery) {
    // The page toggles between 0 and 1 and is drawn and shown at once.
    gallery.page = 1 - gallery.page;
    scene::draw_gallery_page(e.compositor, gallery.page, &e.screen);
    e.present_screen();
}

// One frame of the full picture's wipe, in or out. True when the tick is done.
bool run_wipe(Engine& e, GalleryState& gallery) {
    // Forward, the edge grows by kWipeStep up to kWipeLastEdge, then holds while no button is
    // released. Backward, it starts again from the last edge and shrinks to 0.
    int32_t& edge = gallery.wipe_edge;
    bool& backwards = gallery.wipe_backwards;
    if (!backwards) {
        if (edge <= scene::kWipeLastEdge) {
            scene::full_picture_wipe(e.compositor, e.screen, edge);
            e.present_screen();
            edge += scene::kWipeStep;
            return true;
        }
        // The full picture stays until the player lets go of a button.
        if (!e.confirm_released() && !e.cancel_released()) return true;
        edge = scene::kWipeLastEdge;
        backwards = true;
    }
    scene::full_picture_wipe(e.compositor, e.screen, edge);
    e.present_screen();
    edge -= scene::kWipeStep;
    // Clamping to 0 with backwards cleared returns group_view to the group screen on the next
    // tick.
    if (edge < 0) {
        edge = 0;
        backwards = false;
    }
    return true;
}

}  // namespace

bool gallery_set_up(Engine& e) {
    scene::load_gallery(e.compositor, gallery_rows(e.content), e.seen_pictures, kMaskPath,
                        e.debug.cg_all);
    e.install(gallery_pages);
    start_afresh(e);
    return false;
}

bool gallery_pages(Engine& e) {
    GalleryState& gallery = own_state<GalleryState>(e.mode_state);
    // Input is read only after the fade-in ends and before a fade-out starts.
    if (screen_fade_in_step(e, gallery.fade)) return true;
    if (gallery.fade.out_level == 0) {
        const int mouse_x = e.keys.cursor_x(), mouse_y = e.keys.cursor_y();
        const int hovered =
            scene::draw_gallery(e.compositor, &e.display, e.screen, mouse_x, mouse_y,
                                e.confirm_held() != kNoSource, gallery.page);
        gallery.hovered = hovered;
        const Direction d = read_direction(e);
        // Left or right flips the page without a click; up or down warps the cursor among the
        // page's items.
        const bool sideways = d == Direction::Left || d == Direction::Right;
        if (d == Direction::Up || d == Direction::Down)
            warp_to(e, scene::gallery_cursor_items(e.compositor, gallery.page), mouse_x, mouse_y,
                    d);
        if (e.confirm_released()) {
            if (hovered == scene::kGalleryBack) {
                start_screen_fade_out(gallery.fade);
            } else if (hovered >= scene::kGalleryFirstSlot &&
                       hovered < scene::kGalleryFirstSlot + scene::kGallerySlots) {
                // The counter restarts for group_opening's mask fade.
                e.mode_counter = 0;
                scene::open_group(e.compositor, gallery.page, hovered - scene::kGalleryFirstSlot);
                e.install(group_opening);
                return false;
            } else if (hovered == scene::kGalleryPageTab) {
                change_page(e, gallery);
            }
        } else if (sideways) {
            change_page(e, gallery);
        } else if (e.cancel_released()) {
            start_screen_fade_out(gallery.fade);
        }
        return true;
    }
    if (screen_fade_out_step(e, gallery.fade)) return true;
    e.install(gallery_leaving);
    return false;
}

bool gallery_leaving(Engine& e) {
    e.sound.stop_music();
    e.install(title_set_up);
    return false;
}

bool group_opening(Engine& e) {
    // The counter rises by kScreenFadeStep each tick while it is at most 254.
    if (e.mode_counter <= 254) {
        e.compositor.mask_fade_step(e.screen, 0x000000, e.mode_counter);
        e.present_screen();
        e.mode_counter += kScreenFadeStep;
        return true;
    }
    start_afresh(e);
    e.install(group_view);
    return false;
}

bool group_view(Engine& e) {
    GalleryState& gallery = own_state<GalleryState>(e.mode_state);
    // Running back out, edge 0 is the wipe's last frame, not the group screen.
    if (gallery.wipe_edge != 0 || gallery.wipe_backwards) return run_wipe(e, gallery);
    if (screen_fade_in_step(e, gallery.fade)) return true;
    if (gallery.fade.out_level == 0) {
        const int mouse_x = e.keys.cursor_x(), mouse_y = e.keys.cursor_y();
        const Direction d = read_direction(e);
        if (d == Direction::Up || d == Direction::Down)
            warp_to(e,
                    {scene::group_button_rect(e.compositor, scene::kGroupBack),
                     scene::group_button_rect(e.compositor, scene::kGroupView)},
                    mouse_x, mouse_y, d);
        else if (d == Direction::Left)
            scene::step_group_picture(e.compositor, -1);
        else if (d == Direction::Right)
            scene::step_group_picture(e.compositor, 1);
        // The release is read once, so the same value drives the drawing and the handling below.
        const bool released = e.confirm_released() != kNoSource;
        const int hovered = scene::draw_group(e.compositor, &e.display, e.screen, mouse_x, mouse_y,
                                              e.confirm_held() != kNoSource, released);
        gallery.hovered = hovered;
        if (released) {
            if (hovered == scene::kGroupBack) {
                start_screen_fade_out(gallery.fade);
            } else if (hovered == scene::kGroupView || hovered == scene::kGroupPreview) {
                if (!scene::show_full_picture(e.compositor, e.screen))
                    e.platform.message_box("", "", platform::MessageBoxKind::Ok);
                // A nonzero edge sends the next tick into run_wipe; the wipe starts whether or not
                // show_full_picture succeeded.
                gallery.wipe_edge = scene::kWipeStep;
                gallery.wipe_backwards = false;
            }
        } else if (e.cancel_released()) {
            start_screen_fade_out(gallery.fade);
        }
        return true;
    }
    if (screen_fade_out_step(e, gallery.fade)) return true;
    e.install(group_return);
    return false;
}

bool group_return(Engine& e) {
    // Returns to the pages through gallery_set_up, which reloads the gallery and fades it in again
    // on the next tick.
    e.install(gallery_set_up);
    start_afresh(e);
    return true;
}

}  // namespace lv::game
