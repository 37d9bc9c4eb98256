#pragma once
// Equality and printing of platform rectangles for test expectations.
#include <ostream>

#include "platform/platform.h"

namespace lv::platform {

inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

}  // namespace lv::platform
