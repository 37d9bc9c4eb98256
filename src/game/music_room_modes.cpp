/*
 * Runs the music room as three modes in turn: the set-up loads its pictures and installs the room;
 * the room fades in, then each tick handles the arrow keys, the mouse and clicks, and fades out;
 * the leaving mode hands back to the title set-up. The fade, the marked piece and the hover live
 * in MusicRoomState, started afresh by the set-up.
 */
#include "game/music_room_modes.h"

#include "game/game_support.h"
#include "game/screen_fade.h"
#include "game/title_modes.h"
#include "scene/music_room_screen.h"

namespace lv::game {

namespace {

constexpr int kBackItem = scene::kMusicItems;  // the back button's place in the walk
constexpr int kColumn = scene::kMusicPieces / 2;

// Navigation numbers the back button 25; the screen numbers it 0.
int screen_item(int nav_item) {
    return nav_item == kBackItem ? 0 : nav_item;
}

// Tests items 1 through the back button with strict bounds, so a point on an edge misses; empty
// rects are skipped; 0 when over nothing.
int current_item(Engine& e, int mouse_x, int mouse_y) {
    for (int item = 1; item <= kBackItem; ++item) {
        const platform::Rect r = scene::music_item_rect(e.compositor, screen_item(item));
        if (r.w > 0 && r.h > 0 && r.x < mouse_x && mouse_x < r.x + r.w && r.y < mouse_y &&
            mouse_y < r.y + r.h)
            return item;
    }
    return 0;
}

void place_music_room_cursor(Engine& e, int mouse_x, int mouse_y) {
    const Direction d = read_direction(e);
    if (d == Direction::None) return;
    const int target = music_room_next_item(current_item(e, mouse_x, mouse_y), d);
    const platform::Rect r = scene::music_item_rect(e.compositor, screen_item(target));
    // One pixel inside the corner, because the strict test in current_item would miss a point on
    // the edge.
    if (r.w > 0 && r.h > 0) e.platform.warp_cursor(r.x + 1, r.y + 1);
}

}  // namespace

int music_room_next_item(int current, Direction d) {
    switch (d) {
        case Direction::Up:
            // Up from the first piece or from nothing wraps to the back button; Down from the back
            // button or from nothing goes to piece 1.
            return current <= 1 ? kBackItem : current - 1;
        case Direction::Down:
            return current == 0 || current >= kBackItem ? 1 : current + 1;
        case Direction::Left:
        case Direction::Right:
            // Left and Right swap columns: with 24 pieces kColumn is 12, so 5 goes to 17 and 17
            // back to 5.
            if (current >= 1 && current <= kColumn) return current + kColumn;
            if (current > kColumn && current < kBackItem) return current - kColumn;
            // From the back button Left reaches the last piece and Right the first; from nothing
            // Right gives 1 and Left the back button.
            if (current == kBackItem && d == Direction::Left) return scene::kMusicPieces;
            return d == Direction::Right ? 1 : kBackItem;
        default:
            return current;
    }
}

bool music_room_set_up(Engine& e) {
    // The fade in runs on mode_counter, so it restarts here.
    e.mode_counter = 0;
    MusicRoomState& room = enter_state<MusicRoomState>(e.mode_state);
    // The title's piece plays on into the room: it is marked and its title shown from the
    // start, as when the player picks it.
    if (e.sound.music_playing()) room.playing_piece = e.sound.music_index();
    scene::load_music_room(e.compositor, kMaskPath);
    e.install(music_room);
    return false;
}

bool music_room(Engine& e) {
    MusicRoomState& room = own_state<MusicRoomState>(e.mode_state);
    if (screen_fade_in_step(e, room.fade)) return true;
    if (room.fade.out_level == 0) {
        const int mouse_x = e.keys.cursor_x(), mouse_y = e.keys.cursor_y();
        place_music_room_cursor(e, mouse_x, mouse_y);
        const int hovered = scene::draw_music_room(e.compositor, &e.display, e.screen, mouse_x,
                                                   mouse_y, e.confirm_held() != kNoSource,
                                                   room.playing_piece, e.sound.music_index());
        room.hovered = hovered;
        if (e.confirm_released()) {
            // The drawn hover numbers the back button 1 and the pieces from 2, so hover 2 plays
            // piece 1.
            if (hovered == 1) {
                e.sound.stop_music();
                start_screen_fade_out(room.fade);
            } else if (hovered >= 2) {
                room.playing_piece = hovered - 1;
                e.sound.play_music(hovered - 1);
            }
        } else if (e.cancel_released()) {
            start_screen_fade_out(room.fade);
        }
        return true;
    }
    if (screen_fade_out_step(e, room.fade)) return true;
    e.install(music_room_leaving);
    return false;
}

bool music_room_leaving(Engine& e) {
    e.sound.stop_music();
    e.install(title_set_up);
    e.sound.set_music_loop(true);
    return false;
}

}  // namespace lv::game
