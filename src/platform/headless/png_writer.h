#pragma once
// Writes a 32-bit BGRA top-down picture as an RGBA PNG file.
#include <cstdint>
#include <string>

namespace lv::platform {

bool write_png(const std::string& path, const uint32_t* pixels, int width, int height);

}  // namespace lv::platform
