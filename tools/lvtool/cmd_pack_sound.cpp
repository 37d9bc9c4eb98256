// lvtool pack-sound: builds a sound archive (.vbd) from Ogg Vorbis files named by a manifest.
#include <cstdio>

#include "authoring/sound_archive_packer.h"
#include "command.h"

namespace lv::tool {

namespace {

int pack_sound(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lvtool pack-sound MANIFEST OUTPUT.vbd\n");
        return 2;
    }
    std::string error;
    if (!authoring::pack_sound_archive(args[0], args[1], error)) {
        std::fprintf(stderr, "lvtool pack-sound: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"pack-sound", "MANIFEST OUTPUT.vbd",
                 "build a sound archive from Ogg Vorbis files (manifest: NAME FILE per line)",
                 pack_sound});

}  // namespace lv::tool
