#pragma once
// Where the texts of a content file (content.toml) stand in its source: the title, the
// speaker lists and balloon labels, the map's face names and captions, the gallery
// groups. Each site has its value and the byte span of its string literal, so a
// translation replaces exactly the literal and leaves every other byte of the file as it
// was. Picture names, sound entries and the other keys are no text sites.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lv::authoring {

struct ContentTextSite {
    std::string path;   // "title", "speakers.names[2]", "map.face[3].name", ...
    std::string value;  // UTF-8, as the file means it
    int line = 0;       // 1-based
    size_t begin = 0;   // the literal's first byte (its opening quote)
    size_t end = 0;     // one past its closing quote
};

struct ContentTextSites {
    std::vector<ContentTextSite> sites;  // in the order of the paths above, then rows
    bool has_text_table = false;         // the file already has a [text] table
    // Balloon rows as written: label and character (UTF-8).
    std::vector<std::pair<std::string, std::string>> balloon;
};

// Finds the text sites of a content file's source. False with `error` ("line N: ...")
// when the file is no TOML or a text's literal cannot be found where the parser saw it.
bool find_content_text_sites(std::string_view source, ContentTextSites& out, std::string& error);

// A TOML basic string literal ("...") that reads back as `utf8`.
std::string toml_string_literal(std::string_view utf8);

}  // namespace lv::authoring
