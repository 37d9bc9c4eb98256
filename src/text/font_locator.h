#pragma once
// Finds installed font files through fontconfig for the face names of the settings.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lv::text {

struct FontLocation {
    std::string file;
    int index = 0;
    std::string family;  // the family name shown to the player (Japanese one when present)
    std::vector<std::string> families;  // every name the face answers to
    int weight = 80;                    // fontconfig weight of the face
};

class FontLocator {
  public:
    // The face for a name as the settings store it (Shift-JIS). The Windows names
    // "ＭＳ ゴシック" and "ＭＳ 明朝" stand for the installed Japanese gothic and
    // mincho; any other name is looked up among the faces that cover Japanese;
    // anything not found gives the default Japanese gothic. `weight` is a Windows
    // weight (0 = normal). Nothing only when fontconfig knows no font at all.
    //
    // `language` is the language of the game's texts (BCP 47, letters, digits and '-').
    // For any other than "ja" the Windows names stand for fontconfig's best sans (the
    // gothic names) or serif (the mincho names) for that language, so a translation is
    // drawn with a face made for its script, and a name not found gives the best face
    // for the language.
    static std::optional<FontLocation> resolve(std::string_view face_name, int weight,
                                               std::string_view language = "ja");

    // Every installed face that covers Japanese, in fontconfig's order.
    static std::vector<FontLocation> japanese_faces();

    // fontconfig weight for a Windows weight (0 = normal).
    static int fontconfig_weight(int windows_weight);
};

}  // namespace lv::text
