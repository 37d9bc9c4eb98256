#pragma once
// Turns scenario source text (docs/scenario-language.md) into the decoded scenario bytes:
// the instruction stream, the label table, the table offset and the final byte. Wrapping
// the result in a compression container is the caller's step.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lv::authoring {

struct ScenarioAssembly {
    std::vector<uint8_t> data;          // empty when the source is bad
    std::string error;                  // "line N: what is wrong"; empty on success
    int error_line = 0;                 // 1-based; 0 when the fault has no single line
    std::vector<std::string> warnings;  // "line N: ..." — the bytes are still produced

    bool ok() const { return error.empty(); }
};

struct AssembleOptions {
    // Strings are stored as the UTF-8 bytes written, for a game whose content file marks
    // its texts as UTF-8. Keys such as picture names are then written as \x escapes of
    // their Shift-JIS bytes (or are plain ASCII).
    bool utf8 = false;
};

ScenarioAssembly assemble_scenario(std::string_view source, const AssembleOptions& options = {});

}  // namespace lv::authoring
