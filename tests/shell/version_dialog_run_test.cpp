// The version dialog from the menu in a headless run: the link opens the home page it
// shows (recorded by the headless back-end), after leaving full screen, and the dialog
// stays open until OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/state_json.h"

namespace {

using lv::test::contains;
using lv::test::json_value;
using lv::test::read_file;

TEST(VersionDialogRun, TheLinkOpensTheHomePageItShows) {
    for (const bool fullscreen : {false, true}) {
        auto dir = lv::test::make_temp_dir("lv-version");
        lv::test::write_scenario(dir, "label 0\n    END\n");
        std::vector<std::string> lines = {"2 menu version", "3 dialog press 1001",
                                          "5 dialog press ok"};
        if (fullscreen) lines.push_back("1 menu fullscreen");
        auto r = lv::test::run_headless(dir, 8, lines, {"--state-at", "1,3,5"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const std::string before = read_file(dir + "/state-1.json");
        const std::string pressed = read_file(dir + "/state-3.json");
        const std::string closed = read_file(dir + "/state-5.json");
        EXPECT_EQ(json_value(before, "fullscreen"), fullscreen ? "true" : "false") << before;

        const std::string dialog = json_value(pressed, "dialog");
        ASSERT_TRUE(contains(dialog, R"("title":"バージョン情報")")) << pressed;
        EXPECT_TRUE(contains(dialog, "Lanterne ぷらす Voice   Version 1.11")) << dialog;
        const std::string urls = json_value(pressed, "opened_urls");
        ASSERT_TRUE(urls.starts_with("[\"") && urls.ends_with("\"]")) << pressed;
        const std::string address = urls.substr(1, urls.size() - 2);
        EXPECT_TRUE(contains(dialog, "\"text\":" + address)) << dialog;
        // The game gave the desktop back before the browser opened, by putting its window
        // away: it stays a full-screen game, and the stored window mode is untouched.
        EXPECT_EQ(json_value(pressed, "minimized"), fullscreen ? "true" : "false") << pressed;
        EXPECT_EQ(json_value(pressed, "fullscreen"), fullscreen ? "true" : "false") << pressed;
        EXPECT_TRUE(contains(pressed, fullscreen ? R"("windowed":0)" : R"("windowed":1)"))
            << pressed;
        EXPECT_TRUE(contains(
            pressed,
            std::string(
                R"j("command":40005,"text":"フルスクリーンモード(&F)","enabled":true,"checked":)j") +
                (fullscreen ? "true" : "false")))
            << pressed;

        EXPECT_EQ(json_value(closed, "dialog"), "null") << closed;
        EXPECT_EQ(json_value(closed, "opened_urls"), urls) << closed;
    }
}

// On a desktop without a browser the player hears so in a box, and finds the address on the
// clipboard; the dialog stays open.
TEST(VersionDialogRun, WithoutABrowserABoxSaysSoAndTheAddressIsOnTheClipboard) {
    auto dir = lv::test::make_temp_dir("lv-version");
    lv::test::write_scenario(dir, "label 0\n    END\n");
    auto r = lv::test::run_headless(dir, 8, {"2 menu version", "3 dialog press 1001"},
                                    {"--state-at", "4", "--no-browser"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string state = read_file(dir + "/state-4.json");
    EXPECT_EQ(json_value(state, "opened_urls"), "[]") << state;
    const std::string clipboard = json_value(state, "clipboard");
    ASSERT_TRUE(clipboard.starts_with("[\"http")) << state;
    const std::string address = clipboard.substr(2, clipboard.size() - 4);
    EXPECT_TRUE(
        contains(json_value(state, "message_boxes"),
                 "ブラウザを起動できませんでした。\\nホームページのアドレスをクリップボードに"
                 "コピーしました。\\n\\n" +
                     address))
        << state;
    EXPECT_TRUE(contains(json_value(state, "dialog"), R"("title":"バージョン情報")")) << state;
}

}  // namespace
