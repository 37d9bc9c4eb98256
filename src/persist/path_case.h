#pragma once
// Finds a file whose name differs from the requested one only in ASCII letter case.
// Game folders are copied from a case-insensitive file system, so the scenario may ask
// for "Image/image_c.pcd" where the disk holds "IMAGE/IMAGE_C.PCD". Only single-byte
// letters fold: the trail byte of a Shift-JIS double-byte character is compared exactly.
#include <string>
#include <string_view>

namespace lv::persist {

// Equal when the names differ only in the case of ASCII letters outside Shift-JIS
// double-byte characters.
bool same_name_ignoring_case(std::string_view a, std::string_view b);

// `path` itself when it exists. Otherwise each component, from the first, is replaced by
// an existing entry of its folder that matches it ignoring case; from the first component
// without such an entry on, the rest is kept as written (so a file to be created keeps its
// requested name inside the resolved folder).
std::string resolve_path_ignoring_case(const std::string& path);

}  // namespace lv::persist
