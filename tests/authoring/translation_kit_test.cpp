// lvtool texts on the sample game: its texts go out to PO files and come back byte for
// byte; bad PO files are refused with their file and line and leave no folder; the English
// translation of the first scene makes a UTF-8 game whose labels still lead to the same
// instructions.
#ifdef LV_GAME_DIR
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "authoring/scenario_strings.h"
#include "authoring/text_extraction.h"
#include "authoring/translation_apply.h"
#include "game/content_tables.h"
#include "persist/compression.h"
#include "persist/file_contents.h"
#include "persist/shift_jis.h"
#include "script/instruction_set.h"
#include "script/script_reader.h"
#include "support/game_folder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using lv::authoring::apply_translation;
using lv::authoring::ApplyOptions;
using lv::authoring::extract_texts;
using lv::authoring::TextEncoding;

// Every test here depends on this macro, and the file compiles only when it is defined.
const std::string kGame = LV_GAME_DIR;
const std::string kEnglish = std::string(LV_TEST_DATA) + "/translation/en";

// Ends every message with a newline, so a single find can search all the errors or warnings.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The files of a folder by relative path, without the player's files at its top.
std::map<std::string, std::string> game_files(const std::string& dir) {
    // Only the first path component goes to is_player_file, so a player's folder such as
    // screenshots is skipped with all its contents. For a top-level file, find returns npos and
    // the whole name is tested.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), dir).string();
        if (lv::authoring::is_player_file(rel.substr(0, rel.find('/')))) continue;
        files[rel] = lv::test::read_file(e.path().string());
    }
    return files;
}

// Reads the scenario file, uncompresses it and splits it into strings and labels. It uses EXPECT
// because a function that returns a value cannot use ASSERT.
lv::authoring::ScenarioStrings decoded_scenario(const std::string& game) {
    const auto file = lv::persist::read_file_contents(game + "/system/text_data.wbc");
    EXPECT_TRUE(file);
    std::vector<uint8_t> data;
    lv::compression::uncompress(*file, data);
    lv::authoring::ScenarioStrings s;
    std::string error;
    EXPECT_TRUE(lv::authoring::read_scenario_strings(data, s, error)) << error;
    return s;
}

// Extraction runs once per suite into extracted_. Every test here and in TextsRefuse only reads or
// copies it, while work_ is a fresh temporary folder for each test's outputs and edited PO files.
class TextsOnSample : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        extracted_ = std::make_unique<lv::test::TempDir>();
        const auto r = extract_texts(kGame, extracted_->file("po"));
        ASSERT_TRUE(r.ok()) << r.error;
    }
    static void TearDownTestSuite() { extracted_.reset(); }

    static std::string po(const std::string& name) {
        return lv::test::read_file(extracted_->file("po/" + name));
    }

    static std::unique_ptr<lv::test::TempDir> extracted_;
    lv::test::TempDir work_;
};
std::unique_ptr<lv::test::TempDir> TextsOnSample::extracted_;

// Works on a copy so the sample folder is never written. Player files already present are removed
// first, then known ones are added. The comparison then covers game files only, and the last loop
// shows that none of the added files reach the output.
TEST_F(TextsOnSample, UnchangedPoFilesGiveTheSameGameByteForByte) {
    // A player's files in the game folder stay behind.
    lv::test::TempDir game;
    fs::copy(kGame, game.path(), fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(game.path()))
        if (lv::authoring::is_player_file(e.path().filename().string())) fs::remove_all(e.path());
    game.write("SAVE3dat", std::string("save"));
    game.write("sys_.dat", std::string("system"));
    fs::create_directory(game.file("screenshots"));
    game.write("screenshots/shot.png", std::string("png"));

    const auto r = apply_translation(game.path(), extracted_->file("po"), work_.file("out"), {});
    ASSERT_TRUE(r.ok()) << joined(r.errors);
    const auto original = game_files(game.path());
    const auto copy = game_files(work_.file("out"));
    // Equal counts, plus every original path being present, means both sides hold exactly the same
    // files.
    ASSERT_EQ(copy.size(), original.size());
    for (const auto& [path, bytes] : original) {
        ASSERT_TRUE(copy.count(path)) << path;
        EXPECT_TRUE(copy.at(path) == bytes) << path << " differs";
    }
    for (const char* mine : {"SAVE3dat", "sys_.dat", "screenshots"})
        EXPECT_FALSE(fs::exists(work_.file(std::string("out/") + mine))) << mine;
}

