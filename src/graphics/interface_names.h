#pragma once
// Picture and part names of the system archive, and other texts compared with file
// bytes. They are Shift-JIS bytes, as stored in the game's files; the UTF-8 form is in
// each comment.
#include <string_view>

namespace lv::graphics::names {

// "NO NAME": the part name of a picture without named parts (a prefix match).
inline constexpr std::string_view kNoName = "NO NAME";

// "TEXT": the message window and the text rectangles.
inline constexpr std::string_view kText = "TEXT";
// "吹き出しなし": window without balloon tail.
inline constexpr std::string_view kWindowPlain = "\x90\x81\x82\xab\x8f\x6f\x82\xb5\x82\xc8\x82\xb5";
// "吹き出しあり": window with balloon tail.
inline constexpr std::string_view kWindowBalloon =
    "\x90\x81\x82\xab\x8f\x6f\x82\xb5\x82\xa0\x82\xe8";
// "名前": name plate.
inline constexpr std::string_view kNamePlate = "\x96\xbc\x91\x4f";
// "名前文字": where the speaker's name is written.
inline constexpr std::string_view kNameText = "\x96\xbc\x91\x4f\x95\xb6\x8e\x9a";
// "メッセージ文字": where the message is written.
inline constexpr std::string_view kMessageText =
    "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57\x95\xb6\x8e\x9a";
// "選択肢１", "選択肢２", "選択肢３": the three choice boxes.
inline constexpr std::string_view kChoice[3] = {
    "\x91\x49\x91\xf0\x8e\x88\x82\x50",
    "\x91\x49\x91\xf0\x8e\x88\x82\x51",
    "\x91\x49\x91\xf0\x8e\x88\x82\x52",
};

// "CLICK": the click-wait icon, parts "0".."7", then "6 のコピー" down to "2 のコピー".
inline constexpr std::string_view kClick = "CLICK";
inline constexpr std::string_view kClickFrames[13] = {
    "0",
    "1",
    "2",
    "3",
    "4",
    "5",
    "6",
    "7",
    "6 \x82\xcc\x83\x52\x83\x73\x81\x5b",
    "5 \x82\xcc\x83\x52\x83\x73\x81\x5b",
    "4 \x82\xcc\x83\x52\x83\x73\x81\x5b",
    "3 \x82\xcc\x83\x52\x83\x73\x81\x5b",
    "2 \x82\xcc\x83\x52\x83\x73\x81\x5b",
};

// "CALENDAR" with part "アイコン": the date overlay's icon.
inline constexpr std::string_view kCalendar = "CALENDAR";
inline constexpr std::string_view kCalendarIcon = "\x83\x41\x83\x43\x83\x52\x83\x93";

// "・": the mark around a speaker label that names the character on screen.
inline constexpr std::string_view kNameMark = "\x81\x45";

// "Image/sys_c.pcd": the system archive, relative to the game folder.
inline constexpr std::string_view kSystemArchivePath = "Image/sys_c.pcd";

}  // namespace lv::graphics::names
