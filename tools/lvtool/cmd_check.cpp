// lvtool check-save / check-sys: whether a save file or sys_.dat is whole, as the game's own
// readers see it. Used by scripts/kill-saves.sh after each kill.
//
// A file is whole when the reader accepts it and writing what it read gives the same bytes
// back: a file cut short, or with bytes behind or in place of its last fields, fails even
// where the lenient reader of sys_.dat would go on with defaults.
#include <cstdio>
#include <string>

#include "command.h"
#include "persist/file_contents.h"
#include "persist/save_file.h"
#include "persist/settings.h"
#include "persist/system_data.h"

namespace lv::tool {
namespace {

// The first offset where two byte strings differ, or -1.
long first_difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<long>(i);
    return a.size() == b.size() ? -1 : static_cast<long>(n);
}

int report(const char* command, const std::string& path, const std::string& why) {
    std::fprintf(stderr, "lvtool %s: %s: %s\n", command, path.c_str(), why.c_str());
    return 1;
}

int check_save(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: lvtool check-save FILE\n");
        return 2;
    }
    const auto bytes = persist::read_file_contents(args[0], persist::kMaxSaveFileBytes + 1);
    if (!bytes) return report("check-save", args[0], "cannot be read");
    const persist::SaveReadResult read = persist::parse_save(*bytes);
    if (!read) return report("check-save", args[0], read.error);
    const long at = first_difference(persist::encode_save(*read.data), *bytes);
    if (at >= 0)
        return report("check-save", args[0], "not whole: differs at " + std::to_string(at));
    return 0;
}

// The settings block does not come back byte for byte (unused bytes, the sound switch),
// so the check compares everything behind it, where the counts and lists are.
int check_system_data(const Args& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: lvtool check-sys FILE\n");
        return 2;
    }
    const auto bytes = persist::read_file_contents(args[0], size_t{64} << 20);
    if (!bytes) return report("check-sys", args[0], "cannot be read");
    persist::SystemData data;
    if (!persist::parse_system_data(*bytes, persist::MixerVolumes{}, data))
        return report("check-sys", args[0], "no system data header");
    const std::vector<uint8_t> again = persist::serialize_system_data(data, data.settings.windowed);
    constexpr size_t kBehindSettings = 48 + 1016;
    if (again.size() != bytes->size())
        return report("check-sys", args[0],
                      "not whole: " + std::to_string(bytes->size()) + " bytes, its fields make " +
                          std::to_string(again.size()));
    const std::vector<uint8_t> tail_read(bytes->begin() + kBehindSettings, bytes->end());
    const std::vector<uint8_t> tail_again(again.begin() + kBehindSettings, again.end());
    const long at = first_difference(tail_again, tail_read);
    if (at >= 0)
        return report("check-sys", args[0],
                      "not whole: differs at " + std::to_string(at + kBehindSettings));
    return 0;
}

}  // namespace

LV_TOOL_COMMAND(Command{"check-save", "FILE",
                        "exits 0 when the save file is whole (read and written again the same)",
                        check_save});
LV_TOOL_COMMAND(Command{
    "check-sys", "FILE",
    "exits 0 when sys_.dat is whole (its lists read and written again the same)",
    check_system_data});

}  // namespace lv::tool
