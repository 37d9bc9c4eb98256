// The game's content tables: what a content file holds, as Shift-JIS, and how a
// malformed one is refused with its line.
#include "game/content_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/sjis.h"

namespace {

using lv::game::ContentTables;
using lv::game::parse_content_tables;

using lv::test::sjis;

// Parses a content file that fills every table, then checks that text written in UTF-8 here is
// stored as Shift-JIS. `sjis()` gives the expected bytes for each value.
TEST(ContentTables, ReadsEveryTableAsShiftJis) {
    const char* text = R"(
title = "港"
[speakers]
names = ["ミナ", "・ミナ・", "僕"]
unvoiced = ["僕"]
no_replay = ["僕"]
[[speakers.balloon]]
label = "？？？"
character = "ソラ"
[map]
captions = ["a", "b", "c", "d", "e", "f", "g", "h"]
[[map.face]]
name = "ミナ"
picture = "顔"
part = "ミナ"
[gallery]
groups = ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]
[[gallery.picture]]
seen = { name = "イベント" }
thumbnail = { name = "サムネイル", part = "港" }
locked = { name = "サムネイル", part = "未見" }
full = { name = "イベント", part = "港" }
groups = [0, 10]
[jingle]
se = "ジングル"
[[voice.extra]]
archive = "voice/up_b.vbd"
entry = "UP0001"
number = -2
[dialog]
voice_sample = "サンプル音声"
se_sample = "決定"
)";
    // Thirteen more faces make the fourteen the map needs.
    std::string full = text;
    for (int i = 0; i < 13; ++i)
        full += "[[map.face]]\nname = \"x\"\npicture = \"顔\"\npart = \"x\"\n";
    // The base text holds one `[[map.face]]` row, and the loop adds thirteen more. A parse with
    // any other count is refused, as the TooFewFaces case below shows.
    ContentTables t;
    std::string error;
    ASSERT_TRUE(parse_content_tables(full, t, error)) << error;
    EXPECT_EQ(t.title, "港");
    ASSERT_EQ(t.speaker_names.size(), 3u);
    EXPECT_EQ(t.speaker_names[1], "\x81\x45\x83\x7e\x83\x69\x81\x45");  // ・ミナ・
    EXPECT_EQ(t.unvoiced_speakers, std::vector<std::string>{sjis("僕")});
    EXPECT_EQ(t.no_replay_speakers, std::vector<std::string>{sjis("僕")});
    ASSERT_EQ(t.balloon_speakers.size(), 1u);
    EXPECT_EQ(t.balloon_speakers[0].first, sjis("？？？"));
    EXPECT_EQ(t.balloon_speakers[0].second, sjis("ソラ"));
    EXPECT_EQ(t.map_captions.size(), 8u);
    ASSERT_EQ(t.map_faces.size(), 14u);
    // Only face 0 is checked for conversion, because the appended faces use plain ASCII names.
    EXPECT_EQ(t.map_faces[0].picture.name, sjis("顔"));
    ASSERT_EQ(t.gallery_pictures.size(), 1u);
    // `seen` gives only a name, so `any_part` is set. `full` names a part, so it is not.
    EXPECT_TRUE(t.gallery_pictures[0].seen.any_part);
    EXPECT_FALSE(t.gallery_pictures[0].full.any_part);
    // Group 10 is accepted here, while group 11 is refused in GroupOutOfRange. With eleven group
    // captions, the valid range is 0 through 10.
    EXPECT_EQ(t.gallery_pictures[0].groups, (std::vector<int>{0, 10}));
    EXPECT_EQ(t.jingle_se, sjis("ジングル"));
    ASSERT_EQ(t.extra_voices.size(), 1u);
    // The archive path is compared as written, with no `sjis()` around it. `number` may be
    // negative: -2 is kept as is.
    EXPECT_EQ(t.extra_voices[0].archive, "voice/up_b.vbd");
    EXPECT_EQ(t.extra_voices[0].number, -2);
    EXPECT_EQ(t.dialog_se_sample, sjis("決定"));

    // The lookups the story uses.
    EXPECT_EQ(t.speaker_prefix_of(sjis("ミナ「うん」")), &t.speaker_names[0]);
    // `speaker_prefix_of` returns a pointer into `speaker_names`, so the test compares addresses.
    // "・ミナ・「うん」" matches entry 1, not entry 0, because entry 0 is not at the start of that text.
    EXPECT_EQ(t.speaker_prefix_of(sjis("・ミナ・「うん」")), &t.speaker_names[1]);
    // ソラ appears only as a balloon character, not in `names`, so no prefix matches and the result
    // is null.
    EXPECT_EQ(t.speaker_prefix_of(sjis("ソラ「うん」")), nullptr);
    // "僕たち" counts as unvoiced although only "僕" is listed, so the check looks at how the text
    // begins rather than at the whole string.
    EXPECT_TRUE(t.is_unvoiced(sjis("僕たち")));
    EXPECT_FALSE(t.is_unvoiced(sjis("ミナ")));
}

