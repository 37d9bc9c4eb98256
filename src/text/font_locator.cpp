/*
 * Queries fontconfig to turn a Shift-JIS face name, a Windows weight and a language into a font
 * file, an index and family names. resolve tries, in this order, the Windows-name aliases, an
 * exact family among the faces that cover Japanese (the closest weight wins), a pattern for the
 * language, and finally any font. Both match and japanese_faces turn their fontconfig patterns
 * into results through location_of. fontconfig is started once by ensure_fontconfig before any
 * query.
 */
#include "text/font_locator.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "persist/shift_jis.h"

namespace lv::text {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool ensure_fontconfig() {
    // The static is initialised once, so a failed FcInit is never retried and every later lookup
    // returns nothing.
    static const bool ok = FcInit() == FcTrue;
    return ok;
}

const char* string_of(FcPattern* p, const char* object, int n) {
    FcChar8* s = nullptr;
    // The string belongs to the pattern, so callers copy it before the pattern is destroyed.
    if (FcPatternGetString(p, object, n, &s) != FcResultMatch) return nullptr;
    return reinterpret_cast<const char*>(s);
}

std::optional<FontLocation> location_of(FcPattern* p) {
    const char* file = string_of(p, FC_FILE, 0);
    if (file == nullptr) return std::nullopt;
    FontLocation loc;
    loc.file = file;
    int index = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) loc.index = index;
    int weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetInteger(p, FC_WEIGHT, 0, &weight) == FcResultMatch) loc.weight = weight;
    // The name shown is the Japanese one when the face has one, else its first.
    bool japanese_name = false;
    // Families and their languages share an index; the loop ends at the first index that has no
    // family.
    for (int n = 0; const char* family = string_of(p, FC_FAMILY, n); ++n) {
        loc.families.emplace_back(family);
        const char* lang = string_of(p, FC_FAMILYLANG, n);
        const bool japanese = lang != nullptr && std::string_view(lang) == "ja";
        // For the families "Gothic A" (en) and then "ゴシックA" (ja), the first sets the name and the
        // second replaces it; any later Japanese name does not replace it again.
        if (n == 0 || (japanese && !japanese_name)) loc.family = family;
        japanese_name = japanese_name || japanese;
    }
    return loc;
}

std::optional<FontLocation> match(const char* pattern_text, int fc_weight) {
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(pattern_text)));
    if (!pattern) return std::nullopt;
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, fc_weight);
    // Config substitution and then default substitution run before FcFontMatch to fill in the
    // properties that matching compares.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern found(FcFontMatch(nullptr, pattern.get(), &result));
    if (!found || result != FcResultMatch) return std::nullopt;
    return location_of(found.get());
}

// Windows face names with no fontconfig alias, and the pattern that finds the
// installed Japanese face of the same style.
struct Alias {
    const char* name;
    const char* pattern;
    bool serif;
};
constexpr std::array kAliases = {
    Alias{"ＭＳ ゴシック", ":lang=ja", false}, Alias{"ＭＳ Ｐゴシック", ":lang=ja", false},
    Alias{"MS Gothic", ":lang=ja", false},     Alias{"MS PGothic", ":lang=ja", false},
    Alias{"ＭＳ 明朝", "serif:lang=ja", true}, Alias{"ＭＳ Ｐ明朝", "serif:lang=ja", true},
    Alias{"MS Mincho", "serif:lang=ja", true}, Alias{"MS PMincho", "serif:lang=ja", true},
};

// Letters, digits and '-' only, so the tag cannot add to the pattern it is put in.
bool is_language_tag(std::string_view language) {
    // An empty tag, or one with any other character, is rejected, and resolve then treats the
    // language as Japanese.
    return !language.empty() && std::all_of(language.begin(), language.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
}

}  // namespace

int FontLocator::fontconfig_weight(int windows_weight) {
    // Zero or a negative weight means normal (400), and weights are capped at 1000 before
    // conversion; 700 gives FC_WEIGHT_BOLD (200).
    if (windows_weight <= 0) windows_weight = 400;
    return FcWeightFromOpenType(std::min(windows_weight, 1000));
}

std::optional<FontLocation> FontLocator::resolve(std::string_view face_name, int weight,
                                                 std::string_view language) {
    if (!ensure_fontconfig()) return std::nullopt;
    const int fc_weight = fontconfig_weight(weight);
    const bool japanese = language == "ja" || !is_language_tag(language);
    const std::string lang_pattern = ":lang=" + std::string(language);
    const std::optional<std::string> name = persist::sjis_to_utf8(face_name);
    if (name && !name->empty()) {
        for (const Alias& alias : kAliases) {
            if (*name != alias.name) continue;
            const std::string pattern =
                japanese ? alias.pattern : (alias.serif ? "serif" : "sans") + lang_pattern;
            if (auto loc = match(pattern.c_str(), fc_weight)) return loc;
        }
        std::optional<FontLocation> best;
        for (FontLocation& face : japanese_faces()) {
            bool named = false;
            for (const std::string& family : face.families) named = named || family == *name;
            if (!named) continue;
            // Strict less-than keeps the earlier face on a tie; a request for weight 700
            // (fontconfig 200) prefers a face of weight 200 over one of 80.
            if (!best || std::abs(face.weight - fc_weight) < std::abs(best->weight - fc_weight))
                best = std::move(face);
        }
        if (best) return best;
    }
    // A name that cannot be converted from Shift-JIS, or that matches nothing, falls to the
    // language's best face and then to any face at all.
    if (auto loc = match(japanese ? ":lang=ja" : lang_pattern.c_str(), fc_weight)) return loc;
    return match("", fc_weight);
}

std::vector<FontLocation> FontLocator::japanese_faces() {
    std::vector<FontLocation> faces;
    if (!ensure_fontconfig()) return faces;
    Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja")));
    if (!pattern) return faces;
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, FC_WEIGHT, nullptr));
    std::unique_ptr<FcFontSet, FontSetDeleter> set(
        FcFontList(nullptr, pattern.get(), objects.get()));
    if (!set) return faces;
    for (int i = 0; i < set->nfont; ++i) {
        // Fonts without a file path are skipped.
        if (auto loc = location_of(set->fonts[i])) faces.push_back(std::move(*loc));
    }
    return faces;
}

}  // namespace lv::text
