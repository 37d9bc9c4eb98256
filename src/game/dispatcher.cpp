#include "game/dispatcher.h"

#include "game/game_support.h"
#include "game/instruction_handlers.h"
#include "game/presentation_ops.h"
#include "game/sound_ops.h"
#include "game/story_modes.h"

namespace lv::game {

namespace {

constexpr std::array<GameMode, script::instruction_count> build_table() {
    std::array<GameMode, script::instruction_count> t{};
    for (auto& h : t) h = op_not_available;
    t[script::op::Nop] = op_nop;
    t[script::op::ClearChoices] = op_clear_choices;
    t[script::op::AddChoice] = op_add_choice;
    t[script::op::WaitChoice] = op_wait_choice;
    t[script::op::Preset] = op_preset;
    t[script::op::LoadPicture] = op_load_picture;
    t[script::op::Draw] = op_draw;
    t[script::op::SpecialEffect] = op_special_effect;
    t[script::op::TransitionSpeed] = op_transition_speed;
    t[script::op::SetFont] = op_set_font;
    t[script::op::Text] = op_text;
    t[script::op::Bgm] = op_bgm;
    t[script::op::BgmStop] = op_bgm_stop;
    t[script::op::Se] = op_se;
    t[script::op::Voice] = op_voice;
    t[script::op::Wait] = op_wait;
    t[script::op::ClickWait] = game::click_wait;
    t[script::op::Unassigned] = op_unassigned;
    t[script::op::Push] = op_push;
    t[script::op::Drop] = op_drop;
    t[script::op::PushFlag] = op_push_flag;
    t[script::op::PopFlag] = op_pop_flag;
    t[script::op::PushPersistent] = op_push_persistent;
    t[script::op::PopPersistent] = op_pop_persistent;
    t[script::op::Add] = op_add;
    t[script::op::Sub] = op_sub;
    t[script::op::Equal] = op_equal;
    t[script::op::Greater] = op_greater;
    t[script::op::Less] = op_less;
    t[script::op::And] = op_and;
    t[script::op::Or] = op_or;
    t[script::op::Not] = op_not;
    t[script::op::IfTrue] = op_if_true;
    t[script::op::IfFalse] = op_if_false;
    t[script::op::GotoLabel] = op_goto_label;
    t[script::op::CallLabel] = op_call_label;
    t[script::op::ReturnLabel] = op_return_label;
    t[script::op::SystemCall] = op_system_call;
    t[script::op::End] = op_end;
    return t;
}

constexpr std::array<GameMode, script::instruction_count> table = build_table();

}  // namespace

const std::array<GameMode, script::instruction_count>& instruction_table() {
    return table;
}

bool record_read(Engine& e) {
    if (e.debug.text_skip) return true;
    return e.read_map.record(e.script.current_label(),
                             static_cast<uint32_t>(e.script.label_offset()));
}

bool dispatch_next(Engine& e) {
    e.instruction_position = e.script.position_pair();
    const uint8_t opcode = e.script.read_opcode();
    if (e.script.overrun())
        return stop_script(e, "スクリプトの終わりを越えて命令を読もうとしました");
    e.current_mode = opcode < script::instruction_count ? table[opcode] : op_invalid;
    e.line_read = record_read(e);
    if (!e.line_read) e.stop_skip_read();
    // A press seen here is consumed: it stops skipping and does not reach the next mode.
    const bool pressed = e.cancel_pressed() != kNoSource || e.confirm_pressed() != kNoSource;
    if (pressed && e.skip_read) e.stop_skip_read();
    return true;
}

void reset_interpreter(Engine& e) {
    e.value_stack.clear();
    e.call_stack.clear();
    e.execute_flag = true;
    e.script_fault.clear();
}

bool stop_script(Engine& e, const std::string& fault) {
    e.current_mode = op_end;
    e.execute_flag = true;
    e.script.clear_overrun();
    e.script_fault = fault + "\n" + position_text(e.instruction_position);
    e.message_box("スクリプト異常\n" + e.script_fault);
    return true;
}

}  // namespace lv::game
