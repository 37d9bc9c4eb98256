/*
 * Builds the mode table at compile time: one row per opcode, run under its own opcode number, a
 * fixed list of the other modes, and one row for opcode bytes past the set. The lookups search in
 * a fixed order (instructions, then the other modes, then the invalid row) and return the first
 * row that matches, so where rows share a function or a number the earlier one answers.
 */
#include "game/mode_table.h"

#include <array>
#include <span>

#include "game/ending_modes.h"
#include "game/gallery_modes.h"
#include "game/instruction_handlers.h"
#include "game/load_modes.h"
#include "game/map_modes.h"
#include "game/music_room_modes.h"
#include "game/presentation_ops.h"
#include "game/sound_ops.h"
#include "game/story_modes.h"
#include "game/title_modes.h"
#include "script/instruction_set.h"

namespace lv::game {

namespace {

using enum OnLoad;
namespace op = script::op;

// Instructions run under their opcode and write their own debug text (it shows their
// operands); a save holding one runs it again.
constexpr std::array<ModeRow, script::instruction_count> build_instructions() {
    std::array<ModeRow, script::instruction_count> t{};
    // Every opcode starts as op_not_available with its index as id; the set calls below replace
    // only the function, and status stays null because instructions write their own debug text.
    for (size_t i = 0; i < t.size(); ++i) t[i] = {op_not_available, static_cast<int16_t>(i)};
    const auto set = [&t](uint8_t opcode, GameMode run) { t[opcode].run = run; };
    set(op::Nop, op_nop);
    set(op::ClearChoices, op_clear_choices);
    set(op::AddChoice, op_add_choice);
    set(op::WaitChoice, op_wait_choice);
    set(op::Preset, op_preset);
    set(op::LoadPicture, op_load_picture);
    set(op::Draw, op_draw);
    set(op::SpecialEffect, op_special_effect);
    set(op::TransitionSpeed, op_transition_speed);
    set(op::SetFont, op_set_font);
    set(op::Text, op_text);
    set(op::Bgm, op_bgm);
    set(op::BgmStop, op_bgm_stop);
    set(op::Se, op_se);
    set(op::Voice, op_voice);
    set(op::Wait, op_wait);
    set(op::ClickWait, click_wait);
    set(op::Unassigned, op_unassigned);
    set(op::Push, op_push);
    set(op::Drop, op_drop);
    set(op::PushFlag, op_push_flag);
    set(op::PopFlag, op_pop_flag);
    set(op::PushPersistent, op_push_persistent);
    set(op::PopPersistent, op_pop_persistent);
    set(op::Add, op_add);
    set(op::Sub, op_sub);
    set(op::Equal, op_equal);
    set(op::Greater, op_greater);
    set(op::Less, op_less);
    set(op::And, op_and);
    set(op::Or, op_or);
    set(op::Not, op_not);
    set(op::IfTrue, op_if_true);
    set(op::IfFalse, op_if_false);
    set(op::GotoLabel, op_goto_label);
    set(op::CallLabel, op_call_label);
    set(op::ReturnLabel, op_return_label);
    set(op::SystemCall, op_system_call);
    set(op::End, op_end);
    // Set after all the handlers, so every instruction row, listed or not, resumes by running
    // again; the rows below are the exceptions.
    for (ModeRow& r : t) r.on_load = Rerun;
    // The click wait's message is written again first; a jump goes on from where it went.
    t[op::ClickWait].on_load = Message;
    // On load the click wait is not run again; its message and voice are replayed, then
    // text_redraw_after_load runs.
    t[op::ClickWait].resume_with = text_redraw_after_load;
    t[op::GotoLabel].on_load = NextInstruction;
    return t;
}

// Evaluated at compile time, so the table needs no start-up code and is never read half-built.
constexpr std::array<ModeRow, script::instruction_count> kInstructions = build_instructions();

// Opcode bytes beyond the instruction set.
constexpr ModeRow kInvalidInstruction{op_invalid};

// Rows sharing a number are told apart by on_load: of the three kMapMode rows only free_map has
// MapScreen, so a save holding that number resumes through free_map. A kKeepsNumber id (-1) never
// equals a uint8_t id, so those rows are found only by function.
constexpr ModeRow kModes[] = {
    // The story.
    {transition, kTransitionMode, "エフェクト実行", false, NextInstruction},
    {message_display, kMessageMode, "文字描画実行", false, Message},
    {choice, kChoiceMode, "選択肢待ち", false, Rerun},
    {eye_catch, kEyeCatchMode, "アイキャッチ実行", true},
    {screen_shake, kKeepsNumber, "画面を揺らす実行"},
    // The map: the wipe in and the fade out run as the free map's number.
    {map_entry, kMapMode, "マップ画面への切り替え"},
    {free_map, kMapMode, "マップ移動", false, MapScreen},
    {closed_map, kClosedMapMode, "移動禁止つきマップ移動", false, MapScreen},
    {map_exit, kMapMode, "マップ移動終了切り替え？"},
    // After a load: the saved number stays while the screen is rebuilt.
    {after_load, kKeepsNumber, "読み込み後の画面処理"},
    {text_redraw_after_load, kKeepsNumber, "ロード後の文字描画"},
    {after_rollback, kKeepsNumber, "巻き戻し後の画面処理"},
    // The title.
    {jingle_set_up, kJingleSetUpMode, "ロゴジングル  初期化"},
    {jingle_playing, kJinglePlayingMode, "ロゴジングル  実行", true},
    {title_set_up, kTitleSetUpMode, "オープニング  初期化"},
    {title_screen, kTitleScreenMode, "オープニング  実行"},
    {title_leaving, kTitleLeavingMode, "オープニング  後処理"},
    // The ending.
    {ending_set_up, kEndingSetUpMode, "えんでんぐ   初期化"},
    {ending_playing, kEndingPlayingMode, "えんでんぐ   実行"},
    {after_ending, kAfterEndingMode, "えんでんぐ   後処理"},
    // The gallery.
    {gallery_set_up, kGallerySetUpMode, "CGモード？   初期化"},
    {gallery_pages, kGalleryPagesMode, "CGモード？   実行"},
    {gallery_leaving, kGalleryLeavingMode, "CGモード？   後処理"},
    {group_opening, kKeepsNumber},
    {group_view, kGroupViewMode},
    {group_return, kKeepsNumber},
    // The music room.
    {music_room_set_up, kMusicRoomSetUpMode, "サウンドモード？   初期化"},
    {music_room, kMusicRoomMode, "サウンドモード？   実行"},
    {music_room_leaving, kMusicRoomLeavingMode, "サウンドモード？   後処理"},
};

// The order of the three searches decides which row wins; op_not_available fills many opcodes, so
// find_mode returns the lowest of them.
const ModeRow* find_row(auto&& match) {
    for (const ModeRow& r : kInstructions)
        if (match(r)) return &r;
    for (const ModeRow& r : kModes)
        if (match(r)) return &r;
    if (match(kInvalidInstruction)) return &kInvalidInstruction;
    return nullptr;
}

}  // namespace

const ModeRow& instruction_mode(uint8_t opcode) {
    // Opcodes from the table's size upward, e.g. 255, get the row that stops the script.
    return opcode < kInstructions.size() ? kInstructions[opcode] : kInvalidInstruction;
}

const ModeRow* find_mode(GameMode run) {
    return find_row([run](const ModeRow& r) { return r.run == run; });
}

const ModeRow* resume_mode(uint8_t id) {
    // NotSaved rows are skipped so another row with the same number can answer; a number no
    // resumable row has gives null.
    return find_row([id](const ModeRow& r) { return r.id == id && r.on_load != NotSaved; });
}

bool paces_itself(uint8_t id) {
    // True when any row running as `id` paces itself, e.g. the jingle's or the eye catch's number.
    return find_row([id](const ModeRow& r) { return r.id == id && r.paces_itself; }) != nullptr;
}

}  // namespace lv::game
