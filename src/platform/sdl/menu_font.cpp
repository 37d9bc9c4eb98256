#include "platform/sdl/menu_font.h"

#ifndef LV_MENU_FONT_FILE
#include <fontconfig/fontconfig.h>
#endif
#include <imgui.h>
#include <imgui_internal.h>

#include "platform/mapped_file.h"

namespace lv::platform {

namespace {

constexpr float kMenuFontSize = 14.0f;

#ifdef LV_MENU_FONT_FILE
// A build without fontconfig names its font file.
std::string japanese_font_path() {
    return LV_MENU_FONT_FILE;
}
#else
std::string japanese_font_path() {
    std::string path;
    if (!FcInit()) return path;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif:lang=ja"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    if (FcPattern* match = FcFontMatch(nullptr, pat, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return path;
}
#endif

}  // namespace

bool MenuFont::load() {
    const std::string path = japanese_font_path();
    if (path.empty()) return false;
    // Mapped, not read: only the pages of the glyphs the menus use are ever touched
    // (reading all 6 MB cost 30 ms of page faults).
    file_ = MappedFile(path);
    return file_.is_open();
}

void MenuFont::require(std::string_view utf8) {
    const char* p = utf8.data();
    const char* end = p + utf8.size();
    while (p < end) {
        unsigned int c = 0;
        const int n = ImTextCharFromUtf8(&c, p, end);
        if (n <= 0) break;
        p += n;
        if (c <= 0xFFFF && codepoints_.insert(c).second) dirty_ = true;
    }
}

bool MenuFont::rebuild_if_needed() {
    if (!dirty_ || !file_.is_open()) return false;
    dirty_ = false;
    // ASCII always; everything else only as the texts shown need it.
    ranges_ = {0x0020, 0x007E};
    for (uint32_t c : codepoints_)
        if (c > 0x7E) {
            ranges_.push_back(static_cast<uint16_t>(c));
            ranges_.push_back(static_cast<uint16_t>(c));
        }
    ranges_.push_back(0);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    // A font the atlas does not own is copied whole before it is read (6 MB of fresh pages,
    // a tenth of the start-up). Marked as owned, the mapping is read in place; the atlas
    // lets go of it right after the build, so it never frees memory it did not allocate.
    config.FontDataOwnedByAtlas = true;
    // Whole pixels: sharp enough at this size, and a third of the rasterising.
    config.OversampleH = 1;
    config.PixelSnapH = true;
    io.Fonts->AddFontFromMemoryTTF(const_cast<uint8_t*>(file_.data()),
                                   static_cast<int>(file_.size()), kMenuFontSize, &config,
                                   ranges_.data());
    io.Fonts->Build();
    // The texture is all the atlas needs now; the mapping stays for the next rebuild, which
    // happens only when a text needs new characters.
    for (ImFontConfig& input : io.Fonts->ConfigData)
        if (input.FontData == file_.data()) input.FontData = nullptr;
    file_.drop_pages();
    return true;
}

}  // namespace lv::platform