// A fresh temporary folder holds no `content.toml`. Loading that path still succeeds, clears the
// tables filled beforehand and leaves `error` empty.
TEST(ContentTables, MissingFileMeansEmptyTables) {
    ContentTables t;
    t.speaker_names = {"old"};
    std::string error;
    EXPECT_TRUE(lv::game::load_content_tables(
        lv::test::make_temp_dir("lv-content") + "/content.toml", t, error));
    EXPECT_TRUE(t.speaker_names.empty());
    EXPECT_TRUE(error.empty());
}

// The sample game's content file must load and match the fixed sizes `kMapFaces` and
// `kGalleryGroups` that the parser requires.
TEST(ContentTables, SampleGameContentFileIsAccepted) {
    ContentTables t;
    std::string error;
    ASSERT_TRUE(lv::game::load_content_tables(LV_TEST_DATA "/../../sample/content.toml", t, error))
        << error;
    EXPECT_FALSE(t.speaker_names.empty());
    EXPECT_EQ(t.map_faces.size(), ContentTables::kMapFaces);
    EXPECT_EQ(t.gallery_groups.size(), ContentTables::kGalleryGroups);
}

// When there is no `[text]` table, these three defaults apply: Shift-JIS encoding, language "ja"
// and wrapping by characters.
TEST(ContentTables, WithoutTextTableTheGameIsShiftJisJapanese) {
    ContentTables t;
    std::string error;
    ASSERT_TRUE(parse_content_tables("[speakers]\nnames = [\"ミナ\"]\n", t, error)) << error;
    EXPECT_EQ(t.text.encoding, lv::persist::TextEncoding::shift_jis);
    EXPECT_EQ(t.text.language, "ja");
    EXPECT_EQ(t.text.wrap, lv::game::WrapMode::characters);
}

// With `encoding = "utf-8"`, texts that are shown to the player stay UTF-8: speaker names, the
// unvoiced list, balloon labels, map captions and gallery group names. Values used as lookup keys
// are still converted to Shift-JIS: the balloon character, the jingle sound and the picture names
// and parts.
TEST(ContentTables, Utf8GameKeepsTextsAsUtf8AndKeysAsShiftJis) {
    const char* text = R"(
[text]
encoding = "utf-8"
language = "en"
wrap = "words"
[speakers]
names = ["Mina", "ミナ"]
unvoiced = ["Me"]
no_replay = ["Me"]
[[speakers.balloon]]
label = "Stranger"
character = "ソラ"
[map]
captions = ["Pier", "b", "c", "d", "e", "f", "g", "h"]
[jingle]
se = "ロゴ"
[gallery]
groups = ["Sea", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"]
[[gallery.picture]]
seen = {name = "海"}
thumbnail = {name = "サム", part = "海"}
locked = {name = "サム", part = "無"}
full = {name = "海", part = "1"}
groups = [0]
)";
    ContentTables t;
    std::string error;
    ASSERT_TRUE(parse_content_tables(text, t, error)) << error;
    EXPECT_EQ(t.text.encoding, lv::persist::TextEncoding::utf8);
    EXPECT_EQ(t.text.language, "en");
    EXPECT_EQ(t.text.wrap, lv::game::WrapMode::words);
    EXPECT_EQ(t.speaker_names, (std::vector<std::string>{"Mina", "ミナ"}));
    EXPECT_EQ(t.unvoiced_speakers, std::vector<std::string>{"Me"});
    ASSERT_EQ(t.balloon_speakers.size(), 1u);
    EXPECT_EQ(t.balloon_speakers[0].first, "Stranger");
    EXPECT_EQ(t.balloon_speakers[0].second, sjis("ソラ"));
    EXPECT_EQ(t.map_captions[0], "Pier");
    EXPECT_EQ(t.gallery_groups[0], "Sea");
    EXPECT_EQ(t.jingle_se, sjis("ロゴ"));
    EXPECT_EQ(t.gallery_pictures[0].seen.name, sjis("海"));
    EXPECT_EQ(t.gallery_pictures[0].thumbnail.part, sjis("海"));
}

