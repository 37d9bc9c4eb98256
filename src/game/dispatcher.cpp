/*
 * Reads the next opcode and installs its handler as the engine's current mode, recording on the
 * way whether the position was read before. reset_interpreter clears the interpreter's state for a
 * new game state. stop_script ends the script as END does and reports the fault with its position.
 */
#include "game/dispatcher.h"

#include "game/game_support.h"
#include "game/mode_table.h"
#include "game/rollback.h"

namespace lv::game {

bool record_read(Engine& e) {
    if (e.debug.text_skip) return true;
    return e.read_map.record(e.script.current_label(),
                             static_cast<uint32_t>(e.script.label_offset()));
}

bool dispatch_next(Engine& e) {
    note_story_moves(e);
    // Taken before the opcode is read, so a fault report names the opcode's own byte.
    e.instruction_position = e.script.position_pair();
    const uint8_t opcode = e.script.read_opcode();
    // An opcode read past the end installs END through stop_script instead of a handler.
    if (e.script.overrun())
        return stop_script(e, "スクリプトの終わりを越えて命令を読もうとしました");
    e.install(instruction_mode(opcode));
    e.line_read = record_read(e);
    // Unread text ends read-text skipping, so the player sees it.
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
    e.install(instruction_mode(script::op::End));
    e.execute_flag = true;
    e.script.clear_overrun();
    e.script_fault = fault + "\n" + position_text(e.instruction_position);
    e.message_box("スクリプト異常\n" + e.script_fault);
    return true;
}

}  // namespace lv::game
