// Control flow: jumps, calls, returns, the end of the script, and the no-op.
#include "game/game_support.h"
#include "game/instruction_handlers.h"

namespace lv::game {

bool op_nop(Engine& e) {
    return continue_script(e);
}

bool op_goto_label(Engine& e) {
    const int32_t label = e.script.read_int();
    if (operands_overran(e)) return true;
    if (e.execute_flag) {
        if (!e.debug.label_jump) e.script.jump_to_label(label);
        e.flags.set_map(label, 1);
    }
    // Also after a skipped jump: the save then holds the position after it.
    e.execute_flag = true;
    e.auto_save();
    continue_script(e);
    write_debug_text(e, script::op::GotoLabel, label);
    return false;
}

bool op_call_label(Engine& e) {
    const int32_t label = e.script.read_int();
    if (operands_overran(e)) return true;
    if (e.execute_flag) {
        if (!e.debug.label_jump) {
            e.call_stack.push(e.script.position_pair());
            e.script.jump_to_label(label);
        }
        e.flags.set_map(label, 1);
    }
    continue_script(e);
    write_debug_text(e, script::op::CallLabel, label);
    return false;
}

bool op_return_label(Engine& e) {
    if (e.execute_flag && !e.debug.label_jump) {
        const auto back = e.call_stack.pop();
        if (!back) return stop_script(e, "RETURN_LABEL に対応する CALL_LABEL がありません");
        // A position from a damaged save may name a label or offset the script lacks.
        if (!e.script.jump_to_position(back->label, back->offset))
            return stop_script(
                e, "RETURN_LABEL の戻り先 (" + position_text(*back) + ") がスクリプトにありません");
        continue_script(e);
        write_debug_text(e, script::op::ReturnLabel, back->label, back->offset);
        return false;
    }
    return continue_script(e);
}

bool op_end(Engine& e) {
    e.execute_flag = true;
    return true;
}

}  // namespace lv::game
