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

std::vector<scene::GalleryRow> gallery_rows(const ContentTables& content) {
    std::vector<scene::GalleryRow> rows;
    rows.reserve(content.gallery_pictures.size());
    for (const GalleryPicture& p : content.gallery_pictures)
        rows.push_back(
            {name_of(p.seen), name_of(p.thumbnail), name_of(p.locked), name_of(p.full), p.groups});
    return rows;
}

void clear_scratch(Engine& e) {
    e.mode_counter = 0;
    e.mode_phase = 0;
    e.mode_choice = 0;
    e.mode_aux = {};
}

void warp_to(Engine& e, const std::vector<platform::Rect>& items, int mouse_x, int mouse_y,
             Direction d) {
    if (const auto target = next_item(items, mouse_x, mouse_y, d))
        e.platform.warp_cursor(target->x, target->y);
}

void change_page(Engine& e) {
    e.mode_choice = 1 - e.mode_choice;
    scene::draw_gallery_page(e.compositor, e.mode_choice, &e.screen);
    e.present_screen();
}

// One frame of the full picture's wipe, in or out. True when the tick is done.
bool run_wipe(Engine& e) {
    int32_t& edge = e.mode_aux[kWipeEdgeSlot];
    int32_t& backwards = e.mode_aux[kWipeBackwardsSlot];
    if (backwards == 0) {
        if (edge <= scene::kWipeLastEdge) {
            scene::full_picture_wipe(e.compositor, e.screen, edge);
            e.present_screen();
            edge += scene::kWipeStep;
            return true;
        }
        // The full picture stays until the player lets go of a button.
        if (!e.confirm_released() && !e.cancel_released()) return true;
        edge = scene::kWipeLastEdge;
        backwards = 1;
    }
    scene::full_picture_wipe(e.compositor, e.screen, edge);
    e.present_screen();
    edge -= scene::kWipeStep;
    if (edge < 0) {
        edge = 0;
        backwards = 0;
    }
    return true;
}

}  // namespace

bool gallery_set_up(Engine& e) {
    e.mode_id = kGallerySetUpMode;
    mode_status(e, "CGモード？   初期化");
    scene::load_gallery(e.compositor, gallery_rows(e.content), e.seen_pictures, kMaskPath,
                        e.debug.cg_all);
    e.install(gallery_pages);
    clear_scratch(e);
    return false;
}

bool gallery_pages(Engine& e) {
    e.mode_id = kGalleryPagesMode;
    mode_status(e, "CGモード？   実行");
    if (screen_fade_in_step(e)) return true;
    if (e.mode_phase == 0) {
        const int mouse_x = e.keys.cursor_x(), mouse_y = e.keys.cursor_y();
        const int hovered =
            scene::draw_gallery(e.compositor, &e.display, e.screen, mouse_x, mouse_y,
                                e.confirm_held() != kNoSource, e.mode_choice);
        e.mode_aux[kExtrasHoveredSlot] = hovered;
        const Direction d = read_direction(e);
        const bool sideways = d == Direction::Left || d == Direction::Right;
        if (d == Direction::Up || d == Direction::Down)
            warp_to(e, scene::gallery_cursor_items(e.compositor, e.mode_choice), mouse_x, mouse_y,
                    d);
        if (e.confirm_released()) {
            if (hovered == scene::kGalleryBack) {
                start_screen_fade_out(e);
            } else if (hovered >= scene::kGalleryFirstSlot &&
                       hovered < scene::kGalleryFirstSlot + scene::kGallerySlots) {
                e.mode_counter = 0;
                scene::open_group(e.compositor, e.mode_choice, hovered - scene::kGalleryFirstSlot);
                e.install(group_opening);
                return false;
            } else if (hovered == scene::kGalleryPageTab) {
                change_page(e);
            }
        } else if (sideways) {
            change_page(e);
        } else if (e.cancel_released()) {
            start_screen_fade_out(e);
        }
        return true;
    }
    if (screen_fade_out_step(e)) return true;
    e.install(gallery_leaving);
    return false;
}

bool gallery_leaving(Engine& e) {
    e.mode_id = kGalleryLeavingMode;
    mode_status(e, "CGモード？   後処理");
    e.sound.stop_music();
    e.install(title_set_up);
    return false;
}

bool group_opening(Engine& e) {
    if (e.mode_counter <= 254) {
        e.compositor.mask_fade_step(e.screen, 0x000000, e.mode_counter);
        e.present_screen();
        e.mode_counter += kScreenFadeStep;
        return true;
    }
    clear_scratch(e);
    e.install(group_view);
    return false;
}

bool group_view(Engine& e) {
    e.mode_id = kGroupViewMode;
    // Running back out, edge 0 is the wipe's last frame, not the group screen.
    if (e.mode_aux[kWipeEdgeSlot] != 0 || e.mode_aux[kWipeBackwardsSlot] != 0) return run_wipe(e);
    if (screen_fade_in_step(e)) return true;
    if (e.mode_phase == 0) {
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
        const bool released = e.confirm_released() != kNoSource;
        const int hovered = scene::draw_group(e.compositor, &e.display, e.screen, mouse_x, mouse_y,
                                              e.confirm_held() != kNoSource, released);
        e.mode_aux[kExtrasHoveredSlot] = hovered;
        if (released) {
            if (hovered == scene::kGroupBack) {
                start_screen_fade_out(e);
            } else if (hovered == scene::kGroupView || hovered == scene::kGroupPreview) {
                if (!scene::show_full_picture(e.compositor, e.screen))
                    e.platform.message_box("", "", platform::MessageBoxKind::Ok);
                e.mode_aux[kWipeEdgeSlot] = scene::kWipeStep;
                e.mode_aux[kWipeBackwardsSlot] = 0;
            }
        } else if (e.cancel_released()) {
            start_screen_fade_out(e);
        }
        return true;
    }
    if (screen_fade_out_step(e)) return true;
    e.install(group_return);
    return false;
}

bool group_return(Engine& e) {
    e.install(gallery_set_up);
    clear_scratch(e);
    return true;
}

}  // namespace lv::game
