// The rules of the story instructions and modes that do not need a running engine: the
// speaker split and the log entry, font and transition operands, the typing pace, the
// transition steps, the shake offsets, keyboard navigation, and the Shift-JIS texts.
#include <gtest/gtest.h>

#include <array>

#include "game/auto_advance.h"
#include "game/place_cursor.h"
#include "game/presentation_ops.h"
#include "game/story_modes.h"
#include "game/story_texts.h"
#include "support/sjis.h"

namespace {

using lv::game::SpokenLine;

using lv::test::sjis;

lv::game::ContentTables speakers() {
    lv::game::ContentTables t;
    t.speaker_names = {sjis("ミナ"), sjis("・ソラ・"), sjis("僕")};
    return t;
}

struct SplitCase {
    const char* text;
    const char* speaker;
    const char* message;
    const char* log;
};

class SpeakerSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SpeakerSplit, SplitsNameAndTextAndWritesTheLog) {
    const auto& c = GetParam();
    const SpokenLine line = lv::game::split_speaker(speakers(), sjis(c.text));
    EXPECT_EQ(line.speaker, sjis(c.speaker));
    EXPECT_EQ(line.message, sjis(c.message));
    EXPECT_EQ(lv::game::log_entry(line, lv::persist::TextEncoding::shift_jis), sjis(c.log));
}

// A UTF-8 game splits the same way, its brackets and dots in UTF-8.
TEST_P(SpeakerSplit, SplitsUtf8TextsTheSameWay) {
    const auto& c = GetParam();
    lv::game::ContentTables t;
    t.text.encoding = lv::persist::TextEncoding::utf8;
    t.speaker_names = {"ミナ", "・ソラ・", "僕"};
    const SpokenLine line = lv::game::split_speaker(t, c.text);
    EXPECT_EQ(line.speaker, c.speaker);
    EXPECT_EQ(line.message, c.message);
    EXPECT_EQ(lv::game::log_entry(line, lv::persist::TextEncoding::utf8), c.log);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpeakerSplit,
    ::testing::Values(
        // A listed name and a bracket: name plate and the text inside the brackets.
        SplitCase{"ミナ「おはよう」", "ミナ", "おはよう", "ミナ\n「おはよう」"},
        // The bracket may come after more than the listed name.
        SplitCase{"ミナの母「まあ」", "ミナの母", "まあ", "ミナの母\n「まあ」"},
        // No closing bracket: the text runs to the end.
        SplitCase{"ミナ「まだ続く", "ミナ", "まだ続く", "ミナ\n「まだ続く」"},
        // A listed name without a bracket is narration.
        SplitCase{"ミナは笑った。", "", "ミナは笑った。", "ミナは笑った。"},
        // An unlisted name is narration even with a bracket.
        SplitCase{"カイ「やあ」", "", "カイ「やあ」", "カイ「やあ」"},
        // A name written with "・" shows as "・・・".
        SplitCase{"・ソラ・「誰？」", "・ソラ・", "誰？", "・・・\n「誰？」"},
        // An empty spoken text has no brackets in the log.
        SplitCase{"僕「」", "僕", "", "僕\n"}));

TEST(SpeakerSplit, BracketMustFollowAtLeastOneByte) {
    lv::game::ContentTables t;
    t.speaker_names = {sjis("「")};
    const SpokenLine line = lv::game::split_speaker(t, sjis("「はい」"));
    EXPECT_TRUE(line.speaker.empty());
    EXPECT_EQ(line.message, sjis("「はい」"));
}

TEST(SpeakerSplit, BracketBytesInsideAnotherCharacterDoNotCount) {
    // "ミ" is 0x83 0x7E; "\x81" + "u" (0x75) inside "ミ\x81u" would be a byte-wise "「".
    lv::game::ContentTables t;
    t.speaker_names = {sjis("ミ")};
    const std::string text = sjis("ミ") + "\x82\x81" + "u" + sjis("「あ」");
    const SpokenLine line = lv::game::split_speaker(t, text);
    EXPECT_EQ(line.speaker, sjis("ミ") + "\x82\x81" + "u");
    EXPECT_EQ(line.message, sjis("あ"));
}

TEST(SpeakerSplit, TranslatedSpokenLine) {
    lv::game::ContentTables t;
    t.text.encoding = lv::persist::TextEncoding::utf8;
    t.speaker_names = {"Mina"};
    const SpokenLine line = lv::game::split_speaker(t, "Mina「Good morning.」");
    EXPECT_EQ(line.speaker, "Mina");
    EXPECT_EQ(line.message, "Good morning.");
    // Shift-JIS bracket bytes mean nothing in a UTF-8 game.
    const SpokenLine raw = lv::game::split_speaker(t, "Mina" + sjis("「はい」"));
    EXPECT_TRUE(raw.speaker.empty());
}

