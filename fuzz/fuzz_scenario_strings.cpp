// libFuzzer target: the string operands of any bytes taken as a decoded scenario. Rebuilding
// without changes gives the input back; rebuilding with every string one byte longer puts
// each string, and each label's start, where the growth before it moved them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/scenario_strings.h"
#include "persist/byte_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lv::authoring;
    const std::vector<uint8_t> input(data, data + size);
    ScenarioStrings s;
    std::string error;
    if (!read_scenario_strings(input, s, error)) return 0;
    std::vector<uint8_t> same;
    if (!rebuild_scenario(s, {}, same, error) || same != input) std::abort();
    std::vector<StringReplacement> longer;
    for (const auto& str : s.strings)
        if (str.bytes.size() < 0xFFFF && str.bytes.find('\0') == std::string::npos)
            longer.push_back({str.offset, str.bytes + "x"});
    std::vector<uint8_t> grown;
    if (!rebuild_scenario(s, longer, grown, error)) std::abort();
    // Bytes of growth before an old offset.
    auto moved = [&](uint32_t offset) {
        uint32_t shift = 0;
        for (const auto& r : longer)
            if (r.offset < offset) ++shift;
        return offset + shift;
    };
    if (grown.size() != input.size() + longer.size()) std::abort();
    for (const auto& r : longer) {
        const uint32_t at = moved(r.offset);
        if (lv::persist::load_u16(grown.data() + at) != r.bytes.size() ||
            std::string(reinterpret_cast<const char*>(grown.data() + at + 2), r.bytes.size()) !=
                r.bytes ||
            grown[at + 2 + r.bytes.size()] != 0)
            std::abort();
    }
    const uint32_t table = moved(s.table);
    if (lv::persist::load_u32(grown.data() + grown.size() - 5) != table) std::abort();
    for (size_t i = 0; i < s.labels.size(); ++i) {
        const int32_t old = s.labels[i].offset;
        const int32_t now = lv::persist::load_i32(grown.data() + table + i * 8 + 4);
        const bool inside = old >= 0 && static_cast<uint32_t>(old) <= s.table;
        if (now != (inside ? static_cast<int32_t>(moved(old)) : old)) std::abort();
    }
    return 0;
}
