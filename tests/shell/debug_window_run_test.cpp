// The debug window in a headless run: what the engine feeds it every tick, flags changed
// and label jumps made through its controls, and the runs where it is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/state_json.h"

namespace {

using lv::test::contains;
using lv::test::json_int;
using lv::test::json_value;
using lv::test::make_temp_dir;
using lv::test::run_headless;

// Label 0 runs on into label 10 without a jump; label 20 is reached only by a jump.
const char* kStory = R"(
label 0
    LOAD_PICTURE 2, "イベント", "一"
    PUSH 1
    POP_FLAG 1
label 10
    TEXT "ミナ「はじめまして」"
    CLICK_WAIT
    END
label 20
    TEXT "二十番の文"
    CLICK_WAIT
    END
)";

std::string game(const std::string& name, bool debug_window) {
    auto dir = make_temp_dir(name);
    lv::test::write_scenario(dir, kStory);
    if (debug_window) lv::test::write_file(dir + "/DEBUG.INI", "[DEBUG]\nDEBUG_WINDOW=1\n");
    return dir;
}

// The debug window's part of a state file.
std::string window_of(const std::string& state) {
    return json_value(state, "window", state.find("\"debug\":"));
}

// A run of the story from its start; `last` is the state at the end of the last tick,
// before the shutdown destroys the window.
struct Run {
    lv::test::HeadlessResult result;
    std::string last;
};
Run run(const std::string& dir, int ticks, const std::vector<std::string>& lines = {}) {
    const std::string at = std::to_string(ticks - 1);
    Run r{run_headless(dir, ticks, lines, {"--new-game", "--state-at", at}), ""};
    r.last = lv::test::read_file(dir + "/state-" + at + ".json");
    return r;
}

TEST(DebugWindowRun, ShowsTheStatusTextsAndThePositionPassed) {
    auto dir = game("lv-debug-feed", true);
    auto [r, last] = run(dir, 12);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string window = window_of(last);
    ASSERT_TRUE(contains(window, R"("title":"デバック用")")) << last;
    // Text 0: the pictures seen; text 1: the running mode; text 2: speaker and message.
    const std::string speaker = json_value(last, "speaker_name");
    const std::string message = json_value(last, "message_text");
    const std::string status = json_value(last, "debug_status");
    ASSERT_NE(status, R"("")") << last;
    EXPECT_EQ(json_value(window, "texts"), R"(["イベント-一-",)" + status + "," +
                                               speaker.substr(0, speaker.size() - 1) + "\\n" +
                                               message.substr(1) + "]")
        << last;
    // Label 10 was passed since the jump to label 0; the offset counts from label 0.
    EXPECT_EQ(json_int(window, "label"), 10) << window;
    const std::string position = json_value(last, "position");
    EXPECT_EQ(json_int(position, "label"), 0) << last;
    EXPECT_GT(json_int(position, "offset"), 20) << last;
    EXPECT_EQ(json_int(window, "offset"), json_int(position, "offset")) << last;
    // The shutdown destroys the window.
    EXPECT_EQ(window_of(r.state), "null") << r.state;
}

TEST(DebugWindowRun, ChangesFlagsThroughTheFlagPage) {
    auto dir = game("lv-debug-flags", true);
    auto [r, last] = run(
        dir, 8,
        {"3 debug flag normal 7 150", "3 debug flag persistent 2500 -3", "4 debug flag map 4 -1"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(last, R"("normal":{"1":1,"7":100})")) << last;
    EXPECT_TRUE(contains(last, R"("persistent":{"1999":-3})")) << last;
    EXPECT_TRUE(contains(last, R"("map":{"4":255})")) << last;
    // The page shows the map flags of the first range, flag 4 as the byte it is.
    EXPECT_TRUE(contains(window_of(last), R"(4 : 255 - 5 : 0\n)")) << last;
    // The persistent flag is kept in the system data file.
    EXPECT_TRUE(contains(r.state, R"("persistent":{"1999":-3})")) << r.state;
}

TEST(DebugWindowRun, JumpsToTheLabelOfTheChosenEntry) {
    auto dir = game("lv-debug-jump", true);
    auto [r, last] = run(dir, 12, {"6 debug jump 2"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string position = json_value(last, "position");
    EXPECT_EQ(json_int(position, "label"), 20) << last;
    EXPECT_TRUE(contains(last, R"("map":{"20":1})")) << last;
    EXPECT_EQ(json_value(last, "message_text"), R"("二十番の文")") << last;
    // Nothing was passed since the jump: the window shows label 0 and the offset in 20.
    const std::string window = window_of(last);
    EXPECT_EQ(json_int(window, "label"), 0) << window;
    EXPECT_EQ(json_int(window, "offset"), json_int(position, "offset")) << last;
    // Skipping read text is offered again.
    EXPECT_TRUE(contains(last, R"("command":40010,"text":"既読メッセージを飛ばす","enabled":true)"))
        << last;
}

TEST(DebugWindowRun, ClosedByTheWriterItStaysClosed) {
    auto dir = game("lv-debug-close", true);
    auto [r, last] = run(dir, 6, {"2 debug close"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(window_of(last), "null") << last;
}

TEST(DebugWindowRun, WithTheSettingOffThereIsNoWindow) {
    auto dir = game("lv-debug-off", false);
    auto [r, last] = run(dir, 6);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(last, R"("debug_window":false})")) << last;
    EXPECT_FALSE(contains(last, R"("window":)")) << last;
    EXPECT_TRUE(contains(last, R"("debug_status":"")")) << last;
}

// A debug line the window cannot take ends the run as bad input, naming the line.
TEST(DebugWindowRun, ALineTheWindowCannotTakeIsBadInput) {
    const struct {
        const char* name;
        bool debug_window;
        std::vector<std::string> lines;
    } cases[] = {
        {"the setting is off", false, {"2 debug flag normal 1 1"}},
        {"closed before", true, {"2 debug close", "3 debug jump 0"}},
        {"no such label entry", true, {"2 debug jump 3"}},
        {"a modal dialog is open", true, {"2 menu version", "3 debug jump 0"}},
    };
    for (const auto& c : cases) {
        auto dir = game("lv-debug-bad", c.debug_window);
        auto r = run_headless(dir, 6, c.lines, {"--new-game"});
        EXPECT_EQ(r.exit_code, 2) << c.name << "\n" << r.output;
        EXPECT_TRUE(contains(r.output, "line " + std::to_string(c.lines.size())))
            << c.name << r.output;
    }
}

}  // namespace
