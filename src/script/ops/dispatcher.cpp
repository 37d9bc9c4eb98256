/*
 * Maps each opcode to the mode function that runs it, and fetches the next instruction.
 * dispatch_next records where the instruction starts and reads its opcode. It picks a handler from
 * a table built at compile time, with op_invalid for opcodes 39 and above. It then asks the read
 * map whether this point was seen before, and stops read-skipping on unread script or on a key
 * press. stop_script turns a fault into an ended script plus a message box. reset_interpreter
 * empties both stacks and the fault text.
 */
#include "script/ops/dispatcher.h"

#include "modes/story_modes.h"
#include "script/ops/handler_support.h"
#include "script/ops/instruction_handlers.h"
#include "script/ops/presentation_ops.h"
#include "script/ops/sound_ops.h"

namespace lv::script {

namespace {

// Every slot is filled with op_not_available first, so a row left out below still gives a callable
// mode and never an empty one.
constexpr std::array<GameMode, instruction_count> build_table() {
    std::array<GameMode, instruction_count> t{};
    for (auto& h : t) h = op_not_available;
    t[op::Nop] = op_nop;
    t[op::ClearChoices] = op_clear_choices;
    t[op::AddChoice] = op_add_choice;
    t[op::WaitChoice] = op_wait_choice;
    t[op::Preset] = op_preset;
    t[op::LoadPicture] = op_load_picture;
    t[op::Draw] = op_draw;
    t[op::SpecialEffect] = op_special_effect;
    t[op::TransitionSpeed] = op_transition_speed;
    t[op::SetFont] = op_set_font;
    t[op::Text] = op_text;
    t[op::Bgm] = op_bgm;
    t[op::BgmStop] = op_bgm_stop;
    t[op::Se] = op_se;
    t[op::Voice] = op_voice;
    t[op::Wait] = op_wait;
    // Click waiting is a story mode, not an op_ handler; the table just stores it as the mode to
    // run.
    t[op::ClickWait] = modes::click_wait;
    t[op::Unassigned] = op_unassigned;
    t[op::Push] = op_push;
    t[op::Drop] = op_drop;
    t[op::PushFlag] = op_push_flag;
    t[op::PopFlag] = op_pop_flag;
    t[op::PushPersistent] = op_push_persistent;
    t[op::PopPersistent] = op_pop_persistent;
    t[op::Add] = op_add;
    t[op::Sub] = op_sub;
    t[op::Equal] = op_equal;
    t[op::Greater] = op_greater;
    t[op::Less] = op_less;
    t[op::And] = op_and;
    t[op::Or] = op_or;
    t[op::Not] = op_not;
    t[op::IfTrue] = op_if_true;
    t[op::IfFalse] = op_if_false;
    t[op::GotoLabel] = op_goto_label;
    t[op::CallLabel] = op_call_label;
    t[op::ReturnLabel] = op_return_label;
    t[op::SystemCall] = op_system_call;
    t[op::End] = op_end;
    return t;
}

// Built once at compile time. The table holds 39 entries, so dispatch_next must range-check the
// opcode before indexing it.
constexpr std::array<GameMode, instruction_count> table = build_table();

// Unlike the player's own command, this keeps the key latches: the dispatcher reads
// them right after.
void stop_skipping(Engine& e) {
    e.skip_read = false;
    e.menu.enable(shell::cmd::Save, true);
    e.menu.check(shell::cmd::SkipRead, false);
}

}  // namespace

const std::array<GameMode, instruction_count>& instruction_table() {
    return table;
}

// With the debug text_skip setting on, everything counts as read, so skipping never stops for
// unread text. Otherwise the offset asked about is taken after read_opcode, one past the opcode
// byte: an instruction at offset 10 records 11.
bool record_read(Engine& e) {
    if (e.debug.text_skip) return true;
    return e.read_map.record(e.script.current_label(),
                             static_cast<uint32_t>(e.script.label_offset()));
}

bool dispatch_next(Engine& e) {
    // Captured before the opcode is read, so a fault message points at the start of the failing
    // instruction.
    e.instruction_position = e.script.position_pair();
    const uint8_t opcode = e.script.read_opcode();
    // An opcode read past the code end returns 0. This check keeps that 0 from running as Nop.
    if (e.script.overrun())
        return stop_script(e, "スクリプトの終わりを越えて命令を読もうとしました");
    // Opcodes 39..255 have no row and get op_invalid.
    e.current_mode = opcode < instruction_count ? table[opcode] : op_invalid;
    e.line_read = record_read(e);
    // An unread instruction ends read-skipping so the player sees the new text.
    if (!e.line_read && e.skip_read) stop_skipping(e);
    // A press seen here is consumed: it stops skipping and does not reach the next mode.
    const bool pressed = e.cancel_pressed() != kNoSource || e.confirm_pressed() != kNoSource;
    if (pressed && e.skip_read) stop_skipping(e);
    return true;
}

// Called before a script starts afresh, so no values, return positions or old fault survive into
// it.
void reset_interpreter(Engine& e) {
    e.value_stack.clear();
    e.call_stack.clear();
    e.execute_flag = true;
    e.script_fault.clear();
}

bool stop_script(Engine& e, const std::string& fault) {
    // End becomes the next mode, so the script halts at the next step instead of running on.
    e.current_mode = op_end;
    e.execute_flag = true;
    // Cleared so that the overrun that caused this stop does not trigger again on later checks.
    e.script.clear_overrun();
    e.script_fault = fault + "\n" + position_text(e.instruction_position);
    e.message_box("スクリプト異常\n" + e.script_fault);
    return true;
}

}  // namespace lv::script
