#pragma once
// Texts the story instructions and modes compare with scenario text or archive names, or
// draw on the screen. They are Shift-JIS bytes, as the game data holds them; the UTF-8
// form is in each comment.
#include <string_view>

namespace lv::game::texts {

// "「" and "」": the brackets around a spoken line.
inline constexpr std::string_view kOpenQuote = "\x81\x75";
inline constexpr std::string_view kCloseQuote = "\x81\x76";
// "・": a speaker name that starts with it is shown as "・・・".
inline constexpr std::string_view kMiddleDot = "\x81\x45";
// "・・・"
inline constexpr std::string_view kHiddenName = "\x81\x45\x81\x45\x81\x45";
// "選択肢": the name box caption while choices are offered.
inline constexpr std::string_view kChoiceCaption = "\x91\x49\x91\xf0\x8e\x88";
// "パネル": the eye-catch panel picture.
inline constexpr std::string_view kPanel = "\x83\x70\x83\x6c\x83\x8b";
// "NO NAME": the part of a picture loaded by one name.
inline constexpr std::string_view kNoName = "NO NAME";

}  // namespace lv::game::texts
