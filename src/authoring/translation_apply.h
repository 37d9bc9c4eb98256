#pragma once
// lvtool texts apply: a translated copy of a game folder. The scenario is rebuilt with the
// translated texts (label offsets follow), the content file's text literals are replaced
// in place, and every other file is copied as it is — never the player's saves, sys_.dat,
// comfort options or screenshots. A scenario whose texts did not change is copied byte
// for byte.
//
// Texts are stored in Shift-JIS unless the game is made UTF-8; then every text of the
// scenario and the content file is UTF-8 and the content file says so in its [text] table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "authoring/game_texts.h"
#include "authoring/po_translations.h"
#include "persist/text_encoding.h"

namespace lv::authoring {

using persist::TextEncoding;

struct ApplyOptions {
    std::optional<TextEncoding> encoding;  // unset: UTF-8 for a language other than "ja"
};

// The [text] table a translation carries.
struct TextMark {
    TextEncoding encoding = TextEncoding::shift_jis;
    std::string language;  // BCP 47 ("en", "pt-BR"); empty: not written
    bool wrap_words = false;
};

// Whether the game needs a [text] table, and what it holds: needed for UTF-8 or a
// language other than Japanese. `po_language` is the PO headers' Language ("pt_BR").
std::optional<TextMark> text_mark_for(const std::string& po_language, const ApplyOptions& options);

struct TranslatedGame {
    std::vector<uint8_t> scenario_file;  // the file to write (the original when unchanged)
    std::optional<std::string> content;  // content.toml to write; nothing: copy the original
    std::vector<std::string> errors;     // texts that cannot be stored: nothing is written
    std::vector<std::string> warnings;
};

TranslatedGame translate_game(const GameTexts& texts, const PoTranslations& translations,
                              const ApplyOptions& options);

struct ApplyResult {
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    bool ok() const { return errors.empty(); }
};

// Writes the translated copy of `game_dir` with the PO files of `po_dir` into the new
// folder `out_dir`; on any fault nothing is left at `out_dir`.
ApplyResult apply_translation(const std::string& game_dir, const std::string& po_dir,
                              const std::string& out_dir, const ApplyOptions& options);

// Whether a file or folder at the top of a game folder belongs to the player.
bool is_player_file(const std::string& name);

}  // namespace lv::authoring
