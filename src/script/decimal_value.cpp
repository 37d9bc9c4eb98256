/*
 * Converts the leading decimal text of a string to an int32, saturating instead of overflowing.
 */
#include "script/decimal_value.h"

namespace lv::script {

int32_t decimal_value(std::string_view text) {
    size_t i = 0;
    auto is_space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && is_space(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    // The cap is 2^31 = 2147483648, just enough for "-2147483648" to give INT32_MIN, and value *
    // 10 + 9 stays well inside 64 bits.
    constexpr int64_t limit = int64_t{INT32_MAX} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;  // keeps the accumulator small on long digit runs
    }
    if (negative) return static_cast<int32_t>(-value);
    // "99999999999" clamps to 2147483647 and "-99999999999" to -2147483648; "12ab" gives 12, and
    // "+" or "" give 0.
    return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value);
}

}  // namespace lv::script
