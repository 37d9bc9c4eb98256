#pragma once
// Texts the story instructions and modes compare with scenario text or archive names, or
// draw on the screen. Archive names are Shift-JIS bytes, as the game data holds them; the
// UTF-8 form is in each comment. Texts that meet the game's own texts come in both of the
// encodings a game may use.
#include <string_view>

#include "persist/spoken_line.h"

namespace lv::game::texts {

// "「", "」" and "・" (a speaker name that starts with it is shown as "・・・").
using persist::GameText;
using persist::kCloseQuote;
using persist::kMiddleDot;
using persist::kOpenQuote;
// "・・・"
inline constexpr GameText kHiddenName{"\x81\x45\x81\x45\x81\x45",
                                      "\xE3\x83\xBB\xE3\x83\xBB\xE3\x83\xBB"};
// "選択肢": the name box caption while choices are offered.
inline constexpr GameText kChoiceCaption{"\x91\x49\x91\xf0\x8e\x88",
                                         "\xE9\x81\xB8\xE6\x8A\x9E\xE8\x82\xA2"};
// "パネル": the eye-catch panel picture.
inline constexpr std::string_view kPanel = "\x83\x70\x83\x6c\x83\x8b";
// "NO NAME": the part of a picture loaded by one name.
inline constexpr std::string_view kNoName = "NO NAME";

}  // namespace lv::game::texts
