#pragma once
// Builds transition mask files (.mst): "MST", 9 zero bytes, the mask length, 4 zero
// bytes, then one byte per canvas pixel. A pixel changes once the transition's level
// passes its byte, so small bytes change first.
#include <cstdint>
#include <string>
#include <vector>

namespace lv::authoring {

std::vector<uint8_t> build_mask_file(const std::vector<uint8_t>& mask);

// Built-in orders, each a width x height mask using the whole range 0..255.
enum class MaskPattern { LeftToRight, Radial, Dissolve };

// Left to right: by column. Radial: from the centre outwards. Dissolve: every level
// equally often in a scattered order fixed by `seed`.
std::vector<uint8_t> make_mask_pattern(MaskPattern pattern, int width, int height,
                                       uint32_t seed = 1);

}  // namespace lv::authoring
