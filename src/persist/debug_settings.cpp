/*
 * Decides the four debug flags from DEBUG.INI, either through IniFile or from INI text in memory;
 * both paths feed one decide routine that asks a lookup for each key in a fixed order. A key
 * counts as on unless its value begins with NODATA, which is also what a missing key yields.
 */
#include "persist/debug_settings.h"

namespace lv::persist {

namespace {

constexpr std::string_view kNoData = "NODATA";
constexpr std::string_view kSection = "DEBUG";

bool is_on(std::string_view text) {
    // substr clamps to the text's length, so an empty value compares unequal and counts as on.
    return text.substr(0, kNoData.size()) != kNoData;
}

template <typename Lookup>
DebugSettings decide(Lookup lookup) {
    DebugSettings d;
    d.text_skip = is_on(lookup("TEXT_SKIP"));
    d.label_jump = is_on(lookup("LABEL_JUMP"));
    d.cg_all = is_on(lookup("CG_ALL"));
    d.debug_window = is_on(lookup("DEBUG_WINDOW"));
    return d;
}

}  // namespace

DebugSettings read_debug_settings(const IniFile& ini) {
    std::string text;
    return decide([&](std::string_view key) {
        text = kNoData;
        ini.read_value(kSection, key, text, kNoData);
        return std::string_view(text);
    });
}

DebugSettings read_debug_settings() {
    IniFile ini;
    ini.set_file(kDebugIniName);
    return read_debug_settings(ini);
}

DebugSettings parse_debug_settings(std::string_view ini_text) {
    std::string text;
    return decide([&](std::string_view key) {
        text = find_ini_value(ini_text, kSection, key).value_or(std::string(kNoData));
        return std::string_view(text);
    });
}

}  // namespace lv::persist
