// Rows of the instruction table that do not run: the unassigned opcode, bytes beyond the
// table, and any instruction whose subsystem is still to come. Each reads its operands like the
// real instruction, so a skipped one (execute flag off) passes exactly as it will later.
#include <string>

#include "game/game_support.h"
#include "game/instruction_handlers.h"

namespace lv::game {

namespace {

void skip_operands(script::ScriptReader& r, const script::InstructionInfo& info) {
    std::string text;
    for (int i = 0; i < info.operand_count; ++i) {
        switch (info.operands[i]) {
            case script::OperandKind::Byte:
            case script::OperandKind::SignedByte:
                r.read_byte();
                break;
            case script::OperandKind::Int:
                r.read_int();
                break;
            case script::OperandKind::String:
                r.read_string(text);
                break;
            case script::OperandKind::StringList: {
                const int n = r.read_byte();
                for (int k = 0; k < n; ++k) r.read_string(text);
                break;
            }
        }
    }
}

}  // namespace

bool op_unassigned(Engine& e) {
    return stop_script(e, "命令番号 15 は使われていません");
}

bool op_invalid(Engine& e) {
    return stop_script(
        e, "命令番号 " + std::to_string(e.script.last_opcode()) + " はありません (0～38)");
}

bool op_not_available(Engine& e) {
    const uint8_t opcode = e.script.last_opcode();
    const script::InstructionInfo* info = script::find_instruction(opcode);
    skip_operands(e.script, *info);
    if (operands_overran(e)) return true;
    if (!e.execute_flag) return continue_script(e);
    const std::string name(info->mnemonic);
    e.not_available("instruction " + name);
    return stop_script(e, name + " (命令番号 " + std::to_string(opcode) + ") はまだ使えません");
}

}  // namespace lv::game
