#pragma once
// Turns decoded scenario bytes back into source text that assembles to the same bytes.
// Anything that is not a well-formed instruction (unassigned opcodes, empty strings,
// operands cut by a label or by the end of the code, a string whose terminator is not
// zero) is written as raw .byte data, and a label table that does not follow the code is
// written entry by entry, so the round trip holds for every file whose table offset lies
// inside the data.
#include <cstdint>
#include <span>
#include <string>

namespace lv::authoring {

struct DisassemblyOptions {
    bool show_offsets = false;  // a trailing comment with each line's code offset
};

struct ScenarioDisassembly {
    std::string text;
    std::string error;  // the data has no readable label table; text is empty
    bool ok() const { return error.empty(); }
};

ScenarioDisassembly disassemble_scenario(std::span<const uint8_t> data,
                                         DisassemblyOptions options = {});

}  // namespace lv::authoring
