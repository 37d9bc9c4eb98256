// lvtool asm: assembles scenario source into system/text_data.wbc.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "authoring/container_writer.h"
#include "authoring/scenario_assembler.h"
#include "command.h"
#include "persist/file_contents.h"

namespace lv::tool {

namespace {

// Reads SOURCE whole, assembles it and writes the result to OUT, compressed unless --raw is given;
// returns 2 for bad usage, 1 when reading, assembling or writing fails, and 0 otherwise.
int assemble(const Args& args) {
    std::string in, out;
    uint32_t format = compression::kZlib;
    bool raw = false;
    authoring::AssembleOptions options;
    bool bad = false;
    // Flags may come in any order, and the last of --stored, --zlib and --bzip2 wins; every other
    // argument is a path, the first SOURCE and the second OUT, and a third one marks the usage as
    // bad.
    for (const auto& a : args) {
        if (a == "--stored")
            format = compression::kStored;
        else if (a == "--zlib")
            format = compression::kZlib;
        else if (a == "--bzip2")
            format = compression::kBzip2;
        else if (a == "--raw")
            raw = true;
        else if (a == "--utf8")
            options.utf8 = true;
        else if (in.empty())
            in = a;
        else if (out.empty())
            out = a;
        else
            bad = true;
    }
    if (bad || in.empty() || out.empty()) {
        std::fprintf(stderr,
                     "usage: lvtool asm [--stored|--zlib|--bzip2|--raw] [--utf8] SOURCE OUT\n");
        return 2;
    }
    std::ifstream file(in, std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "lvtool asm: cannot read %s\n", in.c_str());
        return 1;
    }
    std::stringstream source;
    source << file.rdbuf();
    const auto result = authoring::assemble_scenario(source.str(), options);
    // Warnings are printed before the error check, so they still show when assembly fails.
    for (const auto& w : result.warnings)
        std::fprintf(stderr, "%s: warning: %s\n", in.c_str(), w.c_str());
    if (!result.ok()) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), result.error.c_str());
        return 1;
    }
    // With --raw the assembled bytes are written as they are and the chosen format plays no part;
    // otherwise they go into the container at level 9.
    std::vector<uint8_t> bytes = result.data;
    if (!raw) compression::compress(format, result.data, 9, bytes);
    if (!persist::replace_file_contents(out, bytes)) {
        std::fprintf(stderr, "lvtool asm: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"asm", "[--stored|--zlib|--bzip2|--raw] [--utf8] SOURCE OUT",
                 "assemble scenario source into a scenario file (zlib container by default; "
                 "--utf8 keeps strings as UTF-8 for a game marked as such)",
                 assemble});

}  // namespace lv::tool
