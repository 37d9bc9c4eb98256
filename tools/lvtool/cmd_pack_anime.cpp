// lvtool pack-anime: builds an animation archive from a TOML manifest and PNG parts, and
// teaches `lvtool list` to list animation archives.
#include <cstdio>
#include <string_view>

#include "authoring/anime_archive_writer.h"
#include "command.h"
#include "list_format.h"

namespace lv::tool {
namespace {

int pack_anime(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lvtool pack-anime MANIFEST.toml OUT.pcd\n");
        return 2;
    }
    std::string error;
    if (!authoring::pack_anime_archive(args[0], args[1], error)) {
        std::fprintf(stderr, "lvtool pack-anime: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"pack-anime", "MANIFEST.toml OUT.pcd",
                 "build an animation archive from PNG parts and a frame table "
                 "(see docs/sample-game.md)",
                 pack_anime});

LV_LIST_FORMAT({"animation archive (.pcd)",
                [](const std::string&, std::span<const uint8_t> head) {
                    return head.size() >= 10 &&
                           std::string_view(reinterpret_cast<const char*>(head.data()), 10) ==
                               authoring::kAnimeArchiveMagic;
                },
                [](const std::string& path) {
                    return authoring::list_anime_archive(path, stdout);
                }});

}  // namespace lv::tool
