// The font locator where there is no fontconfig (the web build): the faces are the font
// files in one folder (LV_FONT_DIR), and their names, weights and coverage are read from
// the files themselves with FreeType.
#include "text/font_locator.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "persist/shift_jis.h"

#ifndef LV_FONT_DIR
#define LV_FONT_DIR "/fonts"
#endif

namespace lv::text {
namespace {

// One scanned face: where it is and what it is called, plus whether its family names look serif,
// which best_of_style uses to tell Mincho requests from Gothic ones.
struct Face {
    FontLocation location;
    bool serif = false;
};

struct LibraryDeleter {
    void operator()(FT_Library l) const { FT_Done_FreeType(l); }
};
struct FaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// UTF-16BE, as the Windows platform's names are stored, to UTF-8.
std::string utf8_of_utf16be(const FT_Byte* s, FT_UInt length) {
    std::string out;
    // Steps two bytes at a time, so an odd trailing byte is dropped, and a high surrogate with two
    // more bytes after it is joined with them: D8 3D DE 00 gives 0x10000 + (0x3D << 10) + 0x200 =
    // 0x1F600, written as four bytes.
    for (FT_UInt i = 0; i + 1 < length; i += 2) {
        char32_t c = (char32_t{s[i]} << 8) | s[i + 1];
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < length) {
            const char32_t low = (char32_t{s[i + 2]} << 8) | s[i + 3];
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        }
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The family names of the face, the Japanese one (when there is one) as the shown name.
void read_names(FT_Face face, FontLocation& loc) {
    std::string japanese;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName name;
        if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
        // Only family names (name ID 1) on the Windows platform in its Unicode encoding are taken,
        // since those are what the UTF-16BE decoder expects.
        if (name.name_id != TT_NAME_ID_FONT_FAMILY || name.platform_id != TT_PLATFORM_MICROSOFT ||
            name.encoding_id != TT_MS_ID_UNICODE_CS)
            continue;
        std::string family = utf8_of_utf16be(name.string, name.string_len);
        if (family.empty()) continue;
        // The first Japanese-language family name wins; later ones only join the list, which keeps
        // each name once.
        if (name.language_id == TT_MS_LANGID_JAPANESE_JAPAN && japanese.empty()) japanese = family;
        if (std::find(loc.families.begin(), loc.families.end(), family) == loc.families.end())
            loc.families.push_back(std::move(family));
    }
    // FreeType's own family name stands in only when the name table gave nothing usable; with no
    // names at all the shown name is empty.
    if (face->family_name && loc.families.empty()) loc.families.emplace_back(face->family_name);
    loc.family = !japanese.empty() ? japanese : loc.families.empty() ? "" : loc.families.front();
}

// A family name such as "Foo Serif" counts as serif, but "Foo Sans Serif" does not, because any
// name containing Sans is passed over.
bool looks_serif(const FontLocation& loc) {
    for (const std::string& f : loc.families) {
        for (const char* mark : {"Mincho", "明朝", "Serif", "serif"}) {
            if (f.find(mark) != std::string::npos && f.find("Sans") == std::string::npos)
                return true;
        }
    }
    return false;
}

// Every face in the folder, in file-name order, read once.
const std::vector<Face>& faces() {
    // A function-local static, so the folder is scanned on the first call only and every later
    // call shares the list; a failed FreeType start or an absent folder leaves it empty for the
    // whole process.
    static const std::vector<Face> all = [] {
        std::vector<Face> found;
        FT_Library raw = nullptr;
        if (FT_Init_FreeType(&raw) != 0) return found;
        std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(raw);
        std::vector<std::filesystem::path> files;
        std::error_code ec;
        // With an error code the iterator does not throw, so an unreadable folder yields no
        // entries; the extension test is case-sensitive.
        for (const auto& entry : std::filesystem::directory_iterator(LV_FONT_DIR, ec)) {
            const std::string ext = entry.path().extension().string();
            if (ext == ".ttf" || ext == ".otf" || ext == ".ttc") files.push_back(entry.path());
        }
        // Sorting fixes the face order, and with it the tie-breaking in best_of_style and resolve,
        // whatever order the directory lists.
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            // Starts at one face and takes the real count from the first face opened, so each face
            // of a .ttc collection is read; a face that fails to open ends its file.
            long count = 1;
            for (long index = 0; index < count; ++index) {
                FT_Face raw_face = nullptr;
                if (FT_New_Face(library.get(), path.c_str(), index, &raw_face) != 0) break;
                std::unique_ptr<FT_FaceRec_, FaceDeleter> face(raw_face);
                count = face->num_faces;
                Face f;
                f.location.file = path.string();
                f.location.index = static_cast<int>(index);
                const auto* os2 =
                    static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
                // A face without an OS/2 table is taken as weight 400, which maps to 80.
                f.location.weight = FontLocator::fontconfig_weight(os2 ? os2->usWeightClass : 400);
                read_names(face.get(), f.location);
                f.serif = looks_serif(f.location);
                // Only faces that draw kana stand for Japanese ones.
                if (FT_Get_Char_Index(face.get(), 0x3042) != 0) found.push_back(std::move(f));
            }
        }
        return found;
    }();
    return all;
}

// Face names, in full-width and ASCII spelling, that ask for a generic Gothic (sans) or Mincho
// (serif) face instead of a named family.
constexpr std::array<const char*, 4> kGothicNames = {"ＭＳ ゴシック", "ＭＳ Ｐゴシック",
                                                     "MS Gothic", "MS PGothic"};
constexpr std::array<const char*, 4> kMinchoNames = {"ＭＳ 明朝", "ＭＳ Ｐ明朝", "MS Mincho",
                                                     "MS PMincho"};

// The face of the style nearest the weight; any face when none has the style.
std::optional<FontLocation> best_of_style(bool serif, int fc_weight) {
    // The first face becomes the candidate whatever its style; a face of the wanted style replaces
    // one of the other style outright, but one of its own style only when strictly nearer, so ties
    // keep the earlier file. Serif at 200 over A (sans, 80), B (serif, 200), C (serif, 80): A,
    // then B; C is skipped.
    const Face* best = nullptr;
    for (const Face& f : faces()) {
        if (best && (f.serif != serif ||
                     (best->serif == serif && std::abs(f.location.weight - fc_weight) >=
                                                  std::abs(best->location.weight - fc_weight))))
            continue;
        best = &f;
    }
    if (!best) return std::nullopt;
    return best->location;
}

}  // namespace

