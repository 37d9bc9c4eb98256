#pragma once
// The four debug settings for scenario writers, read once at start-up from the optional
// DEBUG.INI in the program's folder (section "DEBUG"). A key that is present turns its
// setting on whatever its value, even empty or "0", unless the value begins with
// "NODATA"; a missing file or key, or an unreadable file, leaves it off.
#include <string>
#include <string_view>

#include "persist/ini_file.h"

namespace lv::persist {

struct DebugSettings {
    bool text_skip = false;     // TEXT_SKIP: every position counts as read; record unchanged
    bool label_jump = false;    // LABEL_JUMP: jumps, calls, returns and map moves stay put
    bool cg_all = false;        // CG_ALL: the gallery shows every picture
    bool debug_window = false;  // DEBUG_WINDOW: debug window and status texts
    bool operator==(const DebugSettings&) const = default;
};

inline constexpr const char* kDebugIniName = "DEBUG.INI";

// Reads the four keys through `ini` in the order TEXT_SKIP, LABEL_JUMP, CG_ALL,
// DEBUG_WINDOW, each with the default "NODATA".
DebugSettings read_debug_settings(const IniFile& ini);

// DEBUG.INI in the current working directory (the program's folder at start-up).
DebugSettings read_debug_settings();

// The same rule applied to INI text in memory.
DebugSettings parse_debug_settings(std::string_view ini_text);

}  // namespace lv::persist
