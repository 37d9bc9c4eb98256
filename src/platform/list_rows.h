#pragma once
// Which row of a list shows first when a dialog opens on its selection.
#include <algorithm>

namespace lv::platform {

// The first row shown when `rows` whole rows fit and entry `selected` of `count` is
// chosen: the selection about the middle, never a row cut at the top, and no empty rows
// below the last entry.
inline int opening_first_row(int selected, int count, int rows) {
    rows = std::max(rows, 1);
    return std::clamp(selected - rows / 2, 0, std::max(0, count - rows));
}

}  // namespace lv::platform
