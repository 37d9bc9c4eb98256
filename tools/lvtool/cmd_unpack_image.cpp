// lvtool unpack-image: writes an image archive's parts as PNG files plus a manifest.
#include <cstdio>

#include "authoring/image_archive_packer.h"
#include "command.h"

namespace lv::tool {
namespace {

int unpack_image(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lvtool unpack-image ARCHIVE.pcd OUT_DIR\n");
        return 2;
    }
    std::string error;
    if (!authoring::unpack_image_archive(args[0], args[1], error)) {
        std::fprintf(stderr, "lvtool unpack-image: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"unpack-image", "ARCHIVE.pcd OUT_DIR",
                 "write an image archive's parts as PNG files and manifest.toml", unpack_image});

}  // namespace lv::tool
