#include "game/title_modes.h"

#include <vector>

#include "game/dispatcher.h"
#include "game/gallery_modes.h"
#include "game/game_support.h"
#include "game/music_room_modes.h"
#include "game/place_cursor.h"
#include "game/screen_fade.h"
#include "scene/title_screen.h"

namespace lv::game {

namespace {

constexpr int kMusicRoomButton = 4;

void disable_play_commands(Engine& e) {
    e.menu.enable(cmd::HideWindow, false);
    e.allow_save(false);
    e.menu.enable(cmd::SkipRead, false);
}

// Arrow keys move the cursor onto the next or previous button (wrapping), passing over
// the unavailable ones.
void place_title_cursor(Engine& e, int mouse_x, int mouse_y) {
    const Direction d = read_direction(e);
    if (d == Direction::None) return;
    const auto all = scene::title_button_rects(e.compositor);
    const scene::TitleButtonMask unavailable = unavailable_title_buttons(e);
    std::vector<platform::Rect> rects;
    for (int b = 1; b <= scene::kTitleButtons; ++b)
        if (!(unavailable & scene::title_button_bit(b)))
            rects.push_back(all[static_cast<size_t>(b - 1)]);
    if (const auto target = next_item(rects, mouse_x, mouse_y, d))
        e.platform.warp_cursor(target->x, target->y);
}

}  // namespace

scene::TitleButtonMask unavailable_title_buttons(Engine& e) {
    // The music room needs music: without a synthesizer (none installed, or the page's
    // could not start) its button is grayed.
    return e.sound.has_midi_output() ? 0 : scene::title_button_bit(kMusicRoomButton);
}

bool jingle_set_up(Engine& e) {
    disable_play_commands(e);
    e.anime_archive.open(kLogoArchivePath);
    e.animation.load_named(e.anime_archive, kLogoName);
    e.mode_counter = 0;
    if (!e.content.jingle_se.empty()) e.sound.play_se(e.content.jingle_se);
    e.sound.set_music_loop(true);
    e.install(jingle_playing);
    return false;
}

bool jingle_playing(Engine& e) {
    const uint32_t frame = static_cast<uint32_t>(e.mode_counter);
    const uint64_t ms = uint64_t{e.animation.draw_frame(e.screen, frame)} * 10;
    e.present_screen();
    ++e.mode_counter;
    if (ms != 0 && !e.confirm_pressed()) {
        // The tick adds no wait of its own in this mode: the frame's time is the wait.
        e.frame_timer.wait(ms * 1000);
        return true;
    }
    e.install(title_set_up);
    e.sound.stop_se();
    e.sound.set_music_loop(true);
    return false;
}

bool title_set_up(Engine& e) {
    e.mode_counter = 0;
    enter_state<TitleState>(e.mode_state);
    e.title_hovered = 0;
    scene::load_title_screen(e.compositor, kMaskPath);
    e.sound.play_music(1);
    e.install(title_screen);
    return false;
}

bool title_screen(Engine& e) {
    TitleState& title = own_state<TitleState>(e.mode_state);
    const int mouse_x = e.keys.cursor_x(), mouse_y = e.keys.cursor_y();
    place_title_cursor(e, mouse_x, mouse_y);
    const bool pressed = e.confirm_held() != kNoSource;

    // The fade-in runs its seven frames whatever the player does.
    if (screen_fade_in_step(e, title.fade)) return true;
    if (title.fade.out_level == 0) {
        const scene::TitleButtonMask unavailable = unavailable_title_buttons(e);
        const int hovered = scene::draw_title_buttons(e.compositor, &e.display, e.screen, mouse_x,
                                                      mouse_y, pressed, unavailable);
        e.title_hovered = hovered;
        if (!e.confirm_released() || hovered == 0) return true;
        title.choice = hovered;
        scene::draw_title_background(e.compositor, e.screen);
        scene::draw_title_buttons(e.compositor, nullptr, e.screen, mouse_x, mouse_y, pressed,
                                  unavailable);
        e.present_screen();
        switch (hovered) {
            case 2:
                // The load dialog runs inside this call; after a cancel the title waits.
                e.on_command(cmd::Load);
                return false;
            case 5:
                e.on_command(cmd::Exit);
                return false;
            default:
                start_screen_fade_out(title.fade);
                return true;
        }
    }
    if (screen_fade_out_step(e, title.fade)) return true;
    e.install(title_leaving);
    return false;
}

bool title_leaving(Engine& e) {
    switch (own_state<TitleState>(e.mode_state).choice) {
        case 1:
            e.menu.enable(cmd::HideWindow, true);
            e.allow_save(true);
            e.menu.enable(cmd::SkipRead, true);
            e.sound.stop_music();
            e.reset_game_state();
            game::dispatch_next(e);
            break;
        case 3:
            e.install(gallery_set_up);
            break;
        case kMusicRoomButton:
            e.install(music_room_set_up);
            break;
        default:
            // Nothing else leaves the title this way; wait on a fresh title.
            e.install(title_set_up);
            break;
    }
    return false;
}

}  // namespace lv::game
