// lvtool make-mask: writes a transition mask from a grayscale PNG or a built-in pattern.
#include <cstdio>
#include <string>

#include "authoring/mask_writer.h"
#include "command.h"
#include "graphics/png_io.h"
#include "persist/file_contents.h"

namespace lv::tool {
namespace {

constexpr const char* kUsage =
    "usage: lvtool make-mask (--png GRAY.png | --pattern wipe|radial|dissolve "
    "[--size WxH] [--seed N]) OUT.mst\n";

// Both numbers must fill their side of the 'x': for "640x480" x is 3, the first stoi uses 3
// characters and the second uses all 3 of the 7-3-1 remaining, while "640x480px" fails because it
// uses only 3 of 5. Each side must be 1 to 8192; w and h may be partly written when false is
// returned.
bool parse_size(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) return false;
    } catch (const std::exception&) {
        return false;
    }
    return w > 0 && h > 0 && w <= 8192 && h <= 8192;
}

// Each flag takes the next argument as its value; a flag with nothing after it, or a second bare
// argument, falls through to the usage message.
int make_mask(const Args& args) {
    std::string png, pattern, out;
    // These defaults hold when --size or --seed is not given.
    int width = 640, height = 480;
    uint32_t seed = 1;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--png" && has_value) {
            png = args[++i];
        } else if (a == "--pattern" && has_value) {
            pattern = args[++i];
        } else if (a == "--size" && has_value) {
            if (!parse_size(args[++i], width, height)) {
                // args[i] is already the value here, because the parse call advanced i.
                std::fprintf(stderr, "lvtool make-mask: bad size '%s'\n", args[i].c_str());
                return 2;
            }
        } else if (a == "--seed" && has_value) {
            try {
                seed = static_cast<uint32_t>(std::stoul(args[++i]));
            } catch (const std::exception&) {
                std::fprintf(stderr, "lvtool make-mask: bad seed '%s'\n", args[i].c_str());
                return 2;
            }
        } else if (out.empty() && !a.starts_with("--")) {
            out = a;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Exactly one of --png and --pattern must be given: both empty or both set compare equal.
    if (out.empty() || png.empty() == pattern.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::vector<uint8_t> mask;
    if (!png.empty()) {
        std::string error;
        if (!graphics::read_png_gray(png, width, height, mask, &error)) {
            std::fprintf(stderr, "lvtool make-mask: %s\n", error.c_str());
            return 1;
        }
    } else if (pattern == "wipe") {
        mask = authoring::make_mask_pattern(authoring::MaskPattern::LeftToRight, width, height);
    } else if (pattern == "radial") {
        mask = authoring::make_mask_pattern(authoring::MaskPattern::Radial, width, height);
    } else if (pattern == "dissolve") {
        // Only the dissolve pattern is given the seed; wipe and radial are built the same for any
        // seed.
        mask = authoring::make_mask_pattern(authoring::MaskPattern::Dissolve, width, height, seed);
    } else {
        std::fprintf(stderr, "lvtool make-mask: unknown pattern '%s'\n", pattern.c_str());
        return 2;
    }
    if (!persist::replace_file_contents(out, authoring::build_mask_file(mask))) {
        std::fprintf(stderr, "lvtool make-mask: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

LV_TOOL_COMMAND({"make-mask", "(--png GRAY.png | --pattern wipe|radial|dissolve) OUT.mst",
                 "write a transition mask (default size 640x480)", make_mask});

}  // namespace lv::tool