// Example: 450 stops at the row {500, 100}, giving 80 + (450 - 400) * 20 / 100 = 90; zero or less
// is read as 400, giving 80, and anything above 1000 gives 215.
int FontLocator::fontconfig_weight(int windows_weight) {
    if (windows_weight <= 0) windows_weight = 400;
    windows_weight = std::min(windows_weight, 1000);
    // fontconfig's table from OpenType weights to its own, interpolated between rows.
    constexpr std::array<std::array<int, 2>, 13> kMap = {{{0, 0},
                                                          {100, 0},
                                                          {200, 40},
                                                          {300, 50},
                                                          {350, 55},
                                                          {380, 75},
                                                          {400, 80},
                                                          {500, 100},
                                                          {600, 180},
                                                          {700, 200},
                                                          {800, 205},
                                                          {900, 210},
                                                          {1000, 215}}};
    for (size_t i = 1; i < kMap.size(); ++i) {
        if (windows_weight > kMap[i][0]) continue;
        const auto [ot0, fc0] = kMap[i - 1];
        const auto [ot1, fc1] = kMap[i];
        return fc0 + (windows_weight - ot0) * (fc1 - fc0) / (ot1 - ot0);
    }
    return kMap.back()[1];
}

std::optional<FontLocation> FontLocator::resolve(std::string_view face_name, int weight,
                                                 std::string_view language) {
    (void)language;  // the folder holds Japanese faces only
    const int fc_weight = fontconfig_weight(weight);
    // A name that fails to convert or is empty falls through to the sans face at the end.
    const std::optional<std::string> name = persist::sjis_to_utf8(face_name);
    if (name && !name->empty()) {
        for (const char* alias : kGothicNames)
            if (*name == alias) return best_of_style(false, fc_weight);
        for (const char* alias : kMinchoNames)
            if (*name == alias) return best_of_style(true, fc_weight);
        // Otherwise any face listing the name among its families, in any language, matches, and
        // the nearest weight wins, the earlier file on a tie.
        const Face* best = nullptr;
        for (const Face& f : faces()) {
            const auto& names = f.location.families;
            if (std::find(names.begin(), names.end(), *name) == names.end()) continue;
            if (!best || std::abs(f.location.weight - fc_weight) <
                             std::abs(best->location.weight - fc_weight))
                best = &f;
        }
        if (best) return best->location;
    }
    // With no match, the sans face nearest the weight, or nothing when the folder gave no faces.
    return best_of_style(false, fc_weight);
}

std::vector<FontLocation> FontLocator::japanese_faces() {
    std::vector<FontLocation> out;
    for (const Face& f : faces()) out.push_back(f.location);
    return out;
}

}  // namespace lv::text
