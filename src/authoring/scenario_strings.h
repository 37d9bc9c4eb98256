#pragma once
// The string operands of a decoded scenario, each with the instruction it belongs to and
// its place, and the rebuild that replaces some of them: the code grows or shrinks, and
// every label table entry, the table offset and the rest behind the code follow, so jumps,
// calls, saves and the read-text record keep finding their labels.
//
// The code is walked as the disassembler walks it: an instruction never runs across a
// label, and bytes that are no well-formed instruction are passed over one at a time.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lv::authoring {

struct ScenarioString {
    uint32_t instruction = 0;  // offset of the instruction's opcode
    uint8_t opcode = 0;
    int index = 0;        // which string operand of the instruction (0-based)
    int count = 0;        // how many string operands the instruction has
    uint32_t offset = 0;  // offset of the operand's 16-bit length
    std::string bytes;    // the text as stored, without the terminating zero
};

struct ScenarioLabel {
    int32_t label = 0;
    int32_t offset = 0;
};

struct ScenarioStrings {
    std::vector<uint8_t> data;            // the decoded scenario
    uint32_t table = 0;                   // where the label table starts (= end of the code)
    std::vector<ScenarioLabel> labels;    // in file order
    std::vector<ScenarioString> strings;  // in code order

    // "label 10 +0x1a3": the label whose start is the nearest at or before `offset`
    // (the first table entry among equals), and the distance from it. Code before every
    // label is named "code +0x...".
    std::string place(uint32_t offset) const;
};

// Reads the decoded scenario; false with `error` when it has no readable label table.
bool read_scenario_strings(std::span<const uint8_t> data, ScenarioStrings& out, std::string& error);

struct StringReplacement {
    uint32_t offset = 0;  // ScenarioString::offset of the operand replaced
    std::string bytes;    // the new text, 1 to 65535 bytes, no zero byte
};

// The scenario with the given operands replaced (each operand at most once; any order).
// False with `error` when a new text does not fit a string operand or a label starts
// inside a replaced operand.
bool rebuild_scenario(const ScenarioStrings& scenario, std::vector<StringReplacement> changes,
                      std::vector<uint8_t>& out, std::string& error);

}  // namespace lv::authoring
