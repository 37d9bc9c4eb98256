/*
 * Loads a run of consecutive archive entries into a picture list, and reads the list back with a
 * bounds check.
 */
#include "scene/picture_run.h"

namespace lv::scene {

bool load_picture_run(graphics::ImageArchive& archive, std::string_view name, std::string_view part,
                      std::vector<graphics::Picture>& out, size_t first, size_t count) {
    // The list only grows here, so pictures outside the run keep what they held.
    if (out.size() < first + count) out.resize(first + count);
    const int found = archive.find(name, part);
    if (found < 0) return false;
    for (size_t k = 0; k < count; ++k) {
        // Done in 64 bits so found + k cannot overflow; the run stops at the archive's end and
        // leaves the remaining slots untouched.
        const uint64_t index = static_cast<uint64_t>(found) + k;
        if (index >= archive.entry_count()) break;
        archive.load(static_cast<uint32_t>(index), out[first + k]);
    }
    return true;
}

const graphics::Picture* picture_at(const std::vector<graphics::Picture>& pictures, int index) {
    // A negative index is rejected before the unsigned cast could turn it into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= pictures.size()) return nullptr;
    return &pictures[static_cast<size_t>(index)];
}

}  // namespace lv::scene
