// libFuzzer target: the game's content file (content.toml). Seeds: sample/content.toml.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/content_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lv::game::ContentTables tables;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (lv::game::parse_content_tables(text, tables, error)) {
        // The counts the map and the gallery index by hold whenever a table is given.
        if (!tables.map_faces.empty() && tables.map_faces.size() != tables.kMapFaces)
            __builtin_trap();
        for (const auto& p : tables.gallery_pictures)
            for (int g : p.groups)
                if (g < 0 || g >= static_cast<int>(tables.kGalleryGroups)) __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    return 0;
}
