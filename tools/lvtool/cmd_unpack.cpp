// lvtool unpack: decodes a compression container.
#include <cstdio>

#include "command.h"
#include "persist/compression.h"
#include "persist/file_contents.h"

namespace lv::tool {

namespace {

// Decodes IN's container and writes the data to OUT; returns 2 for bad usage and 1 when reading,
// decoding or writing fails.
int unpack(const Args& args) {
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lvtool unpack IN OUT\n");
        return 2;
    }
    const auto input = persist::read_file_contents(args[0]);
    if (!input) {
        std::fprintf(stderr, "lvtool unpack: cannot read %s\n", args[0].c_str());
        return 1;
    }
    std::vector<uint8_t> decoded;
    // Decoding errors arrive as exceptions, and OUT is written only after decoding succeeds, so a
    // bad container leaves it untouched.
    try {
        compression::uncompress(*input, decoded);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lvtool unpack: %s: %s\n", args[0].c_str(), e.what());
        return 1;
    }
    if (!persist::replace_file_contents(args[1], decoded)) {
        std::fprintf(stderr, "lvtool unpack: cannot write %s\n", args[1].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"unpack", "IN OUT", "decode a compression container into its data", unpack});

}  // namespace lv::tool
