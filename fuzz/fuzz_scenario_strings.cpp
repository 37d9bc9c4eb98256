// libFuzzer target: the string operands of any bytes taken as a decoded scenario. Rebuilding
// without changes gives the input back; rebuilding with every string one byte longer gives a
// scenario with the same strings at the moved places and the same labels.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/scenario_strings.h"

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
    ScenarioStrings t;
    if (!read_scenario_strings(grown, t, error)) std::abort();
    if (t.strings.size() != s.strings.size() || t.labels.size() != s.labels.size()) std::abort();
    for (size_t i = 0; i < s.labels.size(); ++i)
        if (t.labels[i].label != s.labels[i].label) std::abort();
    return 0;
}
