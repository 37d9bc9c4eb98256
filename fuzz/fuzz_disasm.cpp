// libFuzzer target: the disassembler on any bytes. When it accepts them, its text must
// assemble back to exactly the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "authoring/scenario_assembler.h"
#include "authoring/scenario_disassembler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    const auto text = lv::authoring::disassemble_scenario(input);
    if (!text.ok()) return 0;
    const auto again = lv::authoring::assemble_scenario(text.text);
    if (!again.ok() || again.data != input) std::abort();
    return 0;
}