TEST(AutoAdvance, ReadingTimeCountsCharactersOfTheGamesEncoding) {
    using lv::persist::TextEncoding;
    EXPECT_EQ(lv::game::message_characters(sjis("あい\nう"), TextEncoding::shift_jis), 3);
    EXPECT_EQ(lv::game::message_characters("Caf\xC3\xA9\nok", TextEncoding::utf8), 6);
    // A broken sequence counts byte by byte, never reading past the end.
    EXPECT_EQ(lv::game::message_characters("a\xE3\x80", TextEncoding::utf8), 3);
}

TEST(FontInstruction, ChoosesTheSlotsTheScriptMayUse) {
    const std::array<std::pair<int, int>, 5> slots = {{{0, 0}, {1, 2}, {2, 3}, {-1, 4}, {-2, 5}}};
    for (auto [value, slot] : slots) EXPECT_EQ(lv::game::font_slot_for(value), slot) << value;
    for (int value : {3, -3, 127, -128}) EXPECT_FALSE(lv::game::font_slot_for(value)) << value;
}

TEST(TransitionSpeedInstruction, StoresOneMoreUpToSix) {
    const std::array<std::pair<int, int>, 6> cases = {
        {{0, 1}, {1, 2}, {5, 6}, {6, 6}, {9, 6}, {255, 6}}};
    for (auto [value, stored] : cases)
        EXPECT_EQ(lv::game::next_transition_for(static_cast<uint8_t>(value)), stored) << value;
}

TEST(TransitionMode, StepHalvesWithEachSpeedIndex) {
    const std::array<int, 9> steps = {256, 128, 64, 32, 16, 8, 4, 4, 4};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(lv::game::transition_step(k), steps[k]) << k;
}

TEST(ShakeMode, OffsetsShrinkAndAlternate) {
    const std::array<int, 15> offsets = {32, -28, -28, 24, 24, -20, -20, 16,
                                         16, -12, -12, 8,  8,  -4,  -4};
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(lv::game::shake_offset(n), offsets[n - 1]) << n;
}

TEST(MessageMode, CharacterPaceBySpeed) {
    // Ticks since the last character at which the next one is added.
    const std::array<std::pair<int, int>, 7> needed = {
        {{1, 1}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {9, 5}}};
    for (auto [speed, counter] : needed) {
        EXPECT_TRUE(lv::game::adds_character(speed, counter)) << speed;
        if (counter > 1) {
            EXPECT_FALSE(lv::game::adds_character(speed, counter - 1)) << speed;
        }
    }
}

TEST(PlaceCursor, MovesBetweenItemsAndWraps) {
    using lv::game::Direction;
    const std::array<lv::platform::Rect, 3> items = {
        {{10, 10, 100, 20}, {10, 40, 100, 20}, {10, 70, 100, 20}}};
    struct Case {
        int x, y;
        Direction d;
        int item;  // expected target, -1 for none
    };
    const Case cases[] = {
        {0, 0, Direction::Down, 0},    {0, 0, Direction::Right, 0},
        {0, 0, Direction::Up, 2},      {0, 0, Direction::Left, 2},
        {50, 50, Direction::Down, 2},  {50, 50, Direction::Up, 0},
        {50, 80, Direction::Down, 0},  {50, 20, Direction::Up, 2},
        {10, 20, Direction::Down, 0},  // on the edge: not inside, so none is current
        {50, 50, Direction::None, -1},
    };
    for (const Case& c : cases) {
        const auto p = lv::game::next_item(items, c.x, c.y, c.d);
        if (c.item < 0) {
            EXPECT_FALSE(p);
            continue;
        }
        ASSERT_TRUE(p);
        EXPECT_EQ(p->x, items[c.item].x + 1);
        EXPECT_EQ(p->y, items[c.item].y + 1);
    }
    EXPECT_FALSE(lv::game::next_item({}, 0, 0, Direction::Down));
}

TEST(StoryTexts, AreTheShiftJisFormsOfTheirTexts) {
    namespace t = lv::game::texts;
    const std::pair<std::string_view, const char*> texts[] = {{t::kPanel, "パネル"},
                                                              {t::kNoName, "NO NAME"}};
    for (auto [bytes, utf8] : texts) EXPECT_EQ(std::string(bytes), sjis(utf8)) << utf8;
    const std::pair<t::GameText, const char*> game_texts[] = {{t::kOpenQuote, "「"},
                                                              {t::kCloseQuote, "」"},
                                                              {t::kMiddleDot, "・"},
                                                              {t::kHiddenName, "・・・"},
                                                              {t::kChoiceCaption, "選択肢"}};
    for (auto [text, utf8] : game_texts) {
        EXPECT_EQ(std::string(text.in(lv::persist::TextEncoding::shift_jis)), sjis(utf8)) << utf8;
        EXPECT_EQ(std::string(text.in(lv::persist::TextEncoding::utf8)), utf8);
    }
}

}  // namespace
