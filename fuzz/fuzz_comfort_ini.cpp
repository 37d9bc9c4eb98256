// LantrnVo.ini parsing: any text gives options within their ranges without crashing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persist/comfort_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const lv::persist::ComfortSettings s = lv::persist::parse_comfort_settings(text);
    if (s.auto_advance_speed < 1 || s.auto_advance_speed > 10) std::abort();
    // What is written reads back as itself.
    if (!(lv::persist::parse_comfort_settings(lv::persist::format_comfort_settings(s)) == s))
        std::abort();
    return 0;
}
