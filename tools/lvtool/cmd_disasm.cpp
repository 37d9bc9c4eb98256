// lvtool disasm: writes a scenario file back as source text.
#include <cstdio>

#include "authoring/scenario_disassembler.h"
#include "command.h"
#include "persist/compression.h"
#include "persist/file_contents.h"

namespace lv::tool {

namespace {

// Decodes SCENARIO's container, or with --raw takes its bytes as they are, disassembles them and
// writes the text to OUT, or to stdout when OUT is left out; returns 2 for bad usage, 1 on any
// failure, and 0 otherwise.
int disassemble(const Args& args) {
    std::string in, out;
    bool raw = false;
    authoring::DisassemblyOptions options;
    bool bad = false;
    // Arguments other than the two flags are paths in order SCENARIO then OUT; a third one makes
    // the usage bad, while OUT may be missing.
    for (const auto& a : args) {
        if (a == "--raw")
            raw = true;
        else if (a == "--offsets")
            options.show_offsets = true;
        else if (in.empty())
            in = a;
        else if (out.empty())
            out = a;
        else
            bad = true;
    }
    if (bad || in.empty()) {
        std::fprintf(stderr, "usage: lvtool disasm [--raw] [--offsets] SCENARIO [OUT]\n");
        return 2;
    }
    const auto input = persist::read_file_contents(in);
    if (!input) {
        std::fprintf(stderr, "lvtool disasm: cannot read %s\n", in.c_str());
        return 1;
    }
    std::vector<uint8_t> decoded;
    if (raw) {
        decoded = *input;
    } else {
        // A damaged or unknown container is reported by an exception, which becomes a message and
        // exit code 1 here.
        try {
            compression::uncompress(*input, decoded);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "lvtool disasm: %s: %s\n", in.c_str(), e.what());
            return 1;
        }
    }
    const auto result = authoring::disassemble_scenario(decoded, options);
    if (!result.ok()) {
        std::fprintf(stderr, "lvtool disasm: %s: %s\n", in.c_str(), result.error.c_str());
        return 1;
    }
    // Without OUT the text is written to stdout byte for byte, so it can be piped or redirected.
    if (out.empty()) {
        std::fwrite(result.text.data(), 1, result.text.size(), stdout);
        return 0;
    }
    const std::vector<uint8_t> bytes(result.text.begin(), result.text.end());
    if (!persist::replace_file_contents(out, bytes)) {
        std::fprintf(stderr, "lvtool disasm: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"disasm", "[--raw] [--offsets] SCENARIO [OUT]",
                 "write a scenario file (or, with --raw, decoded bytes) as source text",
                 disassemble});

}  // namespace lv::tool
