#pragma once
// The one description of the scenario's byte code: opcode, mnemonic, operand kinds and
// debug text of every instruction. The dispatcher's handler table, the disassembler, the
// assembler and the debug status texts are all driven by it, so they cannot disagree.
#include <array>
#include <cstdint>
#include <string_view>

namespace lv::script {

enum class OperandKind : uint8_t {
    Byte,        // 8 bits read unsigned
    SignedByte,  // 8 bits read signed
    Int,         // signed 32-bit little-endian
    String,      // 16-bit length L (>= 1), L bytes of Shift-JIS text, one zero byte
    StringList,  // a byte count n, then n strings
};

inline constexpr int instruction_count = 39;  // opcodes 0..38
inline constexpr int max_operands = 2;

struct InstructionInfo {
    uint8_t opcode = 0;
    bool assigned = false;      // false only for opcode 15
    std::string_view mnemonic;  // the assembler's name
    uint8_t operand_count = 0;
    std::array<OperandKind, max_operands> operands{};
    std::string_view debug_text;  // printf-style, UTF-8; empty: the instruction writes none
};

// Opcodes 0..38 in order; row i describes opcode i.
const std::array<InstructionInfo, instruction_count>& instruction_set();

// The row of an opcode, or nullptr for 15 and 39..255.
const InstructionInfo* find_instruction(uint8_t opcode);
// The row whose mnemonic matches, ignoring ASCII case; nullptr when there is none.
const InstructionInfo* find_instruction(std::string_view mnemonic);

namespace op {
inline constexpr uint8_t Nop = 0;
inline constexpr uint8_t ClearChoices = 1;
inline constexpr uint8_t AddChoice = 2;
inline constexpr uint8_t WaitChoice = 3;
inline constexpr uint8_t Preset = 4;
inline constexpr uint8_t LoadPicture = 5;
inline constexpr uint8_t Draw = 6;
inline constexpr uint8_t SpecialEffect = 7;
inline constexpr uint8_t TransitionSpeed = 8;
inline constexpr uint8_t SetFont = 9;
inline constexpr uint8_t Text = 10;
inline constexpr uint8_t Bgm = 11;
inline constexpr uint8_t BgmStop = 12;
inline constexpr uint8_t Se = 13;
inline constexpr uint8_t Voice = 14;
inline constexpr uint8_t Unassigned = 15;
inline constexpr uint8_t Wait = 16;
inline constexpr uint8_t ClickWait = 17;
inline constexpr uint8_t Push = 18;
inline constexpr uint8_t Drop = 19;
inline constexpr uint8_t PushFlag = 20;
inline constexpr uint8_t PopFlag = 21;
inline constexpr uint8_t PushPersistent = 22;
inline constexpr uint8_t PopPersistent = 23;
inline constexpr uint8_t Add = 24;
inline constexpr uint8_t Sub = 25;
inline constexpr uint8_t Equal = 26;
inline constexpr uint8_t Greater = 27;
inline constexpr uint8_t Less = 28;
inline constexpr uint8_t And = 29;
inline constexpr uint8_t Or = 30;
inline constexpr uint8_t Not = 31;
inline constexpr uint8_t IfTrue = 32;
inline constexpr uint8_t IfFalse = 33;
inline constexpr uint8_t GotoLabel = 34;
inline constexpr uint8_t CallLabel = 35;
inline constexpr uint8_t ReturnLabel = 36;
inline constexpr uint8_t SystemCall = 37;
inline constexpr uint8_t End = 38;
}  // namespace op

}  // namespace lv::script
