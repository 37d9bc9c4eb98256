// lvtool pack-image: builds an image archive from a manifest and its PNG files.
#include <cstdio>

#include "authoring/image_archive_packer.h"
#include "command.h"

namespace lv::tool {
namespace {

int pack_image(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lvtool pack-image MANIFEST.toml OUT.pcd\n");
        return 2;
    }
    std::string error;
    if (!authoring::pack_image_archive(args[0], args[1], error)) {
        std::fprintf(stderr, "lvtool pack-image: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"pack-image", "MANIFEST.toml OUT.pcd",
                 "build an image archive from a manifest and PNG files (see docs/image-archive.md)",
                 pack_image});

}  // namespace lv::tool