// msgfmt --check validates the syntax and header of each extracted file, and a zero result from
// std::system means it succeeded. The test is skipped where the tool is missing.
TEST_F(TextsOnSample, ExtractedFilesAreStandardPo) {
    if (std::system("msgfmt --version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "msgfmt is not installed (Debian package gettext)";
    for (const char* name : {"story.po", "speakers.po", "choices.po", "map.po", "content.po"}) {
        const std::string command = "msgfmt --check -o /dev/null " +
                                    extracted_->file(std::string("po/") + name) + " 2>/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0) << name;
    }
}

// Story lines are keyed by msgctxt "label N +0xOFFSET", the place of their instruction. A
// speaker's name is cut off the line and given as a note, so no message starts with "ミナ「".
TEST_F(TextsOnSample, LinesAreNamedByPlaceAndNamesAreOneEntryEach) {
    const std::string story = po("story.po");
    // The first message, with the next line as a note.
    EXPECT_NE(story.find("#. After: 春休みの最初の朝、僕は祖母の暮らす港町へ向かう船の上にいた。\n"
                         "msgctxt \"label 0 +0x3d\"\nmsgid \"――三月。\"\nmsgstr \"\"\n"),
              std::string::npos);
    // A spoken line holds the message only; its speaker is a note.
    EXPECT_NE(story.find("#. Speaker: ミナ\n"), std::string::npos);
    EXPECT_NE(story.find("msgid \"やっぱり！　久しぶりだね！\""), std::string::npos);
    EXPECT_EQ(story.find("msgid \"ミナ「"), std::string::npos);

    const std::string speakers = po("speakers.po");
    size_t count = 0;
    // Moving past each hit counts every occurrence. The name must appear once in speakers.po
    // however often it speaks.
    for (size_t at = 0;
         (at = speakers.find("msgctxt \"speaker\"\nmsgid \"ミナ\"", at)) != std::string::npos; ++at)
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_NE(speakers.find("#: content.toml:"), std::string::npos);

    const std::string map = po("map.po");
    EXPECT_NE(map.find("msgctxt \"map name\"\nmsgid \"ソラ\""), std::string::npos);
    EXPECT_NE(map.find("msgctxt \"map.captions[0]\"\nmsgid \"港　―　船着き場\""),
              std::string::npos);
    EXPECT_NE(po("content.po").find("msgctxt \"title\"\nmsgid \"港のランテルヌ\""),
              std::string::npos);
    EXPECT_NE(po("choices.po").find("msgid \"岬の灯台を見に行く\""), std::string::npos);
}

// One refused PO case; name also becomes the name of the generated test.
struct BadTranslation {
    const char* name;
    const char* file;  // the PO file written into the folder
    // The entry appended to the extracted file (a new file when there is none).
    const char* entry;
    const char* says;
    int line_delta = 0;  // the faulty line's distance from the entry's first line
    bool alone = false;  // the folder holds this file only, not the extracted ones
};

// Derives from TextsOnSample, so the suite's extracted PO files and the per-test work_ folder are
// available.
class TextsRefuse : public TextsOnSample, public testing::WithParamInterface<BadTranslation> {};

TEST_P(TextsRefuse, NamingFileAndLineAndWritingNothing) {
    const BadTranslation& bad = GetParam();
    // Unless alone is set, the extracted files are copied and the bad entry is appended to one of
    // them, so it sits among valid entries.
    if (bad.alone)
        fs::create_directory(work_.file("po"));
    else
        fs::copy(extracted_->file("po"), work_.file("po"));
    const std::string path = work_.file(std::string("po/") + bad.file);
    const std::string before = fs::exists(path) ? lv::test::read_file(path) : std::string();
    lv::test::write_file(path, before + bad.entry);
    // The line where the appended entry starts, after its blank line.
    int line = 2 + bad.line_delta;
    // Each newline in before adds a line. With 10 newlines, the entry's leading blank line is 11
    // and its first line is 12. This relies on before being empty or ending with a newline.
    for (const char c : before) line += c == '\n';

    const auto r = apply_translation(kGame, work_.file("po"), work_.file("out"), {});
    ASSERT_FALSE(r.ok());
    const std::string all = joined(r.errors);
    EXPECT_NE(all.find(bad.says), std::string::npos) << all;
    EXPECT_NE(all.find(std::string(bad.file) + ":" + std::to_string(line)), std::string::npos)
        << all;
    // A refused translation leaves no output folder, and nothing with ".out" in its name in the
    // work folder.
    EXPECT_FALSE(fs::exists(work_.file("out")));
    for (const auto& e : fs::directory_iterator(work_.path()))
        EXPECT_EQ(e.path().filename().string().find(".out"), std::string::npos) << e.path();
}

// Longer than the 65535 bytes a string operand can hold.
const std::string kLong(70000, 'a');
// Kept as a global string because BadTranslation stores only a const char*. It is defined above
// the instantiation in the same file, so it is initialised before the parameters read it.
const std::string kTooLong =
    "\nmsgctxt \"label 0 +0x3d\"\nmsgid \"――三月。\"\nmsgstr \"" + kLong + "\"\n";

// line_delta points at the faulty line within the entry: 0 for the msgctxt whose quote is never
// closed, 2 for msgid_plural, and 4 for the second entry's msgctxt in the voiced-speaker case. The
// alone files carry no Language header, so the game stays Shift-JIS and "déjà" or "Miná" cannot be
// stored.
INSTANTIATE_TEST_SUITE_P(
    Sample, TextsRefuse,
    testing::Values(
        BadTranslation{"SyntaxError", "story.po", "\nmsgctxt \"label 0 +0x3d\nmsgid \"――三月。\"\n",
                       "closing quote"},
        BadTranslation{"NoSuchPlace", "story.po",
                       "\nmsgctxt \"label 9999 +0x0\"\nmsgid \"どこにも\"\nmsgstr \"Nowhere\"\n",
                       "matches no text of the game"},
        BadTranslation{"TextChanged", "extra.po",
                       "\nmsgctxt \"label 0 +0x3d\"\nmsgid \"――四月。\"\nmsgstr \"April.\"\n",
                       "bring the PO file up to date with msgmerge"},
        BadTranslation{"TwiceInTwoFiles", "extra.po",
                       "\nmsgctxt \"label 0 +0x3d\"\nmsgid \"――三月。\"\nmsgstr \"March.\"\n",
                       "a second entry"},
        BadTranslation{"NoContext", "story.po", "\nmsgid \"――三月。\"\nmsgstr \"March.\"\n",
                       "has no msgctxt"},
        BadTranslation{"NotShiftJis", "extra.po",
                       "\nmsgctxt \"label 0 +0x3d\"\nmsgid \"――三月。\"\nmsgstr \"Mars, déjà.\"\n",
                       "Shift-JIS cannot store this translation", 0, true},
        BadTranslation{"SpeakerNotShiftJis", "extra.po",
                       "\nmsgctxt \"speaker\"\nmsgid \"ミナ\"\nmsgstr \"Miná\"\n",
                       "Shift-JIS cannot store this translation", 0, true},
        BadTranslation{"NameMakesAVoicedSpeakerUnvoiced", "extra.po",
                       "\nmsgctxt \"speaker\"\nmsgid \"僕\"\nmsgstr \"Mi\"\n\n"
                       "msgctxt \"speaker\"\nmsgid \"ミナ\"\nmsgstr \"Mina\"\n",
                       "have a voice", 4, true},
        BadTranslation{"TooLong", "extra.po", kTooLong.c_str(), "at most 65535", 0, true},
        BadTranslation{"Plural", "extra.po",
                       "\nmsgctxt \"label 0 +0x3d\"\nmsgid \"――三月。\"\nmsgid_plural \"x\"\n"
                       "msgstr[0] \"March.\"\n",
                       "plural forms", 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextsOnSample, AnOutputFolderThatHoldsFilesIsRefusedAndKept) {
    work_.write("keep.txt", std::string("mine"));
    const auto r = apply_translation(kGame, extracted_->file("po"), work_.path(), {});
    ASSERT_FALSE(r.ok());
    EXPECT_NE(joined(r.errors).find("not empty"), std::string::npos);
    EXPECT_EQ(work_.entries(), std::vector<std::string>{"keep.txt"});
}

TEST_F(TextsOnSample, TheEnglishFirstSceneMakesAUtf8GameWhoseLabelsStillResolve) {
    // The fixture sets "Language: en": UTF-8 without asking.
    const auto r = apply_translation(kGame, kEnglish, work_.file("en"), {});
    ASSERT_TRUE(r.ok()) << joined(r.errors);
    const std::string game = work_.file("en");

    // Both scenarios are decoded the same way, so their strings and labels can be compared side by
    // side.
    const auto before = decoded_scenario(kGame);
    const auto after = decoded_scenario(game);
    std::vector<std::string> texts;
    for (const auto& s : after.strings)
        if (s.opcode == lv::script::op::Text) texts.push_back(s.bytes);
    // texts[0] is the translated first line. texts[4] and texts[5] show translated speaker names
    // in front of translated lines, one of them a decorated name, all stored as UTF-8.
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[0], "March.");
    EXPECT_EQ(texts[4], "Me「Nothing has changed...」");
    EXPECT_EQ(texts[5], "・Mina・「Hey, over here!」");
    // An untranslated line of a translated speaker, in UTF-8.
    bool untranslated_found = false;
    for (const auto& t : texts)
        untranslated_found |= t == "Mina「ほんと？　助かる！　こっちこっち！」";
    EXPECT_TRUE(untranslated_found);
    // Keys stay Shift-JIS: the picture and sound names are those of the original.
    auto keys = [](const lv::authoring::ScenarioStrings& s) {
        std::vector<std::string> out;
        for (const auto& str : s.strings)
            if (str.opcode == lv::script::op::LoadPicture || str.opcode == lv::script::op::Se)
                out.push_back(str.bytes);
        return out;
    };
    EXPECT_EQ(keys(after), keys(before));
    bool choice_found = false;
    // Choice texts are translated too; the choice is searched among all strings.
    for (const auto& s : after.strings) choice_found |= s.bytes == "Help out at Mina's café";
    EXPECT_TRUE(choice_found);

    // Every label leads to the same instruction as before: same opcode, same strings after.
    ASSERT_EQ(after.labels.size(), before.labels.size());
    // Labels keep their numbers and order, and the byte at each label's offset (its opcode) is
    // unchanged, although the offsets have moved.
    for (size_t i = 0; i < before.labels.size(); ++i) {
        ASSERT_EQ(after.labels[i].label, before.labels[i].label);
        EXPECT_EQ(after.data[after.labels[i].offset], before.data[before.labels[i].offset])
            << "label " << before.labels[i].label;
    }
    // The engine's reader loads the compressed file directly and must reach every label at the
    // same opcode, as the game would.
    lv::script::ScriptReader reader;
    ASSERT_TRUE(reader.load(game + "/system/text_data.wbc"));
    for (const auto& l : before.labels) {
        ASSERT_TRUE(reader.jump_to_label(l.label));
        EXPECT_EQ(reader.read_opcode(), before.data[l.offset]) << "label " << l.label;
    }

    const std::string content = lv::test::read_file(game + "/content.toml");
    // The [text] table follows from the Language header: UTF-8, language en and word wrapping.
    EXPECT_NE(content.find("\n[text]\nencoding = \"utf-8\"\nlanguage = \"en\"\nwrap = \"words\"\n"),
              std::string::npos);
    // The balloon row pairs the translated label with the original character name, so the lookup
    // by character does not change.
    EXPECT_NE(content.find("[[speakers.balloon]]\nlabel = \"Mina\"\ncharacter = \"ミナ\"\n"),
              std::string::npos);
    EXPECT_NE(content.find("title = \"The Harbour Lanterne\""), std::string::npos);
    EXPECT_NE(content.find("names = [\n    \"Mina\", \"ソラ\", \"・Mina・\""), std::string::npos);
    // Everything before the appended tables is the original but for the replaced literals.
    const std::string original = lv::test::read_file(kGame + "/content.toml");
    EXPECT_EQ(content.substr(content.find("[map]"), 200),
              original.substr(original.find("[map]"), 200));

    // Nothing else changed.
    const auto original_files = game_files(kGame);
    // Only the scenario and content.toml may differ. at() throws, and so fails the test, if the
    // output holds a file the original lacks.
    for (const auto& [path, bytes] : game_files(game)) {
        if (path != "system/text_data.wbc" && path != "content.toml") {
            EXPECT_TRUE(original_files.at(path) == bytes) << path;
        }
    }
}

// With no Language header, the translations are stored as Shift-JIS and content.toml gets no
// [text] table.
TEST_F(TextsOnSample, ShiftJisTranslationsStayShiftJisWithoutAMark) {
    fs::create_directory(work_.file("po"));
    work_.write(
        "po/story.po",
        std::string("msgctxt \"label 0 +0x3d\"\nmsgid \"――三月。\"\nmsgstr \"三月、春。\"\n"));
    work_.write("po/speakers.po",
                std::string("msgctxt \"speaker\"\nmsgid \"ミナ\"\nmsgstr \"美奈\"\n"));
    // A face's name (after the captions in the file, before them among the texts) and a
    // caption.
    work_.write("po/map.po", std::string("msgctxt \"map name\"\nmsgid \"ソラ\"\nmsgstr \"空\"\n\n"
                                         "msgctxt \"map.captions[0]\"\nmsgid \"港　―　船着き場\"\n"
                                         "msgstr \"船着き場\"\n"));
    const auto r = apply_translation(kGame, work_.file("po"), work_.file("out"), {});
    ASSERT_TRUE(r.ok()) << joined(r.errors);
    const auto after = decoded_scenario(work_.file("out"));
    std::vector<std::string> texts;
    for (const auto& s : after.strings)
        if (s.opcode == lv::script::op::Text) texts.push_back(s.bytes);
    EXPECT_EQ(texts[0], lv::persist::utf8_to_sjis("三月、春。"));
    // texts[6] is a line spoken by ミナ, so renaming the speaker also rewrites the name at the front
    // of the line.
    EXPECT_EQ(texts[6], lv::persist::utf8_to_sjis("美奈「やっぱり！　久しぶりだね！」"));
    const std::string content = lv::test::read_file(work_.file("out/content.toml"));
    EXPECT_EQ(content.find("[text]"), std::string::npos);
    EXPECT_NE(content.find("label = \"美奈\"\ncharacter = \"ミナ\""), std::string::npos);
    // The game reads the translated tables: the new name leads to the same character.
    lv::game::ContentTables tables;
    std::string error;
    // Parsing with the game's own parser shows that the rewritten content.toml still loads.
    ASSERT_TRUE(lv::game::parse_content_tables(content, tables, error)) << error;
    EXPECT_EQ(tables.speaker_names[0], lv::persist::utf8_to_sjis("美奈"));
    EXPECT_EQ(tables.map_faces[1].name, lv::persist::utf8_to_sjis("空"));
    // The face's shown name changes while its picture part stays ソラ, so the same picture is still
    // found.
    EXPECT_EQ(tables.map_faces[1].picture.part, lv::persist::utf8_to_sjis("ソラ"));
    EXPECT_EQ(tables.map_captions[0], lv::persist::utf8_to_sjis("船着き場"));
    // The destinations on the map name the face the same way.
    size_t destinations = 0;
    for (const auto& str : after.strings)
        destinations += str.opcode == lv::script::op::SystemCall &&
                        str.bytes == *lv::persist::utf8_to_sjis("空");
    // The four SYSTEM_CALL strings that named the face now carry the new name, matching the
    // renamed map face.
    EXPECT_EQ(destinations, 4u);
    const std::pair<std::string, std::string> row{*lv::persist::utf8_to_sjis("美奈"),
                                                  *lv::persist::utf8_to_sjis("ミナ")};
    EXPECT_NE(std::find(tables.balloon_speakers.begin(), tables.balloon_speakers.end(), row),
              tables.balloon_speakers.end());
    // The same PO files asked to be UTF-8 are marked so, with no language.
    const auto utf8 = apply_translation(kGame, work_.file("po"), work_.file("out8"),
                                        ApplyOptions{TextEncoding::utf8});
    // When UTF-8 is forced, a [text] table appears with no language line and with character
    // wrapping.
    ASSERT_TRUE(utf8.ok()) << joined(utf8.errors);
    const std::string marked = lv::test::read_file(work_.file("out8/content.toml"));
    EXPECT_NE(marked.find("[text]\nencoding = \"utf-8\"\nwrap = \"characters\"\n"),
              std::string::npos);
}

TEST_F(TextsOnSample, WarnsWhenATranslationChangesWhoSpeaks) {
    fs::create_directory(work_.file("po"));
    work_.write("po/a.po", std::string("msgctxt \"speaker\"\nmsgid \"ミナ\"\nmsgstr \"Mina\"\n\n"
                                       "msgctxt \"label 0 +0x3d\"\nmsgid \"――三月。\"\n"
                                       "msgstr \"Mina「March」, she said.\"\n"));
    const auto r = apply_translation(kGame, work_.file("po"), work_.file("out"), {});
    ASSERT_TRUE(r.ok()) << joined(r.errors);
    EXPECT_NE(joined(r.warnings).find("a.po:5: msgctxt \"label 0 +0x3d\": this narration"),
              std::string::npos)
        << joined(r.warnings);
}

// An empty or "ja" language gives no mark. "en_US.UTF-8" gives UTF-8, language "en-US" and word
// wrapping, and zh_TW gets a mark without word wrapping. An encoding given in ApplyOptions
// overrides the language, and forced UTF-8 with no language gives an empty language and character
// wrapping.
TEST(TextMark, FollowsTheLanguageUnlessTheEncodingIsGiven) {
    using lv::authoring::text_mark_for;
    EXPECT_FALSE(text_mark_for("", {}));
    EXPECT_FALSE(text_mark_for("ja", {}));
    const auto en = text_mark_for("en_US.UTF-8", {});
    ASSERT_TRUE(en);
    EXPECT_EQ(en->encoding, TextEncoding::utf8);
    EXPECT_EQ(en->language, "en-US");
    EXPECT_TRUE(en->wrap_words);
    const auto zh = text_mark_for("zh_TW", {});
    ASSERT_TRUE(zh);
    EXPECT_FALSE(zh->wrap_words);
    const auto sjis_en = text_mark_for("en", ApplyOptions{TextEncoding::shift_jis});
    ASSERT_TRUE(sjis_en);
    EXPECT_EQ(sjis_en->encoding, TextEncoding::shift_jis);
    const auto utf8_ja = text_mark_for("", ApplyOptions{TextEncoding::utf8});
    ASSERT_TRUE(utf8_ja);
    EXPECT_TRUE(utf8_ja->language.empty());
    EXPECT_FALSE(utf8_ja->wrap_words);
}

}  // namespace
#endif
