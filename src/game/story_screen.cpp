/*
 * Helpers the story modes share for presenting parts of the screen surface, drawing the speaker's
 * name in the message font and turning read-text skipping off.
 */
#include "game/story_screen.h"

#include "game/story_texts.h"
#include "persist/shift_jis.h"

namespace lv::game {

void present_rect(Engine& e, const platform::Rect& r) {
    // Zero or negative sizes present nothing; the rectangle is copied from the same coordinates of
    // the screen surface.
    if (r.w <= 0 || r.h <= 0) return;
    e.display.present_rect(r.x, r.y, r.w, r.h, e.screen, r.x, r.y);
}

void present_date(Engine& e, bool restore) {
    present_rect(e, e.compositor.draw_date(e.screen, restore));
}

void use_font(Engine& e, int slot) {
    e.text.set_target(&e.screen);
    e.text.select_font(slot);
}

std::string_view shown_name(std::string_view speaker) {
    return speaker.starts_with(texts::kMiddleDot) ? texts::kHiddenName : speaker;
}

void draw_speaker_name(Engine& e) {
    if (e.speaker_name.empty()) return;
    use_font(e, kMessageFont);
    const platform::Rect& r = e.compositor.overlay().name_text_rect();
    e.text.draw_text_spread(r.x, r.y, r.w, r.h, shown_name(e.speaker_name));
    // Slot 0 was selected only for the name; the engine's own font_slot goes back so the message
    // text keeps its font.
    e.text.select_font(e.font_slot);
}

void stop_skipping(Engine& e) {
    e.skip_read = false;
    e.menu.enable(game::cmd::Save, true);
    e.menu.check(game::cmd::SkipRead, false);
}

void mode_status(Engine& e, std::string_view utf8_text) {
    if (!e.debug.debug_window) return;
    e.set_debug_status(persist::utf8_to_sjis(utf8_text).value_or(std::string()));
}

}  // namespace lv::game
