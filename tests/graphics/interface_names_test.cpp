// The names compared with the game's files are the exact Shift-JIS bytes of their texts.
#include "graphics/interface_names.h"

#include <gtest/gtest.h>

#include <string>

#include "support/sjis.h"

namespace lv::graphics {
namespace {

using lv::test::sjis;

// Each constant must equal the sjis conversion of its UTF-8 text, byte for byte.
TEST(InterfaceNames, AreTheShiftJisBytesOfTheirTexts) {
    struct Case {
        std::string_view constant;
        const char* utf8;
    };
    const Case cases[] = {
        {names::kNoName, "NO NAME"},
        {names::kText, "TEXT"},
        {names::kWindowPlain, "吹き出しなし"},
        {names::kWindowBalloon, "吹き出しあり"},
        {names::kNamePlate, "名前"},
        {names::kNameText, "名前文字"},
        {names::kMessageText, "メッセージ文字"},
        {names::kChoice[0], "選択肢１"},
        {names::kChoice[1], "選択肢２"},
        {names::kChoice[2], "選択肢３"},
        {names::kClick, "CLICK"},
        {names::kClickFrames[0], "0"},
        {names::kClickFrames[7], "7"},
        {names::kClickFrames[8], "6 のコピー"},
        {names::kClickFrames[9], "5 のコピー"},
        {names::kClickFrames[10], "4 のコピー"},
        {names::kClickFrames[11], "3 のコピー"},
        {names::kClickFrames[12], "2 のコピー"},
        {names::kCalendar, "CALENDAR"},
        {names::kCalendarIcon, "アイコン"},
        {names::kNameMark, "・"},
    };
    // On a mismatch, the UTF-8 text is printed so that the failing name can be read.
    for (const auto& c : cases) EXPECT_EQ(std::string(c.constant), sjis(c.utf8)) << c.utf8;
    // The first eight click frames are the plain digits 0 to 7, checked for all eight, while
    // frames 8 to 12 count back down from 6 to 2 with a common suffix.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(names::kClickFrames[i], std::to_string(i));
}

}  // namespace
}  // namespace lv::graphics
