#pragma once
// What the generator takes from the game's sources: the content tables it draws and
// names things after (content.toml), and from the scenario the voiced lines in order,
// the effects, pictures, dates and music it refers to, so that the build can make a
// voice for every spoken line and refuse a scenario that names something missing.
#include <string>
#include <vector>

namespace sample {

struct PictureRef {
    std::string name, part;  // UTF-8
};

struct GalleryRow {
    PictureRef seen, thumbnail, locked, full;
    std::vector<int> groups;
};

struct Content {
    std::vector<std::string> speaker_names, unvoiced;
    std::vector<PictureRef> faces;        // 14, with the names matched in `face_names`
    std::vector<std::string> face_names;  // 14
    std::vector<std::string> captions;    // 8
    std::vector<std::string> groups;      // 11
    std::vector<GalleryRow> gallery;
    std::string jingle_se;
    std::string extra_voice_entry, extra_voice_archive;
    std::string voice_sample, se_sample;
};

// Throws std::runtime_error naming the file and the fault.
Content read_content(const std::string& path);

struct VoicedLine {
    std::string entry;    // the entry name it plays
    bool extra = false;   // kept in the extra archive
    std::string speaker;  // empty for narration with a voice
    std::string text;     // the spoken text (UTF-8)
    int line = 0;         // in the scenario source
};

struct ScriptRefs {
    std::vector<VoicedLine> voiced;
    std::vector<std::pair<std::string, int>> effects;        // SE names and their lines
    std::vector<std::pair<PictureRef, int>> scene_pictures;  // (name, part) and line
    std::vector<std::pair<std::string, int>> panels;         // eye-catch panel parts
    std::vector<std::pair<std::string, int>> date_parts;     // CALENDAR parts
    std::vector<std::pair<int, int>> music;                  // piece numbers
};

// Reads the scenario source. Voice entries are named by VOICE: the first voiced line
// after `VOICE n, "NAME"` plays NAME, the next ones NAME.2, NAME.3 ... A voiced line
// with no VOICE since its label, or a VOICE that no voiced line follows before the next
// VOICE or label, is an error (the archive order would not match the play order).
ScriptRefs read_script(const std::string& path, const Content& content);

}  // namespace sample
