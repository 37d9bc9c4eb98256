/*
 * Holds the constant table describing each opcode: its mnemonic, operand kinds and printf-style
 * debug text. Rows are looked up by opcode or by mnemonic. The row overloads build the entries,
 * and a compile-time check makes row i describe opcode i, which lets lookup by opcode index the
 * table directly.
 */
#include "script/instruction_set.h"

namespace lv::script {

namespace {

using K = OperandKind;

constexpr InstructionInfo row(uint8_t opcode, std::string_view mnemonic,
                              std::string_view debug_text) {
    return {opcode, true, mnemonic, 0, {}, debug_text};
}
// With one operand the count is 1, and the second slot still holds K::Byte.
constexpr InstructionInfo row(uint8_t opcode, std::string_view mnemonic, K a,
                              std::string_view debug_text) {
    return {opcode, true, mnemonic, 1, {a, K::Byte}, debug_text};
}
constexpr InstructionInfo row(uint8_t opcode, std::string_view mnemonic, K a, K b,
                              std::string_view debug_text) {
    return {opcode, true, mnemonic, 2, {a, b}, debug_text};
}

// Opcode 15's row is marked unassigned, so both lookups pass over it.
constexpr std::array<InstructionInfo, instruction_count> table = {{
    row(0, "NOP", ""),
    row(1, "CLEAR_CHOICES", "選択肢データ破棄"),
    row(2, "ADD_CHOICE", K::Byte, K::String, "選択肢データ : %d : %s\n"),
    row(3, "WAIT_CHOICE", "選択肢待ち\n"),
    row(4, "PRESET", K::Byte, K::Byte, "プリセット"),
    row(5, "LOAD_PICTURE", K::Byte, K::StringList, "画像ファイル読み込み : %d : %s\n"),
    row(6, "DRAW", "描画\n"),
    row(7, "SPECIAL_EFFECT", K::Byte, K::StringList, "特殊エフェクト"),
    row(8, "TRANSITION_SPEED", K::Byte, ""),
    row(9, "SET_FONT", K::SignedByte, "フォントセット"),
    row(10, "TEXT", K::String, "文字描画"),
    row(11, "BGM", K::Byte, K::String, "bgm : %s\n"),
    row(12, "BGM_STOP", "BGM再生停止"),
    row(13, "SE", K::Byte, K::String, "SE再生"),
    row(14, "VOICE", K::Byte, K::String, "音声データセット"),
    {15, false, "", 0, {}, ""},
    row(16, "WAIT", K::Int, "ウエイト"),
    row(17, "CLICK_WAIT", "クリック待ち\n"),
    row(18, "PUSH", K::Int, "PUSH_BACK : %d\n"),
    row(19, "DROP", ""),
    row(20, "PUSH_FLAG", K::Int, "PUSH_BACK FLAG : %d\n"),
    row(21, "POP_FLAG", K::Int, "POP_FLAG : %d\n"),
    row(22, "PUSH_PERSISTENT", K::Int, ""),
    row(23, "POP_PERSISTENT", K::Int, ""),
    row(24, "ADD", ""),
    row(25, "SUB", ""),
    row(26, "EQUAL", "EP_STACK : %d\n"),
    row(27, "GREATER", ""),
    row(28, "LESS", ""),
    row(29, "AND", ""),
    row(30, "OR", ""),
    row(31, "NOT", ""),
    row(32, "IF_TRUE", "IF_TRUE\n"),
    row(33, "IF_FALSE", "IF_FALSE\n"),
    row(34, "GOTO_LABEL", K::Int, "GOTO_LABEL %d\n"),
    row(35, "CALL_LABEL", K::Int, "CALL_LABEL %d\n"),
    row(36, "RETURN_LABEL", "RETURN_LABEL : %d : %d\n"),
    row(37, "SYSTEM_CALL", K::StringList, "システムコール"),
    row(38, "END", ""),
}};

constexpr bool rows_in_order() {
    for (int i = 0; i < instruction_count; ++i)
        if (table[i].opcode != i) return false;
    return true;
}
// A row out of place fails the build rather than sending an opcode lookup to the wrong row.
static_assert(rows_in_order(), "row i must describe opcode i");

// Only ASCII a to z are folded; every other byte must match exactly, so "add" finds ADD.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const std::array<InstructionInfo, instruction_count>& instruction_set() {
    return table;
}

const InstructionInfo* find_instruction(uint8_t opcode) {
    // Opcode 15 and any opcode past the table give null.
    if (opcode >= instruction_count || !table[opcode].assigned) return nullptr;
    return &table[opcode];
}

const InstructionInfo* find_instruction(std::string_view mnemonic) {
    // Linear search over the assigned rows; the first case-insensitive match is returned.
    if (mnemonic.empty()) return nullptr;
    for (const auto& info : table)
        if (info.assigned && same_ignoring_case(info.mnemonic, mnemonic)) return &info;
    return nullptr;
}

}  // namespace lv::script
