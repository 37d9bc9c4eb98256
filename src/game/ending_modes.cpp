/*
 * Plays the ending as a chain of modes. start_ending stores the music in the ending state and
 * installs ending_set_up, which opens the first archive and installs ending_playing.
 * ending_playing fades to black, starts the music and plays each archive's animation in turn,
 * pacing frames with a debt of milliseconds. finish installs after_ending, which fades the last
 * frame to black, marks the ending seen, saves system data and hands over to the jingle.
 * EndingState carries the music, fade level, frame and debt across ticks, while mode_counter holds
 * the archive index and later the after-fade level.
 */
#include "game/ending_modes.h"

#include <algorithm>
#include <string>

#include "game/game_support.h"
#include "game/title_modes.h"

namespace lv::game {

namespace {

// The frame debt is paid off at most this many milliseconds per tick.
constexpr double kTickShareMs = 100.0;
// Added to every wait of the playing ending.
constexpr uint64_t kExtraWaitMs = 20;
// The tint level goes 0, 25, ... up to 250 over 11 ticks. The step to 275 starts the music and
// ends the fade.
constexpr int kFadeStep = 25;
// The level goes 15, 30, ... and the copy uses at most 255. After 270 the ending is left.
constexpr int kAfterFadeStep = 15;

void open_ending_archive(Engine& e, size_t position) {
    e.anime_archive.open(std::string(kEndingArchives[position]));
    e.animation.load_numbered(e.anime_archive, 1);
}

// mode_counter 0 makes after_ending snapshot the screen first. Returning false runs it in this
// same tick.
bool finish(Engine& e) {
    e.install(after_ending);
    e.mode_counter = 0;
    own_state<EndingState>(e.mode_state).frame = 0;
    e.sound.stop_music();
    return false;
}

}  // namespace

void start_ending(Engine& e, int32_t music) {
    e.stop_skip_read();
    e.compositor.date().stop();
    e.menu.enable(cmd::HideWindow, false);
    e.allow_save(false);
    e.menu.enable(cmd::SkipRead, false);
    enter_state<EndingState>(e.mode_state).music = music;
    e.install(ending_set_up);
}

bool ending_set_up(Engine& e) {
    e.menu.enable(cmd::HideWindow, false);
    e.allow_save(false);
    e.menu.enable(cmd::SkipRead, false);
    e.sound.set_music_loop(false);
    e.sound.stop_music();
    open_ending_archive(e, 0);
    e.mode_counter = 0;
    EndingState& ending = own_state<EndingState>(e.mode_state);
    ending.fade_level = 0;
    ending.frame_debt_ms = 0.0;
    e.install(ending_playing);
    return false;
}

bool ending_playing(Engine& e) {
    EndingState& ending = own_state<EndingState>(e.mode_state);
    double wait = kTickShareMs;
    if (ending.fade_level <= 254) {
        // The same surface is tinted again every tick, so the darkening accumulates.
        e.screen.tint_all(0, 0, 0, ending.fade_level);
        e.present_screen();
        ending.fade_level += kFadeStep;
        if (ending.fade_level > 255) {
            e.sound.play_music(ending.music);
            ending.frame = 0;
        }
    } else {
        double& debt = ending.frame_debt_ms;
        if (debt > kTickShareMs) {
            debt -= kTickShareMs;
        } else {
            // The frame's value times 10 is its time in ms; a value of 0 means the animation is
            // over. For example, 250 ms waits 100 this tick and leaves 150. The next tick only
            // takes off 100 (leaving 50) and waits 100, and the tick after draws the next frame.
            debt = static_cast<double>(
                       e.animation.draw_frame(e.screen, static_cast<uint32_t>(ending.frame))) *
                   10.0;
            e.present_screen();
            wait = debt;
            if (debt > kTickShareMs) {
                debt -= kTickShareMs;
                wait = kTickShareMs;
            }
            if (debt > 0) {
                ++ending.frame;
            } else {
                // This archive's animation is over: on to the next one, drawn this tick.
                ending.frame = 0;
                ++e.mode_counter;
                // mode_counter indexes kEndingArchives; past the last archive the ending finishes.
                if (e.mode_counter >= 0 &&
                    static_cast<size_t>(e.mode_counter) < kEndingArchives.size()) {
                    open_ending_archive(e, static_cast<size_t>(e.mode_counter));
                    return false;
                }
                return finish(e);
            }
        }
        // A click cuts the ending short only if it was seen to the end before, and never during
        // the fade.
        if (e.ending_seen == 1 && e.confirm_pressed()) return finish(e);
    }
    // The wait is given in microseconds: the tick's share plus 20 ms.
    e.frame_timer.wait((static_cast<uint64_t>(wait) + kExtraWaitMs) * 1000);
    return true;
}

bool after_ending(Engine& e) {
    graphics::Surface& snapshot = e.compositor.frame(0);
    int v = e.mode_counter;
    if (v == 0) {
        e.screen.copy_to(snapshot, false);
        v = kAfterFadeStep;
    } else if (v > 255) {
        // Looping is restored only here, after the ending's music played once.
        e.sound.set_music_loop(true);
        e.ending_seen = 1;
        e.save_system_data();
        e.anime_archive.open(kLogoArchivePath);
        e.install(jingle_set_up);
        return false;
    } else {
        v += kAfterFadeStep;
    }
    e.mode_counter = v;
    snapshot.tinted_copy_region_to(0, 0, snapshot.width(), snapshot.height(), e.screen, 0, 0,
                                   0x000000, std::min(v, 255));
    e.present_screen();
    return true;
}

}  // namespace lv::game
