// lvtool unpack-sound: writes the entries of a sound archive (.vbd) as Ogg Vorbis files
// with a manifest that pack-sound takes back.
#include <cstdio>

#include "authoring/sound_archive_packer.h"
#include "command.h"

namespace lv::tool {

namespace {

int unpack_sound(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lvtool unpack-sound ARCHIVE.vbd DIRECTORY\n");
        return 2;
    }
    std::string error;
    if (!authoring::unpack_sound_archive(args[0], args[1], error)) {
        std::fprintf(stderr, "lvtool unpack-sound: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"unpack-sound", "ARCHIVE.vbd DIRECTORY",
                 "write the entries of a sound archive as NNNN.ogg plus manifest.txt",
                 unpack_sound});

}  // namespace lv::tool
