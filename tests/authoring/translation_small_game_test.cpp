// The translation kit on a game folder with a scenario and nothing else: no content file,
// so no speakers; fuzzy and untranslated entries keep the original; a UTF-8 translation
// gets a content file that holds only its mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "authoring/po_file.h"
#include "authoring/scenario_strings.h"
#include "authoring/text_extraction.h"
#include "authoring/translation_apply.h"
#include "persist/compression.h"
#include "persist/file_contents.h"
#include "persist/shift_jis.h"
#include "support/game_folder.h"
#include "support/sjis.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace lv::authoring;

// Reads the game's compressed text_data.wbc, uncompresses it and returns each scenario string's
// raw bytes in scenario order, so callers can compare them against Shift_JIS or UTF-8 literals.
std::vector<std::string> scenario_texts(const std::string& game) {
    const auto file = lv::persist::read_file_contents(game + "/system/text_data.wbc");
    std::vector<uint8_t> data;
    lv::compression::uncompress(*file, data);
    ScenarioStrings s;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that return
    // void; a parse failure marks the test failed and the loop below still runs over whatever `s`
    // holds.
    EXPECT_TRUE(read_scenario_strings(data, s, error)) << error;
    std::vector<std::string> out;
    for (const auto& str : s.strings) out.push_back(str.bytes);
    return out;
}

// Each test gets a fresh temporary folder with a game folder holding only a scenario, and a po
// folder filled by extraction.
class SmallGame : public testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(dir_.file("game"));
        // Three TEXT commands under two labels, so the extracted contexts are "label 0 +0x0" for
        // the first two texts and "label 3 +0x0" for the third; the first text has a name before
        // 「」 but no content file names speakers.
        lv::test::write_scenario(dir_.file("game"),
                                 "label 0\n"
                                 "    TEXT \"ミナ「一行目」\"\n"
                                 "    CLICK_WAIT\n"
                                 "    TEXT \"二行目\"\n"
                                 "    CLICK_WAIT\n"
                                 "    GOTO_LABEL 3\n"
                                 "label 3\n"
                                 "    TEXT \"三行目\"\n"
                                 "    END\n");
        // Every test starts from this extraction, so a failure here stops the test before it reads
        // po/story.po.
        const auto r = extract_texts(dir_.file("game"), dir_.file("po"));
        ASSERT_TRUE(r.ok()) << r.error;
    }

    // The extracted story.po with translations filled in by msgid; `fuzzy` ones marked.
    void translate(const std::map<std::string, std::string>& texts,
                   const std::set<std::string>& fuzzy = {}, const std::string& language = "") {
        // Builds the translation folder from the extracted story.po rather than by hand, so the
        // msgctxt lines are what the extractor wrote.
        auto read = read_po(lv::test::read_file(dir_.file("po/story.po")));
        ASSERT_TRUE(read) << read.error;
        for (auto& e : read.po->entries) {
            if (texts.count(e.id)) e.text = texts.at(e.id);
            // The flag is reset on every entry, so any entry not named in `fuzzy` is written as
            // not fuzzy.
            e.fuzzy = fuzzy.count(e.id) != 0;
        }
        // Only a Language key already in the header is changed; none is added, and the empty
        // default leaves the translation with no language.
        for (auto& [key, value] : read.po->header)
            if (key == "Language") value = language;
        // The tr folder holds story.po alone, so apply_translation runs here without the other
        // extracted po files.
        fs::create_directories(dir_.file("tr"));
        dir_.write("tr/story.po", write_po(*read.po));
    }

    lv::test::TempDir dir_;
};

TEST_F(SmallGame, WithoutAContentFileEveryLineIsNarration) {
    const std::string story = lv::test::read_file(dir_.file("po/story.po"));
    // The whole 「」 line is one msgid: with no content file there is no speaker to split off.
    EXPECT_NE(story.find("msgctxt \"label 0 +0x0\"\nmsgid \"ミナ「一行目」\""), std::string::npos);
    EXPECT_NE(story.find("msgctxt \"label 3 +0x0\"\nmsgid \"三行目\""), std::string::npos);
    // All four other po files are written even though the scenario has nothing that belongs in
    // them.
    for (const char* name : {"speakers.po", "choices.po", "map.po", "content.po"})
        EXPECT_TRUE(fs::exists(dir_.file(std::string("po/") + name))) << name;
}

TEST_F(SmallGame, FuzzyAndUntranslatedEntriesKeepTheOriginal) {
    // First text translated, second translated but fuzzy, third untranslated; only the first
    // should change in the output.
    translate({{"ミナ「一行目」", "第一行"}, {"二行目", "第二行"}}, {"二行目"});
    const auto r = apply_translation(dir_.file("game"), dir_.file("tr"), dir_.file("out"), {});
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const auto texts = scenario_texts(dir_.file("out"));
    ASSERT_EQ(texts.size(), 3u);
    // With no Language set, the output stays Shift_JIS, so each expected text is converted before
    // comparing.
    EXPECT_EQ(texts[0], lv::test::sjis("第一行"));
    EXPECT_EQ(texts[1], lv::test::sjis("二行目"));
    EXPECT_EQ(texts[2], lv::test::sjis("三行目"));
    // A Shift_JIS result needs no content file.
    EXPECT_FALSE(fs::exists(dir_.file("out/content.toml")));
}

TEST_F(SmallGame, AUtf8TranslationGetsAContentFileWithItsMark) {
    // The French text holds characters outside Shift_JIS, and the fr_FR language is written as
    // fr-FR in the content file.
    translate({{"三行目", "Third line, déjà vu."}}, {}, "fr_FR");
    const auto r = apply_translation(dir_.file("game"), dir_.file("tr"), dir_.file("out"), {});
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const auto texts = scenario_texts(dir_.file("out"));
    ASSERT_EQ(texts.size(), 3u);
    // Once the translation is UTF-8, every scenario string is stored as UTF-8, including those
    // left untranslated.
    EXPECT_EQ(texts[0], "ミナ「一行目」");  // UTF-8 now, untranslated
    EXPECT_EQ(texts[2], "Third line, déjà vu.");
    EXPECT_EQ(lv::test::read_file(dir_.file("out/content.toml")),
              "# The texts of this game are a translation (lvtool texts apply).\n"
              "[text]\nencoding = \"utf-8\"\nlanguage = \"fr-FR\"\nwrap = \"words\"\n");
}

// The game folder already holds the scenario, so extracting into it must fail with a "not empty"
// error and write no story.po there.
TEST_F(SmallGame, ExtractRefusesAFolderThatHoldsFiles) {
    const auto r = extract_texts(dir_.file("game"), dir_.file("game"));
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("not empty"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(dir_.file("game/story.po")));
}

}  // namespace
