// lvtool texts: the translation kit. `extract` writes a game's texts as PO files, `apply`
// writes a translated copy of the game from translated PO files.
#include <cstdio>

#include "authoring/text_extraction.h"
#include "authoring/translation_apply.h"
#include "command.h"

namespace lv::tool {

namespace {

constexpr const char* kUsage =
    "usage: lvtool texts extract GAME_DIR OUT_DIR\n"
    "       lvtool texts apply [--encoding shift-jis|utf-8] GAME_DIR PO_DIR OUT_DIR\n";

// Writes each line to stderr on its own, after the tool's prefix and the kind, which is "warning:
// " or empty.
void print_all(const char* kind, const std::vector<std::string>& lines) {
    for (const auto& l : lines) std::fprintf(stderr, "lvtool texts: %s%s\n", kind, l.c_str());
}

// args[0] is "extract" itself, so exactly GAME_DIR and OUT_DIR must follow it.
int extract(const Args& args) {
    if (args.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const authoring::ExtractResult r = authoring::extract_texts(args[1], args[2]);
    // Warnings are printed whether or not extraction succeeded.
    print_all("warning: ", r.warnings);
    if (!r.ok()) {
        std::fprintf(stderr, "lvtool texts: %s\n", r.error.c_str());
        return 1;
    }
    return 0;
}

// Starts at 1 to skip "apply"; --encoding may stand anywhere among the directories, and every
// other argument is a directory in order GAME_DIR, PO_DIR, OUT_DIR.
int apply(const Args& args) {
    authoring::ApplyOptions options;
    std::vector<std::string> dirs;
    for (size_t i = 1; i < args.size(); ++i) {
        // A --encoding with no value after it is counted as a directory.
        if (args[i] == "--encoding" && i + 1 < args.size()) {
            const std::string& e = args[++i];
            if (e == "shift-jis")
                options.encoding = authoring::TextEncoding::shift_jis;
            else if (e == "utf-8")
                options.encoding = authoring::TextEncoding::utf8;
            else {
                std::fprintf(stderr, "lvtool texts: --encoding takes shift-jis or utf-8, not %s\n",
                             e.c_str());
                return 2;
            }
        } else {
            dirs.push_back(args[i]);
        }
    }
    if (dirs.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const authoring::ApplyResult r =
        authoring::apply_translation(dirs[0], dirs[1], dirs[2], options);
    print_all("warning: ", r.warnings);
    if (!r.ok()) {
        // Every error is printed on its own line, without the warning prefix, before the closing
        // message that names OUT_DIR.
        print_all("", r.errors);
        std::fprintf(stderr, "lvtool texts: nothing was written to %s\n", dirs[2].c_str());
        return 1;
    }
    return 0;
}

// Checks for emptiness before reading args[0]; anything other than the two subcommands gets the
// usage text and exit code 2.
int texts(const Args& args) {
    if (!args.empty() && args[0] == "extract") return extract(args);
    if (!args.empty() && args[0] == "apply") return apply(args);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace

LV_TOOL_COMMAND(
    {"texts",
     "extract GAME_DIR OUT_DIR | apply [--encoding shift-jis|utf-8] GAME_DIR PO_DIR OUT_DIR",
     "write a game's texts as PO files; write a translated copy of the game from them", texts});

}  // namespace lv::tool
