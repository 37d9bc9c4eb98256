// The transition between composed scenes, the eye-catch panel and the screen shake.
#include <algorithm>

#include "game/dispatcher.h"
#include "game/game_support.h"
#include "game/story_modes.h"

namespace lv::game {

namespace {
constexpr int kFullLevel = 256;
constexpr int kEyeCatchLast = 10;
constexpr int kPanelShift = 64;
constexpr int kShakeFrames = 15;
}  // namespace

// The crossfade level added per tick: speed 0 or less finishes at once. Otherwise it is 256 >> k,
// for example 128 at 1 and 32 at 3, and never less than 4 (k of 6 or more).
int transition_step(int k) {
    if (k <= 0) return kFullLevel;
    return kFullLevel >> std::min(k, 6);
}

// Alternates sign every two frames while shrinking: frame 1 gives +32, frames 2-3 give -28, frame
// 4 gives +24, and frame 14 gives -4.
int shake_offset(int n) {
    const int h = n / 2;
    const int d = h % 2 ? -(8 - h) : 8 - h;
    return 4 * d;
}

bool transition(Engine& e) {
    // A non-zero next_transition forces speed next_transition-1 for this transition only; it is
    // cleared when the transition ends.
    const int k = e.next_transition != 0 ? e.next_transition - 1 : e.settings.effect_speed;
    int step = transition_step(k);
    // Only the player's own speed can be cut short.
    if (e.next_transition == 0 && (e.confirm_pressed() || skipping(e))) step = kFullLevel;
    e.mode_counter += step;
    // The level accumulates over ticks. At speed 2 it goes 64, 128, 192, then 256, which finishes
    // on the fourth tick. Finishing returns false, so the next handler runs in the same tick.
    if (e.mode_counter < 255) {
        e.compositor.crossfade_step(e.screen, e.mode_counter);
        e.compositor.draw_message_window(e.screen, e.speaker_name);
        present_date(e, false);
        e.present_screen();
        return true;
    }
    e.mode_counter = kFullLevel;
    e.compositor.crossfade_step(e.screen, kFullLevel);
    e.compositor.draw_date(e.screen, true);
    game::dispatch_next(e);
    e.compositor.draw_message_window(e.screen, e.speaker_name);
    e.present_screen();
    e.menu.enable(game::cmd::HideWindow, true);
    e.next_transition = 0;
    return false;
}

// Runs for 11 ticks (counter 0 to 10). Tick 0 composes the next scene, and each tick slides the
// panel 64 more pixels to the left over it. After the last tick it frees the panel and dispatches.
// It always returns true, so the next handler starts on the following tick.
bool eye_catch(Engine& e) {
    const int a = e.mode_counter;
    if (a == 0) e.compositor.compose_next();
    e.compositor.show_frame(e.screen);
    auto& extras = e.compositor.extras_pictures();
    if (!extras.empty()) {
        const auto& canvas = e.compositor.canvas();
        extras.front().draw_region(-kPanelShift * a, 0, canvas.width(), canvas.height(), e.screen,
                                   0, 0, true);
    }
    e.present_screen();
    e.mode_counter = a + 1;
    if (e.mode_counter > kEyeCatchLast) {
        e.compositor.free_screen_pictures();  // the panel
        game::dispatch_next(e);
        e.allow_save(true);
        e.compositor.date().stop();
    }
    e.frame_timer.wait();
    return true;
}

// Skipping ends the shake at once. Otherwise axis 1 shifts the picture vertically, axis 2
// horizontally, and any other value not at all, for 15 frames. Both endings return false, so the
// next instruction runs in the same tick.
bool screen_shake(Engine& e) {
    if (skipping(e)) {
        e.present_screen();
        e.shake_axis = 0;
        game::dispatch_next(e);
        e.pad.stop_vibration(e.platform);
    } else {
        const int n = ++e.mode_counter;
        const int offset = shake_offset(n);
        present_date(e, true);
        const int w = e.screen.width(), h = e.screen.height();
        if (e.shake_axis == 1)
            e.display.present_rect(0, offset, w, h, e.screen, 0, 0);
        else if (e.shake_axis == 2)
            e.display.present_rect(offset, 0, w, h, e.screen, 0, 0);
        else
            e.present_screen();
        if (n < kShakeFrames) return true;
        e.present_screen();
        game::dispatch_next(e);
        e.pad.stop_vibration(e.platform);
        e.shake_axis = 0;
    }
    e.allow_save(true);
    return false;
}

}  // namespace lv::game
