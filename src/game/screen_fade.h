#pragma once
// The fades shared by the title and the extras screens: in with the masked wipe from the
// screen as it is to the compositor's system surface, out to black with the masked fade,
// one step per tick. mode_counter holds the fade-in level, the screen's ScreenFade the
// fade-out level.
#include "game/engine.h"
#include "game/mode_state.h"

namespace lv::game {

inline constexpr int kScreenFadeStep = 42;

// While the fade-in runs (no fade-out asked for, mode_counter below 256): one wipe frame
// at level mode_counter, presented, and the level advances. True when a frame was drawn,
// so the caller ends its tick.
bool screen_fade_in_step(Engine& e, const ScreenFade& fade);
// Asks for the fade-out: the next screen_fade_out_step draws its first frame.
inline void start_screen_fade_out(ScreenFade& fade) {
    fade.out_level = kScreenFadeStep;
}
// While the fade-out runs (level 1..254): one frame toward black, presented, and the
// level advances. False when there is nothing to fade (not leaving, or done).
bool screen_fade_out_step(Engine& e, ScreenFade& fade);
// Whether the fade-out has drawn its last frame.
inline bool screen_faded_out(const ScreenFade& fade) {
    return fade.out_level > 254;
}

}  // namespace lv::game
