// The message display (text coming into view) and the click wait that normally follows.
#include "game/auto_advance.h"
#include "game/backlog.h"
#include "game/dispatcher.h"
#include "game/game_support.h"
#include "game/rollback.h"
#include "game/story_modes.h"
#include "script/instruction_set.h"

namespace lv::game {

namespace {

// Leaving the click wait: the voice stops and moves on by the voice rule, the next
// instruction is fetched, the script's font lasts only until here, effects stop.
void continue_from_click(Engine& e) {
    e.sound.stop_voice();
    if (e.force_voice) {
        e.force_voice = false;
        e.sound.select_next_voice();
    } else if (!e.speaker_name.empty() && !e.content.is_unvoiced(e.speaker_name)) {
        e.sound.select_next_voice();
    }
    game::dispatch_next(e);
    use_font(e, kMessageFont);
    e.font_slot = kMessageFont;
    e.sound.stop_se();
    e.auto_wait_ticks = 0;
    e.line_voiced = false;
}

// A click at a stop shown from the past moves one recorded stop forward; at the newest
// the story goes on live.
void advance_from_click(Engine& e) {
    if (!roll_forward(e, 1)) continue_from_click(e);
}

}  // namespace

bool adds_character(int speed, int counter) {
    if (speed <= 2) return true;
    const int needed = speed >= 6 ? 5 : speed - 1;
    return counter >= needed;
}

bool write_message(Engine& e, int speed) {
    const platform::Rect window = e.compositor.overlay().window_rect();
    e.compositor.restore_rect(window.x, window.y, window.w, window.h, e.screen);
    e.compositor.draw_message_window(e.screen, e.speaker_name);
    draw_speaker_name(e);

    use_font(e, e.font_slot);
    const platform::Rect& area = e.compositor.overlay().message_text_rect();
    if (speed <= 0) {
        e.text_position =
            static_cast<int32_t>(e.text.draw_text(area.x, area.y, area.w, area.h, e.message_text));
        return true;
    }
    if (adds_character(speed, e.mode_counter)) {
        ++e.text_position;
        e.mode_counter = 0;
    }
    const uint32_t end = e.text.draw_text_upto(area.x, area.y, area.w, area.h, e.message_text,
                                               e.text_position, true);
    // Done once everything is on screen, or when there is nothing to draw at all.
    // (Stopping one byte short would leave a final one-byte character unshown.)
    return end >= e.message_text.size() || (end == 0 && e.text_position > 0);
}

bool message_display(Engine& e) {
    if (!e.line_read) e.stop_skip_read();
    ++e.mode_counter;
    int speed = e.settings.message_speed;
    if (e.confirm_pressed()) {
        speed = 0;
    } else if (e.cancel_pressed()) {
        e.toggle_window_hidden();
        return true;
    }
    if (skipping(e)) speed = 0;

    const platform::Rect window = e.compositor.overlay().window_rect();
    if (write_message(e, speed)) game::dispatch_next(e);
    present_rect(e, window);
    present_date(e, true);
    return true;
}

bool click_wait(Engine& e) {
    game::write_debug_text(e, script::op::ClickWait);
    if (!e.line_read) e.stop_skip_read();
    if (!e.execute_flag) {
        e.execute_flag = true;
        game::dispatch_next(e);
        return false;
    }
    note_stop(e);
    // A stop shown again with the backlog that was open over it.
    if (e.reopen_backlog_at) {
        const int top = *e.reopen_backlog_at;
        e.reopen_backlog_at.reset();
        if (open_backlog(e, top)) return true;
    }
    // The wheel turned up or Page Up: the backlog opens over the screen as the last tick
    // left it, and the wait goes on where it was when it closes.
    if (!skipping(e) && (e.keys.take_wheel() > 0 || e.keys.key_pressed(platform::vk::Prior)) &&
        open_backlog(e)) {
        e.set_auto_advance(false);
        return true;
    }
    present_rect(e, e.compositor.draw_click_icon(e.screen));
    present_date(e, true);
    if (skipping(e)) {
        advance_from_click(e);
        return false;
    }
    if (e.confirm_pressed()) {
        advance_from_click(e);
    } else if (e.cancel_pressed()) {
        e.toggle_window_hidden();
    } else if (e.auto_advance && auto_advance_due(e)) {
        advance_from_click(e);
    }
    return true;
}

}  // namespace lv::game
