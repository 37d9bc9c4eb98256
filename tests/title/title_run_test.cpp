// The program run headless without --new-game: the logo jingle, then the title screen,
// and what each button does.
#include <gtest/gtest.h>

#include "support/game_folder.h"
#include "title_game.h"

namespace lv::test::title {
namespace {

// Four logo frames (ticks 0-3), the title from tick 4, seven fade frames (ticks 4-10),
// the buttons from tick 11.
constexpr int kMenuTick = 11;

std::string click_on(int tick, int button) {
    return std::to_string(tick) + " click " + std::to_string(button_x(button)) + " " +
           std::to_string(button_y(button));
}

std::string line(int tick, const std::string& what) {
    return std::to_string(tick) + " " + what;
}

TEST(TitleRun, StartRunsTheScriptFromItsBeginning) {
    const auto dir = make_game("start", kStartScenario);
    const auto r = run_headless(dir, kMenuTick + 12, {click_on(kMenuTick, 1)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("message_text":"はじまり")")) << r.state;
    EXPECT_EQ(json_int(r.state, "5", "normal"), 7) << r.state;
    EXPECT_EQ(json_int(r.state, "mode_id"), 17) << "waiting for a click after the message";
    // Save, skip and hide-window are enabled again for play.
    EXPECT_TRUE(contains(r.state, R"j("command":40002,"text":"セーブ(&S)","enabled":true)j"))
        << r.state;
    EXPECT_TRUE(contains(r.state, R"("not_available":[])")) << r.state;
}

// The script's ending call hands over to the ending; without its music argument it
// only reports the fault and the script goes on.
TEST(TitleRun, TheScriptsEndingCallStartsTheEnding) {
    const auto dir = make_game("ending_call", R"(
label 0
    PUSH 1
    POP_FLAG 5
    SYSTEM_CALL "2", "3"
    PUSH 2
    POP_FLAG 5
    END
)");
    const auto r = run_headless(dir, kMenuTick + 12, {click_on(kMenuTick, 1)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "mode_id"), 57) << r.state;
    EXPECT_EQ(json_int(r.state, "5", "normal"), 1) << "no dispatch after the call";
    EXPECT_TRUE(contains(r.state, R"("message_boxes":[])")) << r.state;

    const auto bad = make_game("ending_call_short", R"(
label 0
    SYSTEM_CALL "2"
    PUSH 2
    POP_FLAG 5
    TEXT "つづき"
    CLICK_WAIT
    END
)");
    const auto b = run_headless(bad, kMenuTick + 12, {click_on(kMenuTick, 1)});
    ASSERT_EQ(b.exit_code, 0) << b.output;
    EXPECT_TRUE(contains(b.state, R"("text":"スクリプト異常\nシステムコール２")")) << b.state;
    EXPECT_EQ(json_int(b.state, "5", "normal"), 2) << b.state;
    EXPECT_EQ(json_int(b.state, "mode_id"), 17) << b.state;
}

TEST(TitleRun, AClickBeforeTheButtonsShowIsNotAChoice) {
    const auto dir = make_game("early", kStartScenario);
    // Pressed and released during the fade-in (ticks 6, 7).
    const auto r = run_headless(dir, kMenuTick + 10, {click_on(6, 1)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "mode_id"), 54) << r.state;
    EXPECT_EQ(json_int(r.state, "choice", "title"), 0) << r.state;
}

TEST(TitleRun, ContinueOpensTheLoadDialogAndCancelLeavesTheTitleWaiting) {
    const auto dir = make_game("continue", kStartScenario);
    // Released on the next tick; the dialog's first frame is the tick after.
    const int open = kMenuTick + 2;
    const auto shown = run_headless(dir, open + 2, {click_on(kMenuTick, 2)},
                                    {"--state-at", std::to_string(open), "--out", dir});
    ASSERT_EQ(shown.exit_code, 0) << shown.output;
    const std::string during = read_file(dir + "/state-" + std::to_string(open) + ".json");
    EXPECT_TRUE(contains(during, R"("title":"ロードダイアログ")")) << during;
    EXPECT_TRUE(contains(during, R"("00.  --------------  ------------  ----------------")"));

    const auto r = run_headless(dir, kMenuTick + 10,
                                {click_on(kMenuTick, 2), line(open, "dialog press cancel")});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("dialog":null)")) << r.state;
    EXPECT_EQ(json_int(r.state, "mode_id"), 54) << r.state;
    EXPECT_EQ(json_int(r.state, "fade_out_level", "title"), 0) << "no fade-out";
    EXPECT_EQ(json_int(r.state, "hovered_button", "title"), 2);

    // And a later start still works.
    const auto later = run_headless(
        dir, kMenuTick + 30,
        {click_on(kMenuTick, 2), line(open, "dialog press cancel"), click_on(kMenuTick + 5, 1)});
    EXPECT_TRUE(contains(later.state, R"("message_text":"はじまり")")) << later.state;
}

struct ExtraCase {
    int button;
    int mode_id;
    const char* screen;
};

class TitleExtras : public ::testing::TestWithParam<ExtraCase> {};

// This game's archive holds no extras pictures: the screen opens all the same.
TEST_P(TitleExtras, OpenTheirScreenAfterTheTitlesFadeOut) {
    const auto dir = make_game("extras", kStartScenario);
    // Released on tick 12; six fade-out frames (ticks 13-18); on tick 19 the title is
    // left and the extras screen set up, with its first fade-in frame.
    const auto r = run_headless(dir, 20, {click_on(kMenuTick, GetParam().button)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "mode_id"), GetParam().mode_id) << r.state;
    EXPECT_TRUE(contains(r.state, std::string(R"("screen":")") + GetParam().screen)) << r.state;
    EXPECT_EQ(json_int(r.state, "fade_in_level", "extras"), 42) << r.state;
}

INSTANTIATE_TEST_SUITE_P(Buttons, TitleExtras,
                         ::testing::Values(ExtraCase{3, 60, "gallery"},
                                           ExtraCase{4, 66, "music_room"}));

// The program's own option stands in for a browser whose synthesizer did not start: the
// music room's button says it is not available and a click on it leaves the title waiting.
TEST(TitleRun, WithoutASoundFontTheMusicRoomIsNotAvailable) {
    const auto dir = make_game("no_soundfont", kStartScenario);
    const auto r =
        run_headless(dir, 20, {click_on(kMenuTick, 4)}, {"--soundfont", dir + "/no-such.sf2"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "mode_id"), 54) << r.state;
    EXPECT_EQ(json_int(r.state, "choice", "title"), 0) << r.state;
    EXPECT_TRUE(contains(r.state, R"("x":100,"y":250,"w":200,"h":40,"available":false)"))
        << r.state;
    EXPECT_TRUE(contains(r.state, R"("x":100,"y":200,"w":200,"h":40,"available":true)")) << r.state;
}

struct ExitCase {
    const char* name;
    bool confirm_exit;
    const char* answer;  // "" for none
    bool quits;
};

class TitleExit : public ::testing::TestWithParam<ExitCase> {};

TEST_P(TitleExit, AsksWhenConfiguredAndObeys) {
    const ExitCase& c = GetParam();
    const auto dir = make_game("exit", kStartScenario, {.confirm_exit = c.confirm_exit});
    std::vector<std::string> input = {click_on(kMenuTick, 5)};
    if (*c.answer) input.push_back(std::to_string(kMenuTick) + " answer " + c.answer);
    const auto r = run_headless(dir, 30, input);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(contains(r.state, "終了しますか？"), c.confirm_exit) << r.state;
    EXPECT_EQ(contains(r.state, R"("ticks":30)"), !c.quits) << r.state;
    if (!c.quits) {
        EXPECT_EQ(json_int(r.state, "mode_id"), 54);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, TitleExit,
                         ::testing::Values(ExitCase{"Yes", true, "yes", true},
                                           ExitCase{"No", true, "no", false},
                                           ExitCase{"WithoutConfirmation", false, "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lv::test::title
