#pragma once
// One of the compositor's three picture layers (background, character, event).
#include <cstdint>
#include <string>

#include "graphics/picture.h"
#include "persist/save_picture_block.h"

namespace lv::scene {

struct Layer {
    // Longest name kept; the save file holds it in a zero-terminated 24-byte field.
    static constexpr size_t kMaxName = persist::kMaxLayerName;

    graphics::Picture picture;
    int32_t index = -1;  // scene archive entry it was loaded from, -1 for none
    bool shown = false;
    int32_t colour = 0;  // plain background colour, 0x00BBGGRR (red in the low byte)
    std::string name;    // who the character layer shows (matched with the speaker)
};

}  // namespace lv::scene
