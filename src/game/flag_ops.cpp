// The four flag instructions: push a normal or persistent flag on the value stack, or
// pop the top into one.
#include "game/game_support.h"
#include "game/instruction_handlers.h"

namespace lv::game {

namespace {

// The operand is always read, so the script moves past it even when execute_flag is off and
// nothing is pushed. True is returned when an operand overrun or a bad index stops the step; false
// is returned after the script was continued.
bool push_flag(Engine& e, uint8_t opcode, script::FlagKind kind) {
    const int32_t index = e.script.read_int();
    if (operands_overran(e)) return true;
    if (e.execute_flag) {
        if (!check_flag_index(e, index, script::find_instruction(opcode)->mnemonic.data()))
            return true;
        e.value_stack.push(e.flags.get(kind, index));
    }
    continue_script(e);
    write_debug_text(e, opcode, index);
    return false;
}

// The index is checked before the stack is popped. An empty stack stops the script with a message
// naming the instruction, and the flag keeps its value.
bool pop_flag(Engine& e, uint8_t opcode, script::FlagKind kind) {
    const int32_t index = e.script.read_int();
    if (operands_overran(e)) return true;
    if (e.execute_flag) {
        const char* name = script::find_instruction(opcode)->mnemonic.data();
        if (!check_flag_index(e, index, name)) return true;
        const auto value = e.value_stack.pop();
        if (!value) return stop_script(e, std::string(name) + " で値のスタックが空です");
        e.flags.set(kind, index, *value);
    }
    continue_script(e);
    write_debug_text(e, opcode, index);
    return false;
}

}  // namespace

bool op_push_flag(Engine& e) {
    return push_flag(e, script::op::PushFlag, script::FlagKind::Normal);
}
bool op_pop_flag(Engine& e) {
    return pop_flag(e, script::op::PopFlag, script::FlagKind::Normal);
}
bool op_push_persistent(Engine& e) {
    return push_flag(e, script::op::PushPersistent, script::FlagKind::Persistent);
}
bool op_pop_persistent(Engine& e) {
    return pop_flag(e, script::op::PopPersistent, script::FlagKind::Persistent);
}

}  // namespace lv::game
