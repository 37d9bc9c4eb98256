#pragma once
// The game files hold every name and label in Shift-JIS; the generator writes them in
// UTF-8. A text without a Shift-JIS form is a fault of the sample's sources.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "persist/shift_jis.h"

namespace sample {

inline std::string sjis(std::string_view utf8) {
    std::optional<std::string> bytes = lv::persist::utf8_to_sjis(utf8);
    if (!bytes) throw std::runtime_error("no Shift-JIS form: " + std::string(utf8));
    return std::move(*bytes);
}

}  // namespace sample
