// The map modes: wipe in, the free and the closed map, and the fade out to the script.
#include "game/map_modes.h"

#include <vector>

#include "game/dispatcher.h"
#include "game/game_support.h"
#include "game/rollback.h"

namespace lv::game {

namespace {

constexpr int kFullLevel = 256;
constexpr uint32_t kBlack = 0x000000;

// The destination picked: the auto-save, the jump (unless LABEL_JUMP keeps the script
// where it is) with its map flag, then the fade out over a black composed frame.
bool take_destination(Engine& e, int hovered) {
    e.auto_save();
    if (!e.debug.label_jump) {
        const int32_t label = e.map_destinations[static_cast<size_t>(hovered - 1)].label;
        // A label the script lacks leaves the position after the system call.
        e.script.jump_to_label(label);
        e.flags.set_map(label, 1);
    }
    e.install(map_exit);
    e.allow_save(false);
    e.menu.enable(game::cmd::HideWindow, false);
    e.mode_counter = 0;
    e.compositor.set_background_colour(1);
    e.compositor.compose_next();
    return false;
}

}  // namespace

void load_map_pictures(Engine& e) {
    std::vector<scene::MapFacePicture> faces;
    for (const auto& f : e.content.map_faces)
        faces.push_back({f.picture.name, f.picture.any_part
                                             ? std::nullopt
                                             : std::optional<std::string_view>(f.picture.part)});
    scene::load_map_screen(e.compositor, faces);
    e.text.set_target(&e.screen);
}

void start_map(Engine& e, int32_t kind) {
    enter_state<MapState>(e.mode_state).kind = kind;
    e.compositor.date().stop();
    e.text.select_font(kMessageFont);
    load_map_pictures(e);

    e.install(map_entry);
    e.mode_counter = 0;
    e.allow_save(false);
    e.menu.enable(game::cmd::HideWindow, false);
    e.compositor.load_mask(kMaskPath);
    e.speaker_name.clear();
    e.message_text.clear();
}

bool map_entry(Engine& e) {
    const int v = e.mode_counter;
    // Without a mask nothing is wiped; the last step then shows the map whole, so no
    // part of the old scene stays around the destinations.
    if (!e.compositor.mask_wipe_step(e.screen, v) && v >= kFullLevel)
        e.compositor.show_frame(e.screen);
    e.present_screen();
    if (v < kFullLevel) {
        e.mode_counter = v + kMapFadeStep;
        return true;
    }
    // A release left over from before the map must not take a destination.
    e.confirm_released();
    e.install(own_state<MapState>(e.mode_state).kind == kFreeMapKind ? free_map : closed_map);
    e.stop_skip_read();
    e.allow_save(true);
    stop_at_decision(e);
    e.menu.enable(game::cmd::SkipRead, false);
    e.menu.enable(game::cmd::HideWindow, true);
    return false;
}

bool free_map(Engine& e) {
    note_stop(e);
    const int mouse_x = e.keys.cursor_x();
    const int mouse_y = e.keys.cursor_y();
    const scene::MapUsable usable = free_map_usable(e);
    const int hovered = draw_map(e, mouse_x, mouse_y, usable.back());
    place_map_cursor(e, mouse_x, mouse_y, usable);
    if (e.confirm_released() && hovered != 0) return take_destination(e, hovered);
    return true;
}

bool closed_map(Engine& e) {
    note_stop(e);
    const int mouse_x = e.keys.cursor_x();
    const int mouse_y = e.keys.cursor_y();
    const scene::MapUsable usable = closed_map_usable(e);
    std::array<bool, 8> closed{};
    for (size_t i = 0; i < closed.size(); ++i) closed[i] = !usable[i];
    const int hovered = draw_map_closed(e, mouse_x, mouse_y, closed);
    place_map_cursor(e, mouse_x, mouse_y, usable);
    if (e.confirm_released() && hovered != 0) return take_destination(e, hovered);
    return true;
}

bool map_exit(Engine& e) {
    const int v = e.mode_counter;
    // Without a mask the last step shows the black frame whole.
    if (!e.compositor.mask_fade_step(e.screen, kBlack, v) && v >= kFullLevel)
        e.compositor.show_frame(e.screen);
    e.present_screen();
    if (v < kFullLevel) {
        e.mode_counter = v + kMapFadeStep;
        return true;
    }
    e.compositor.free_screen_pictures();
    game::dispatch_next(e);
    e.allow_save(true);
    e.menu.enable(game::cmd::HideWindow, true);
    e.menu.enable(game::cmd::SkipRead, true);
    return false;
}

}  // namespace lv::game
