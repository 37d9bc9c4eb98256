// DEBUG.INI parsing: any text gives four settings without crashing.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persist/debug_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)lv::persist::parse_debug_settings(text);
    (void)lv::persist::find_ini_value(text, "DEBUG", "TEXT_SKIP");
    return 0;
}
