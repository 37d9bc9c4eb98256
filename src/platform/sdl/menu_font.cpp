#include "platform/sdl/menu_font.h"

#include <fontconfig/fontconfig.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <fstream>
#include <iterator>

namespace lv::platform {

namespace {

constexpr float kMenuFontSize = 14.0f;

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

}  // namespace

bool MenuFont::load() {
    const std::string path = japanese_font_path();
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !data_.empty();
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
    if (!dirty_ || data_.empty()) return false;
    dirty_ = false;
    // Always present: ASCII, Japanese punctuation and both kana, the full-width forms.
    ranges_ = {0x0020, 0x00FF, 0x3000, 0x30FF, 0xFF00, 0xFFEF};
    for (uint32_t c : codepoints_)
        if (!(c <= 0xFF || (c >= 0x3000 && c <= 0x30FF) || c >= 0xFF00)) {
            ranges_.push_back(static_cast<uint16_t>(c));
            ranges_.push_back(static_cast<uint16_t>(c));
        }
    ranges_.push_back(0);
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    config.FontDataOwnedByAtlas = false;  // the bytes stay in data_ for the next rebuild
    io.Fonts->AddFontFromMemoryTTF(data_.data(), static_cast<int>(data_.size()), kMenuFontSize,
                                   &config, ranges_.data());
    io.Fonts->Build();
    return true;
}

}  // namespace lv::platform
