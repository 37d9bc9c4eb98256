#pragma once
// The decimal conversion the scenario uses for numbers written as text: leading white
// space, an optional sign, then digits up to the first non-digit; no digits gives 0.
// Values beyond the 32-bit range are clamped, as the C library's strtol does.
#include <cstdint>
#include <string_view>

namespace lv::script {

int32_t decimal_value(std::string_view text);

}  // namespace lv::script
