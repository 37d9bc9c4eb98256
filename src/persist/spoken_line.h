#pragma once
// How the game's texts say who speaks. A message "name「text」" is a spoken line when it
// begins with one of the game's speaker names; a name written "・name・" belongs to
// someone the player does not know yet. The runtime and the translation tools share these
// rules, so a translation is split exactly as the game will split it.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/text_encoding.h"

namespace lv::persist {

// A text of the runtime that meets the game's own texts, in either encoding.
struct GameText {
    std::string_view sjis;
    std::string_view utf8;
    constexpr std::string_view in(TextEncoding encoding) const {
        return encoding == TextEncoding::utf8 ? utf8 : sjis;
    }
};

// "「" and "」": the brackets around a spoken line.
inline constexpr GameText kOpenQuote{"\x81\x75", "\xE3\x80\x8C"};
inline constexpr GameText kCloseQuote{"\x81\x76", "\xE3\x80\x8D"};
// "・": the mark of a speaker not known yet.
inline constexpr GameText kMiddleDot{"\x81\x45", "\xE3\x83\xBB"};

struct SpokenLine {
    std::string speaker;  // empty for narration
    std::string message;
};

// A message that begins with one of `speaker_names` and has a "「" after at least one
// character is spoken: the speaker is everything before the "「", the message what
// follows it without a final "」". Anything else is narration, the whole text.
SpokenLine split_spoken_line(std::string_view text, const std::vector<std::string>& speaker_names,
                             TextEncoding encoding);

// The name the balloon decision compares with the character on screen: the speaker
// without a leading "・" (and then a trailing one), replaced by the character of the
// (label, character) row whose label is either form.
std::string balloon_name(std::string_view speaker,
                         const std::vector<std::pair<std::string, std::string>>& aliases,
                         TextEncoding encoding);

}  // namespace lv::persist
