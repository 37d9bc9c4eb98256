// The row a list opens on: whole rows, the selection about the middle.
#include "platform/list_rows.h"

#include <gtest/gtest.h>

namespace lv::platform {
namespace {

TEST(OpeningFirstRow, KeepsTheSelectionInTheMiddleOnWholeRows) {
    struct Case {
        int selected, count, rows, first;
    };
    const Case cases[] = {
        {0, 100, 10, 0},    // at the top: nothing above to show
        {4, 100, 10, 0},    // still within the first screen
        {50, 100, 10, 45},  // the middle of a long list
        {99, 100, 10, 90},  // the last entry: no empty rows below it
        {97, 100, 9, 91},   // an odd number of rows
        {3, 5, 10, 0},      // a list shorter than the box
        {-1, 100, 10, 0},   // nothing selected
        {50, 100, 0, 50},   // a box too small for one row still shows the selection
    };
    for (const Case& c : cases)
        EXPECT_EQ(opening_first_row(c.selected, c.count, c.rows), c.first)
            << c.selected << " of " << c.count << " in " << c.rows;
}

}  // namespace
}  // namespace lv::platform
