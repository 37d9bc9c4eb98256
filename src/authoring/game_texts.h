#pragma once
// Every text of a game folder that a translator translates, each with the name it goes by
// in the PO files (msgctxt and msgid) and every place it stands: the scenario's messages,
// speakers, choices and map destinations, and the content file's texts. Extraction writes
// them out; applying a translation puts translated texts back at the same places.
//
// Located texts (messages, choices, captions, the title, gallery groups) are named by
// their place: "label 10 +0x3a", "map.captions[2]". Names that must stay equal wherever
// they stand are one text each: a speaker ("speaker") stands in spoken lines, the speaker
// lists and the balloon rows; a map name ("map name") in destinations and map.face rows.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "authoring/content_text_sites.h"
#include "authoring/scenario_strings.h"

namespace lv::authoring {

enum class TextGroup { Story, Speakers, Choices, Map, Content };
inline constexpr TextGroup kTextGroups[] = {TextGroup::Story, TextGroup::Speakers,
                                            TextGroup::Choices, TextGroup::Map, TextGroup::Content};
// "story.po", "speakers.po", "choices.po", "map.po", "content.po".
std::string po_file_name(TextGroup group);

inline constexpr std::string_view kSpeakerContext = "speaker";
inline constexpr std::string_view kMapNameContext = "map name";

struct GameText {
    TextGroup group = TextGroup::Story;
    std::string context;  // msgctxt
    std::string id;       // msgid: the original text in UTF-8
    std::vector<std::string> comments;
    std::vector<std::string> references;  // "content.toml:12"
};

// One message instruction of the scenario, split as the runtime splits it.
struct ScenarioLine {
    size_t string = 0;                   // index into ScenarioStrings::strings
    std::string speaker;                 // Shift-JIS; empty for narration
    std::string message;                 // Shift-JIS: without speaker and brackets
    std::optional<size_t> speaker_text;  // index into GameTexts::texts
    std::optional<size_t> message_text;
};

// A scenario string that is one text as a whole (a choice, a destination name).
struct ScenarioTextUse {
    size_t string = 0;  // index into ScenarioStrings::strings
    size_t text = 0;    // index into GameTexts::texts
};

struct GameTexts {
    std::vector<GameText> texts;

    std::vector<uint8_t> scenario_file;  // system/text_data.wbc as stored
    uint32_t scenario_format = 0;        // its container's format id
    ScenarioStrings scenario;            // decoded
    std::vector<ScenarioLine> lines;
    std::vector<ScenarioTextUse> whole_strings;
    // Strings that are texts but were left out (not Shift-JIS): kept as they are.
    std::vector<size_t> unreadable_strings;

    bool has_content = false;
    std::string content_source;  // content.toml as stored
    ContentTextSites content;
    std::vector<std::optional<size_t>> site_texts;  // per content site: its text
    std::vector<std::string> speaker_names;         // speakers.names, Shift-JIS, in order

    std::vector<std::string> warnings;

    // The text named (context, id), if the game has it.
    std::optional<size_t> find(std::string_view context, std::string_view id) const;
    // Whether some text has this context.
    std::optional<size_t> find_context(std::string_view context) const;

    std::map<std::pair<std::string, std::string>, size_t> index;
};

inline constexpr const char* kScenarioPath = "system/text_data.wbc";
inline constexpr const char* kContentPath = "content.toml";

// Reads the scenario and the content file of `game_dir`. False with `error` when the
// scenario cannot be read or decoded, or the content file is no readable TOML.
bool collect_game_texts(const std::string& game_dir, GameTexts& out, std::string& error);

}  // namespace lv::authoring
