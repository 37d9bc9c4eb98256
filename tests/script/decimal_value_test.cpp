/*
 * Checks decimal_value against a table. Leading blanks and one sign are skipped, and digits are
 * read up to the first non-digit. Anything without leading digits gives 0, and values beyond 32
 * bits clamp to INT32_MAX or INT32_MIN.
 */
#include "script/decimal_value.h"

#include <gtest/gtest.h>

namespace lv::script {
namespace {

TEST(DecimalValue, FollowsTheCLibraryRule) {
    const struct {
        const char* text;
        int32_t value;
    } cases[] = {
        {"7", 7},
        {"07", 7},
        {"  42", 42},
        {"\t-15", -15},
        {"+3", 3},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {" - 5", 0},
        {"3 4", 3},
        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"-99999999999999999999", INT32_MIN},
        {"１", 0},  // full-width digits are not digits
    };
    for (const auto& c : cases) EXPECT_EQ(decimal_value(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace lv::script
