// A translation of the sample game's first meeting, with its texts in UTF-8 and laid out
// for English: the content file marks the game as such, the scenario is assembled with
// `lvtool asm --utf8`, and the spoken line is shown with its name plate, wrapped at
// spaces in a Latin face. A golden frame pins the result.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/golden_image.h"
#include "support/sjis.h"
#include "support/state_json.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

#ifdef LV_GAME_DIR

// A key (picture name) of the scenario: its Shift-JIS bytes as \x escapes.
std::string key(const char* utf8) {
    std::string out;
    for (const unsigned char b : sjis(utf8)) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\x%02X", b);
        out += escape;
    }
    return out;
}

constexpr const char* kLine =
    "Mina「It really is you! It has been years, and the whole harbour is busy getting "
    "the old lighthouse ready to shine again.」";

std::string scenario() {
    return "label 0\n"
           "    PRESET 0, 1\n"
           "    LOAD_PICTURE 0, \"" +
           key("背景") + "\", \"" + key("港") +
           "\"\n"
           "    LOAD_PICTURE 1, \"" +
           key("ミナ") + "\", \"" + key("普段着") + "\", \"" + key("笑顔") +
           "\"\n"
           "    TRANSITION_SPEED 0\n"
           "    DRAW\n"
           "    TEXT \"" +
           kLine +
           "\"\n"
           "    CLICK_WAIT\n"
           "    END\n";
}

// The sample's content file with the [text] mark and an English speaker whose balloon is
// Mina's, as `lvtool texts apply` writes them.
std::string translated_content(std::string content) {
    const size_t speakers = content.find("\n[speakers]\n");
    EXPECT_NE(speakers, std::string::npos);
    content.insert(speakers + 1,
                   "[text]\nencoding = \"utf-8\"\nlanguage = \"en\"\nwrap = \"words\"\n\n");
    const size_t names = content.find("names = [", speakers);
    EXPECT_NE(names, std::string::npos);
    content.insert(names + 9, "\"Mina\", ");
    content += "\n[[speakers.balloon]]\nlabel = \"Mina\"\ncharacter = \"ミナ\"\n";
    return content;
}

TEST(TranslatedGame, ShowsAWrappedEnglishLineWithItsNamePlate) {
    const std::string dir = make_temp_dir("lv-translated");
    fs::copy(LV_GAME_DIR, dir, fs::copy_options::recursive);
    fs::remove(dir + "/sys_.dat");
    write_file(dir + "/content.toml", translated_content(read_file(dir + "/content.toml")));
    write_file(dir + "/story.lvs", scenario());
    const std::string assemble = std::string(LV_BIN_DIR) + "/lvtool asm --utf8 '" + dir +
                                 "/story.lvs' '" + dir + "/system/text_data.wbc'";
    ASSERT_EQ(std::system(assemble.c_str()), 0) << assemble;

    // Typing at the default speed is done well before tick 160.
    const auto r = run_headless(dir, 160, {}, {"--new-game", "--shot-at", "159"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_value(r.state, "encoding"), "\"utf-8\"");
    EXPECT_EQ(json_value(r.state, "speaker_name"), "\"Mina\"");
    EXPECT_EQ(json_int(r.state, "mode_id"), 17);  // the click wait: all text is shown
    EXPECT_NE(r.state.find("\"message_text\":\"It really is you!"), std::string::npos);
    EXPECT_TRUE(
        shot_matches_golden(dir, 159, std::string(LV_TEST_DATA) + "/playthrough/translated.png"));
}

// The whole path a translator takes: the English PO files of the first scene applied to
// the sample game with `lvtool texts apply`, and the result played. Mina's reply at the
// twelfth line is shown wrapped at a space under her name plate.
// One click at a time moves the scene on a line: each comes after the line before has been
// typed out, so the line shown at the shot is known.
constexpr int kFirstClick = 100;
constexpr int kClickEvery = 100;
constexpr int kShotTick = 1199;

TEST(TranslatedGame, TheKitsEnglishFirstScenePlaysWrappedAtWords) {
    const std::string dir = make_temp_dir("lv-kit-en");
    const std::string game = dir + "/en";
    const std::string apply = std::string(LV_BIN_DIR) + "/lvtool texts apply '" + LV_GAME_DIR +
                              "' '" + LV_TEST_DATA + "/translation/en' '" + game + "'";
    ASSERT_EQ(std::system(apply.c_str()), 0) << apply;

    std::vector<std::string> clicks;
    for (int t = kFirstClick; t < kShotTick; t += kClickEvery)
        clicks.push_back(std::to_string(t) + " click 320 400");
    const auto r = run_headless(game, kShotTick + 1, clicks,
                                {"--new-game", "--shot-at", std::to_string(kShotTick)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_value(r.state, "encoding"), "\"utf-8\"");
    EXPECT_EQ(json_value(r.state, "wrap"), "\"words\"");
    EXPECT_EQ(json_value(r.state, "speaker_name"), "\"Mina\"");
    EXPECT_EQ(json_int(r.state, "mode_id"), 17);
    EXPECT_NE(r.state.find("\"message_text\":\"Look who's talking."), std::string::npos) << r.state;
    EXPECT_TRUE(shot_matches_golden(game, kShotTick,
                                    std::string(LV_TEST_DATA) + "/playthrough/translated-kit.png"));
}

#endif

}  // namespace
}  // namespace lv::test
