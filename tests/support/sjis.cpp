/*
 * Converts through persist::utf8_to_sjis; text without a Shift-JIS spelling adds a non-fatal
 * failure and yields an empty string.
 */
#include "support/sjis.h"

#include <gtest/gtest.h>

#include "persist/shift_jis.h"

namespace lv::test {

std::string sjis(std::string_view utf8) {
    std::optional<std::string> bytes = persist::utf8_to_sjis(utf8);
    if (!bytes) ADD_FAILURE() << "no Shift-JIS spelling for \"" << utf8 << "\"";
    return std::move(bytes).value_or(std::string());
}

}  // namespace lv::test
