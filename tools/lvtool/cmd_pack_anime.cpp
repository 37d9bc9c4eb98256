// lvtool pack-anime: builds an animation archive from a TOML manifest and PNG parts.
#include <cstdio>

#include "authoring/anime_archive_packer.h"
#include "command.h"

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

}  // namespace lv::tool
