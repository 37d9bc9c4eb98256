// lvtool unpack-sound: writes the entries of a sound archive (.vbd) as Ogg Vorbis files
// with a manifest that pack-sound takes back. Also teaches `lvtool list` the .vbd kind.
#include <cstdio>
#include <string_view>

#include "authoring/sound_archive_writer.h"
#include "command.h"
#include "list_format.h"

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

LV_LIST_FORMAT({"sound archive (.vbd)",
                [](const std::string&, std::span<const uint8_t> head) {
                    return head.size() >= 10 &&
                           std::string_view(reinterpret_cast<const char*>(head.data()), 10) ==
                               "SOUNDDATE ";
                },
                [](const std::string& path) {
                    return authoring::list_sound_archive(path, stdout);
                }});

LV_TOOL_COMMAND({"unpack-sound", "ARCHIVE.vbd DIRECTORY",
                 "write the entries of a sound archive as NNNN.ogg plus manifest.txt",
                 unpack_sound});

}  // namespace lv::tool
