#pragma once
// One entry of the renderer's font table.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "text/font_face.h"
#include "text/font_locator.h"

namespace lv::text {

struct FontSlot {
    int32_t id = 0;                        // the number the slot is selected by
    int height = 0;                        // cell height in pixels
    int weight = 0;                        // Windows weight; 0 = normal
    std::string face_name;                 // as the settings hold it (Shift-JIS), at most 31 bytes
    uint32_t text_color = 0xFFFFFF;        // 0x00BBGGRR
    std::optional<FontLocation> location;  // the installed face the name resolved to
    std::unique_ptr<FontFace> face;        // null when no usable font was found
    // For a game in another language than Japanese: the Japanese face of the same name,
    // which draws the characters the face lacks (the runtime's "「", "」" and "・").
    std::unique_ptr<FontFace> fallback;
    uint32_t face_key = 0;  // the renderer's number for `location` (cache key)
};

}  // namespace lv::text
