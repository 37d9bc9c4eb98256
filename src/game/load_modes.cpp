#include "game/load_modes.h"

#include "game/dispatcher.h"
#include "game/game_support.h"
#include "game/map_modes.h"
#include "game/mode_table.h"
#include "game/story_modes.h"
#include "script/instruction_set.h"

namespace lv::game {

namespace {

// The step that rebuilds the screen from the loaded state.
constexpr int kRebuildTick = 10;

void present_whole(Engine& e) {
    present_rect(e, {0, 0, e.screen.width(), e.screen.height()});
}

// The loaded voice entry is heard again with its message, except for the speakers the
// content file names and for read text that is being skipped.
void replay_voice(Engine& e) {
    if (!e.text_window_flag) return;
    if (!e.speaker_name.empty()) {
        if (skipping(e)) return;
        if (e.force_voice || !e.content.is_no_replay(e.speaker_name)) e.sound.play_voice();
    } else if (e.force_voice) {
        e.sound.play_voice();
    }
}

bool resume(Engine& e) {
    e.menu.enable(game::cmd::HideWindow, true);
    e.allow_save(true);
    const ModeRow* row = resume_mode(e.mode_id);
    switch (row ? row->on_load : OnLoad::NotSaved) {
        case OnLoad::Message:
            e.text_position = 0;
            replay_voice(e);
            e.install(row->resume_with ? *find_mode(row->resume_with) : *row);
            break;
        case OnLoad::Rerun:
        case OnLoad::MapScreen:
            e.install(*row);
            break;
        case OnLoad::NextInstruction:
        case OnLoad::NotSaved:  // refused at loading; kept safe all the same
            game::dispatch_next(e);
            break;
    }
    return false;
}

}  // namespace

bool saveable_mode(uint8_t mode_id) {
    return resume_mode(mode_id) != nullptr;
}

int after_load_darkness(int a) {
    if (a < kRebuildTick) return a * 25;
    if (a == kRebuildTick) return 0;
    const int b = 505 - 25 * a;
    return b > 0 ? b : 0;
}

bool after_load(Engine& e) {
    const int a = e.mode_counter;
    if (a < kRebuildTick) {
        e.screen.tint_all(0, 0, 0, after_load_darkness(a));
        present_whole(e);
    } else if (a == kRebuildTick) {
        game::record_read(e);
        const ModeRow* row = resume_mode(e.mode_id);
        if (row && row->on_load == OnLoad::MapScreen)
            load_map_pictures(e);
        else
            e.compositor.redraw_layers(e.screen);
        e.sound.resume_music();
    } else if (a < kAfterLoadTicks - 1) {
        e.compositor.redraw_layers(e.screen);
        const int b = after_load_darkness(a);
        if (b > 0) e.screen.tint_all(0, 0, 0, b);
        present_whole(e);
    }
    e.mode_counter = a + 1;
    if (e.mode_counter < kAfterLoadTicks) return true;
    return resume(e);
}

bool after_rollback(Engine& e) {
    e.line_read = game::record_read(e);
    const ModeRow* row = resume_mode(e.mode_id);
    if (row && row->on_load == OnLoad::MapScreen)
        load_map_pictures(e);
    else
        e.compositor.redraw_layers(e.screen);
    // The same piece goes on; another starts as after a load.
    if (!e.sound.music_playing()) e.sound.resume_music();
    present_whole(e);
    return resume(e);
}

bool text_redraw_after_load(Engine& e) {
    if (!e.line_read) e.stop_skip_read();
    ++e.mode_counter;
    int speed = e.settings.message_speed;
    if (e.confirm_pressed() || skipping(e)) speed = 0;
    if (!e.text_window_flag) {
        e.install(instruction_mode(script::op::ClickWait));
        return false;
    }
    const platform::Rect window = e.compositor.overlay().window_rect();
    // The script already stands behind the click wait's opcode: resume the wait itself.
    if (write_message(e, speed)) e.install(instruction_mode(script::op::ClickWait));
    present_rect(e, window);
    present_date(e, true);
    return true;
}

}  // namespace lv::game
