// Saving and loading a game: the engine's state to and from a save file. A load reads
// and checks the whole file first and changes nothing when it is refused.
#include <algorithm>
#include <string>

#include "game/backlog.h"
#include "game/game_support.h"
#include "game/load_modes.h"
#include "game/presentation_ops.h"
#include "game/rollback.h"
#include "persist/save_file.h"

namespace lv {

namespace {

// The save carries no log: the backlog starts with the message the load shows again, with
// the voice it had when it was heard.
void log_restored_message(Engine& e, int32_t voice) {
    if (e.message_text.empty()) return;
    game::MessageLogEntry entry;
    entry.text = game::log_entry({e.speaker_name, e.message_text}, e.content.text.encoding);
    const bool voiced = e.speaker_name.empty()
                            ? e.force_voice
                            : e.force_voice || !e.content.is_unvoiced(e.speaker_name);
    if (voiced && voice >= 0) entry.voice = voice;
    e.message_log.add(std::move(entry));
}

}  // namespace

persist::SaveData Engine::save_data(int kind) const {
    persist::SaveData d;
    d.comment = persist::text_of(kind == 1 ? settings.save_comment : settings.auto_save_comment);
    d.mode_id = mode_id;
    d.force_voice = force_voice;
    d.normal_flags = flags.normal_flags();
    d.map_flags = flags.map_flags();
    d.value_stack = value_stack.items();
    d.call_stack = call_stack.items();
    d.map_destinations = map_destinations;
    d.choice_list = choice_list;
    d.font_slot = font_slot;
    d.speaker_name = speaker_name;
    d.message_text = message_text;
    d.script_position = script.position_pair();
    d.last_opcode = script.last_opcode();
    d.picture = compositor.capture_picture_block();
    d.music = sound.music_index();
    d.voice = sound.current_voice_number();
    return d;
}

bool Engine::save_game(const std::string& path, int kind) {
    game::mode_status(*this, "ファイルのセーブ");
    const bool written = persist::write_save_file(path, save_data(kind));
    save_system_data();
    return written;
}

std::optional<std::string> Engine::check_loadable(const persist::SaveData& d) const {
    if (!game::saveable_mode(d.mode_id))
        return "保存できない場面のデータです (mode " + std::to_string(d.mode_id) + ")";
    const auto position_ok = [this](const persist::SavedPosition& p) {
        return script.has_position(p.label, p.offset);
    };
    if (!position_ok(d.script_position))
        return "シナリオにない位置を指しています (ラベル " +
               std::to_string(d.script_position.label) + ")";
    for (const persist::SavedPosition& p : d.call_stack)
        if (!position_ok(p))
            return "呼び出し元がシナリオにありません (ラベル " + std::to_string(p.label) + ")";
    if (text.slot_count() > 0 && !text.find_slot(d.font_slot))
        return "フォント番号が正しくありません (" + std::to_string(d.font_slot) + ")";
    if (d.music != -1 && (d.music < 0 || d.music >= audio::kMusicFileCount))
        return "BGM番号が正しくありません (" + std::to_string(d.music) + ")";
    return compositor.check_picture_block(d.picture);
}

bool Engine::load_game(const std::string& path, std::string* why) {
    game::mode_status(*this, "ファイルのロード");
    const persist::SaveReadResult read = persist::read_save_file(path);
    std::optional<std::string> refusal;
    if (!read)
        refusal = read.error;
    else
        refusal = check_loadable(*read.data);
    if (refusal) {
        if (why) *why = *refusal;
        return false;
    }
    restore(*read.data);
    return true;
}

void Engine::restore(const persist::SaveData& d) {
    stop_music();
    menu.enable(game::cmd::HideWindow, false);
    allow_save(false);
    message_log.clear();
    reset_comforts();
    apply_save_data(d);
    // The save does not hold whether the message window was up, and the flag left by this
    // run says nothing about the save: in a program that had shown no message yet, a load
    // came back without its window, text, date or voice. A save with a message was taken
    // with it on screen.
    text_window_flag = !message_text.empty();
    log_restored_message(*this, d.voice);
    game::forget_stops(*this);
    rebuild_with(game::after_load);
}

void Engine::show_stop(const game::RollbackStop& stop, bool replay) {
    const persist::SaveData d = stop.save_data();
    const bool same_music =
        d.music != -1 && d.music == sound.music_index() && sound.music_playing();
    if (!same_music) stop_music();
    sound.stop_voice();
    sound.stop_se();
    menu.enable(game::cmd::HideWindow, false);
    allow_save(false);
    game::discard_backlog(*this);
    apply_save_data(d);
    message_log = stop.log;
    reopen_backlog_at = stop.backlog_top;
    set_auto_advance(replay && stop.auto_advance);
    line_voiced = false;
    rollback_armed = false;
    rebuild_with(game::after_rollback);
}

void Engine::rebuild_with(GameMode mode) {
    mode_counter = 0;
    mode_state = {};
    install(mode);
    stop_skip_read();
    menu.enable(game::cmd::SkipRead, true);
    set_window_hidden(false);
}

void Engine::apply_save_data(const persist::SaveData& d) {
    mode_id = d.mode_id;
    force_voice = d.force_voice;
    flags.normal_flags() = d.normal_flags;
    flags.map_flags() = d.map_flags;
    value_stack.assign(d.value_stack);
    call_stack.assign(d.call_stack);
    map_destinations = d.map_destinations;
    choice_list = d.choice_list;
    font_slot = d.font_slot;
    text.select_font(font_slot);
    speaker_name = d.speaker_name;
    message_text = d.message_text;
    script.jump_to_position(d.script_position.label, d.script_position.offset);
    script.restore_last_opcode(d.last_opcode);
    execute_flag = true;
    compositor.restore_picture_block(d.picture);
    compositor.free_screen_pictures();  // a load leaves the title or a map
    if (d.music != -1) sound.remember_music(d.music);
    sound.select_voice_by_number(d.voice);
}

bool Engine::auto_save() {
    if (settings.auto_save_on != 1) return false;
    const int slot = settings.auto_save_slot;
    const auto report = [this, slot](int) {
        // Once per run: the auto-save runs at every jump.
        if (auto_save_failure_shown_) return;
        auto_save_failure_shown_ = true;
        message_box("オートセーブできませんでした (スロット " + std::to_string(slot) + ")");
    };
    const std::string path = save_path(persist::save_file_name(slot));
    if (!save_game(path, 0)) {
        report(0);
        return false;
    }
    on_write_failure(path, report);
    // The live copy only: sys_.dat keeps the slot the player last saved to through the
    // dialog until a dialog or the settings' OK stores it.
    settings.last_any_saved_slot = slot + 1;
    return true;
}

}  // namespace lv
