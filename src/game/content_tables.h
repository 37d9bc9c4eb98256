#pragma once
// The game's own content tables: what the runtime must know about this particular game
// that is neither in its archives nor in its scenario (who speaks, who has no voice,
// which speaker label is which character on screen, the map's faces and captions, the
// gallery, the jingle, extra voices, the settings dialog's samples).
//
// They are read from `content.toml` in the game folder. The file is UTF-8. Keys compared
// with archive names (pictures, sounds, voices, the balloon's character) are held here as
// Shift-JIS bytes, converted once when the file is read; texts compared with the
// scenario's texts or shown (speaker names, map names and captions, gallery groups) are
// held in the game's encoding, which the optional [text] table chooses.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/text_encoding.h"

namespace lv::game {

inline constexpr const char* kContentFileName = "content.toml";

// A picture of an image archive: name and part, Shift-JIS. `any_part`: the part was
// left out, so any part matches.
struct ContentPicture {
    std::string name;
    std::string part;
    bool any_part = false;
};

struct MapFace {
    std::string name;  // the text a destination is matched with (exact)
    ContentPicture picture;
};

struct GalleryPicture {
    ContentPicture seen;
    ContentPicture thumbnail;
    ContentPicture locked;
    ContentPicture full;
    std::vector<int> groups;  // 0..10
};

struct ExtraVoice {
    std::string archive;  // path relative to the game folder, as written
    std::string entry;    // entry name, Shift-JIS
    int32_t number = 0;   // the voice number it stands for
};

// How messages are broken into lines: the Japanese layout breaks before the first
// character that does not fit; `words` breaks at the last space that fits.
enum class WrapMode : uint8_t { characters, words };

// The [text] table: absent for the original game (Shift-JIS, Japanese, characters).
struct TextSettings {
    persist::TextEncoding encoding = persist::TextEncoding::shift_jis;
    std::string language = "ja";  // BCP 47, as fontconfig takes it
    WrapMode wrap = WrapMode::characters;
};

struct ContentTables {
    static constexpr size_t kMapFaces = 14;
    static constexpr size_t kMapCaptions = 8;
    static constexpr size_t kGalleryGroups = 11;

    TextSettings text;
    std::string title;  // UTF-8; shown nowhere by the runtime
    std::vector<std::string> speaker_names;
    std::vector<std::string> unvoiced_speakers;
    std::vector<std::string> no_replay_speakers;
    // Speaker label -> character layer name, for the balloon window.
    std::vector<std::pair<std::string, std::string>> balloon_speakers;
    std::vector<MapFace> map_faces;           // none, or exactly kMapFaces
    std::vector<std::string> map_captions;    // none, or exactly kMapCaptions
    std::vector<std::string> gallery_groups;  // none, or exactly kGalleryGroups
    std::vector<GalleryPicture> gallery_pictures;
    std::string jingle_se;
    std::vector<ExtraVoice> extra_voices;
    std::string dialog_voice_sample;
    std::string dialog_se_sample;

    // The first entry of speaker_names that `text` begins with (byte comparison), or
    // null when none does.
    const std::string* speaker_prefix_of(std::string_view text) const;
    // Whether some entry of unvoiced_speakers is a prefix of `speaker`.
    bool is_unvoiced(std::string_view speaker) const;
    // Whether `speaker` is one of no_replay_speakers: their voice is not heard again when
    // a save is loaded.
    bool is_no_replay(std::string_view speaker) const;
};

// Parses the text of a content file. On a fault returns false and `error` names the
// line ("line N: ...") and what is wrong; `out` is then left empty.
bool parse_content_tables(std::string_view toml_text, ContentTables& out, std::string& error);

// Reads `path`. A missing file is no fault: the tables are empty and the result true.
bool load_content_tables(const std::string& path, ContentTables& out, std::string& error);

}  // namespace lv::game
