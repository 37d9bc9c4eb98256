#include "game/screen_fade.h"

#include "scene/title_screen.h"

namespace lv::game {

bool screen_fade_in_step(Engine& e, const ScreenFade& fade) {
    if (fade.out_level != 0 || e.mode_counter >= 256) return false;
    // Without a mask nothing is drawn, but the frames are still taken.
    scene::title_wipe_step(e.compositor, e.screen, e.mode_counter);
    e.present_screen();
    e.mode_counter += kScreenFadeStep;
    return true;
}

bool screen_fade_out_step(Engine& e, ScreenFade& fade) {
    if (fade.out_level <= 0 || fade.out_level > 254) return false;
    e.compositor.mask_fade_step(e.screen, 0x000000, fade.out_level);
    e.present_screen();
    fade.out_level += kScreenFadeStep;
    return true;
}

}  // namespace lv::game