// One refused content file. `name` also becomes the test's suffix through the lambda passed to
// `INSTANTIATE_TEST_SUITE_P`.
struct Malformed {
    const char* name;
    const char* text;
    const char* expected;  // part of the message, with its line
};

class MalformedContent : public ::testing::TestWithParam<Malformed> {};

// Besides failing, the parse must name the offending line in `error`. It must also leave
// `speaker_names` empty, even in NameNotText, where the first element "a" was valid before the bad
// one.
TEST_P(MalformedContent, IsRefusedNamingTheLine) {
    ContentTables t;
    std::string error;
    EXPECT_FALSE(parse_content_tables(GetParam().text, t, error));
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    EXPECT_TRUE(t.speaker_names.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedContent,
    ::testing::Values(
        Malformed{"Syntax", "[speakers]\n\nnames = = 1\n", "line 3"},
        Malformed{"NamesNotAList", "[speakers]\n\nnames = \"ミナ\"\n", "line 3: speakers.names"},
        Malformed{"NameNotText", "[speakers]\nnames = [\"a\",\n 5]\n", "line 3: speakers.names[1]"},
        Malformed{"NoShiftJisForm", "[speakers]\nnames = [\"\xF0\x9F\x98\x80\"]\n",
                  "line 2: speakers.names[0]"},
        Malformed{"SpeakersNotATable", "speakers = 3\n", "line 1: speakers must be a table"},
        Malformed{"BalloonWithoutCharacter", "[[speakers.balloon]]\nlabel = \"a\"\n",
                  "line 1: speakers.balloon[0] needs character"},
        Malformed{"TooFewCaptions", "[map]\ncaptions = [\"a\"]\n", "line 2: map.captions"},
        Malformed{"TooFewFaces",
                  "[map]\n[[map.face]]\nname = \"a\"\npicture = \"b\"\npart = \"c\"\n",
                  "map.face must have exactly 14 rows"},
        Malformed{"GroupOutOfRange",
                  "[[gallery.picture]]\nthumbnail = {name = \"a\", part = \"b\"}\n"
                  "locked = {name = \"a\", part = \"b\"}\nfull = {name = \"a\", part = \"b\"}\n"
                  "seen = {name = \"a\"}\ngroups = [1,\n 11]\n",
                  "line 7: gallery.picture[0].groups[1]"},
        Malformed{"ThumbnailWithoutPart",
                  "[[gallery.picture]]\nseen = {name = \"a\"}\nthumbnail = {name = \"a\"}\n",
                  "line 3: gallery.picture[0].thumbnail needs part"},
        Malformed{"UnknownEncoding", "[text]\nencoding = \"latin-1\"\n",
                  "line 2: text.encoding must be one of \"shift-jis\", \"utf-8\""},
        Malformed{"UnknownWrap", "[text]\n\nwrap = 3\n", "line 3: text.wrap must be one of"},
        Malformed{"BadLanguage", "[text]\nlanguage = \"en us\"\n", "line 2: text.language"},
        Malformed{"TextNotATable", "text = \"utf-8\"\n", "line 1: text must be a table"},
        Malformed{"KeyStillShiftJisInUtf8Game",
                  "[text]\nencoding = \"utf-8\"\n[jingle]\nse = \"\xF0\x9F\x98\x80\"\n",
                  "line 4: jingle.se"},
        Malformed{"ExtraVoiceNumberNotNumber",
                  "[[voice.extra]]\narchive = \"v\"\nentry = \"e\"\nnumber = \"1\"\n",
                  "line 4: voice.extra[0].number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
