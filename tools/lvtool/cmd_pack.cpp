// lvtool pack: wraps a file in a compression container.
#include <cstdio>
#include <stdexcept>
#include <string>

#include "authoring/container_writer.h"
#include "command.h"
#include "persist/file_contents.h"

namespace lv::tool {

namespace {

// Reads IN whole, compresses it with the chosen format and level, and writes the container to OUT;
// returns 2 for bad usage and 1 when reading or writing fails.
int pack(const Args& args) {
    std::string format = "zlib";
    int level = 9;
    std::vector<std::string> files;
    for (size_t i = 0; i < args.size(); ++i) {
        // --format and --level take the next argument; any other argument, including an unknown
        // flag or either of these two at the very end, is collected as a file name.
        if ((args[i] == "--format" || args[i] == "--level") && i + 1 < args.size()) {
            const std::string& value = args[++i];
            // i has already moved to the value, so args[i - 1] is the flag that named it.
            if (args[i - 1] == "--format") {
                format = value;
                continue;
            }
            try {
                size_t used = 0;
                level = std::stoi(value, &used);
                // Rejects trailing text, so "9x" fails where stoi alone would give 9; the range of
                // the level is not checked here.
                if (used != value.size()) throw std::invalid_argument(value);
            } catch (const std::exception&) {
                std::fprintf(stderr, "lvtool pack: bad level '%s'\n", value.c_str());
                return 2;
            }
        } else {
            files.push_back(args[i]);
        }
    }
    // The format name is checked before the file count, so a bad name is reported even when the
    // number of files is also wrong.
    uint32_t format_id;
    if (format == "stored")
        format_id = compression::kStored;
    else if (format == "zlib")
        format_id = compression::kZlib;
    else if (format == "bzip2")
        format_id = compression::kBzip2;
    else {
        std::fprintf(stderr, "lvtool pack: unknown format '%s' (stored, zlib, bzip2)\n",
                     format.c_str());
        return 2;
    }
    if (files.size() != 2) {
        std::fprintf(stderr,
                     "usage: lvtool pack [--format stored|zlib|bzip2] [--level N] IN OUT\n");
        return 2;
    }
    const auto input = persist::read_file_contents(files[0]);
    if (!input) {
        std::fprintf(stderr, "lvtool pack: cannot read %s\n", files[0].c_str());
        return 1;
    }
    std::vector<uint8_t> block;
    compression::compress(format_id, *input, level, block);  // errors reach main's handler
    if (!persist::replace_file_contents(files[1], block)) {
        std::fprintf(stderr, "lvtool pack: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"pack", "[--format stored|zlib|bzip2] [--level N] IN OUT",
                 "wrap IN in a compression container (default zlib, level 9)", pack});

}  // namespace lv::tool
