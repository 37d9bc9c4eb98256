#pragma once
// The translations a folder of PO files gives for a game's texts: every entry must name a
// text of the game (msgctxt and msgid as extracted) once; untranslated and fuzzy entries
// give none, and neither does a translation equal to the original.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "authoring/game_texts.h"

namespace lv::authoring {

struct Translation {
    std::string text;  // UTF-8
    std::string file;  // the PO file's name, for messages
    int line = 0;      // its entry's line
    std::string where() const { return file + ":" + std::to_string(line); }
};

struct PoTranslations {
    std::map<size_t, Translation> by_text;  // GameTexts::texts index -> translation
    std::string language;                   // the headers' Language; empty when none says
    std::vector<std::string> errors;        // "FILE:LINE: what is wrong"

    const Translation* find(std::optional<size_t> text) const {
        if (!text) return nullptr;
        const auto it = by_text.find(*text);
        return it == by_text.end() ? nullptr : &it->second;
    }
};

// Reads every *.po file of `po_dir` (not its subfolders) against `texts`.
PoTranslations read_po_translations(const std::string& po_dir, const GameTexts& texts);

}  // namespace lv::authoring
