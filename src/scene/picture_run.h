#pragma once
// Screens whose pictures are one entry found by name and part followed by the entries
// after it in archive order.
#include <cstddef>
#include <string_view>
#include <vector>

#include "graphics/image_archive.h"
#include "graphics/picture.h"

namespace lv::scene {

// Finds (name, part) and loads it and the `count` - 1 entries after it into
// out[first .. first + count). Entries that are missing or fail to load stay empty.
// Returns whether (name, part) was found.
bool load_picture_run(graphics::ImageArchive& archive, std::string_view name, std::string_view part,
                      std::vector<graphics::Picture>& out, size_t first, size_t count);

// A picture of `pictures` or null when the index is outside it.
const graphics::Picture* picture_at(const std::vector<graphics::Picture>& pictures, int index);

}  // namespace lv::scene
