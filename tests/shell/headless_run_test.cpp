// The program run headless end to end: start-up, the exit paths, screenshots, the state
// file and the files that cannot be written.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/game_folder.h"
#include "support/state_json.h"

namespace {

namespace fs = std::filesystem;
using lv::test::contains;
using lv::test::make_temp_dir;
using lv::test::run_headless;
using lv::test::write_scenario;

const char* kWaitForever = R"(
label 0
    END
)";

TEST(HeadlessRun, MissingScenarioIsReportedAndEndsTheProgram) {
    auto dir = make_temp_dir("lv-noscript");
    auto r = run_headless(dir, 10);
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_TRUE(contains(r.state, "system/text_data.wbc")) << r.state;
    EXPECT_TRUE(contains(r.state, R"("caption":"確認")")) << r.state;
    EXPECT_FALSE(fs::exists(dir + "/sys_.dat"));
}

TEST(HeadlessRun, UndecodableScenarioIsReportedWithItsReason) {
    auto dir = make_temp_dir("lv-badscript");
    // A container header announcing zlib data that is not zlib.
    std::string bad(32, '\0');
    bad[0] = 1;
    bad[4] = 100;
    bad += "this is not a zlib stream";
    lv::test::write_file(dir + "/system/text_data.wbc", bad);
    auto r = run_headless(dir, 10);
    EXPECT_EQ(r.exit_code, 1) << r.output;
    EXPECT_TRUE(contains(r.state, "を読み込めませんでした")) << r.state;
}

TEST(HeadlessRun, RunsTheTicksWritesShotsStateAndSystemData) {
    auto dir = make_temp_dir("lv-run");
    write_scenario(dir, kWaitForever);
    auto r = run_headless(dir, 300, {}, {"--shot-at", "0,299"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("ticks":300)")) << r.state;
    // The folder has no sound effect archive: the one box start-up shows.
    EXPECT_TRUE(contains(
        r.state,
        R"("message_boxes":[{"text":"SEファイルが開けませんでした","caption":"確認","kind":"ok","answer":"ok"}])"))
        << r.state;
    EXPECT_TRUE(contains(r.state, R"("window_title":"Lanterne ぷらす Voice")"));
    EXPECT_TRUE(fs::exists(dir + "/shot-0.png"));
    EXPECT_TRUE(fs::exists(dir + "/shot-299.png"));
    EXPECT_FALSE(fs::exists(dir + "/shot-1.png"));
    // final_save wrote the whole system data file: 48 + 1016 + 8000 + 4 + 4 + 1.
    ASSERT_TRUE(fs::exists(dir + "/sys_.dat"));
    EXPECT_GE(fs::file_size(dir + "/sys_.dat"), 48u + 1016 + 8000 + 9);
}

TEST(HeadlessRun, MakesTheMissingOutputFolderWithItsParents) {
    auto dir = make_temp_dir("lv-outdir");
    write_scenario(dir, kWaitForever);
    const std::string out = dir + "/not/there/yet";
    auto r = run_headless(dir, 6, {}, {"--shot-at", "5", "--state-at", "5", "--out", out});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(fs::exists(out + "/shot-5.png"));
    EXPECT_TRUE(fs::exists(out + "/state-5.json"));
}

// An asked-for file that cannot be written ends the run with its own exit code, after the
// run has gone to its end and written what it could.
struct UnwritableCase {
    const char* name;
    std::vector<std::string> options;  // {DIR} is the game folder, which holds a plain file
    const char* missing;               // the file named in the message
};

class UnwritableOutput : public ::testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableOutput, IsReportedWithExitCodeThree) {
    const auto& c = GetParam();
    auto dir = make_temp_dir("lv-unwritable");
    write_scenario(dir, kWaitForever);
    lv::test::write_file(dir + "/plain", "a file, not a folder");
    std::vector<std::string> options;
    for (std::string o : c.options) {
        if (auto at = o.find("{DIR}"); at != std::string::npos) o.replace(at, 5, dir);
        options.push_back(o);
    }
    auto r = run_headless(dir, 6, {}, options);
    EXPECT_EQ(r.exit_code, 3) << r.output;
    EXPECT_TRUE(contains(r.output, std::string("cannot write ") + dir + c.missing)) << r.output;
    EXPECT_TRUE(contains(r.state, R"("ticks":6)")) << "the run went on to its end";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UnwritableOutput,
    ::testing::Values(
        UnwritableCase{"ShotUnderAFile",
                       {"--shot-at", "5", "--out", "{DIR}/plain/shots"},
                       "/plain/shots/shot-5.png"},
        UnwritableCase{"StateAtUnderAFile",
                       {"--state-at", "2", "--out", "{DIR}/plain"},
                       "/plain/state-2.json"},
        UnwritableCase{"SoundOntoAFolder", {"--audio-out", "{DIR}/system"}, "/system"},
        UnwritableCase{
            "SoundUnderAFile", {"--audio-out", "{DIR}/plain/run.wav"}, "/plain/run.wav"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessRun, StateFileThatCannotBeWrittenGivesExitCodeThree) {
    auto dir = make_temp_dir("lv-unwritable-state");
    write_scenario(dir, kWaitForever);
    lv::test::write_file(dir + "/plain", "a file, not a folder");
    auto r = run_headless(dir, 3, {}, {"--state", dir + "/plain/state.json"});
    EXPECT_EQ(r.exit_code, 3) << r.output;
    EXPECT_TRUE(contains(r.output, "cannot write " + dir + "/plain/state.json")) << r.output;
}

struct ExitCase {
    const char* name;
    std::vector<std::string> input;
    bool confirm_exit;
    bool quits;
};

class ExitConfirmation : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitConfirmation, AsksAndObeysTheAnswer) {
    const auto& c = GetParam();
    auto dir = make_temp_dir("lv-exit");
    write_scenario(dir, kWaitForever);
    if (!c.confirm_exit) {
        // A first run writes sys_.dat; patch confirm_exit (block offset 46) off.
        ASSERT_EQ(run_headless(dir, 1).exit_code, 0);
        std::string sys = lv::test::read_file(dir + "/sys_.dat");
        ASSERT_GT(sys.size(), 48u + 46);
        sys[48 + 46] = 0;
        lv::test::write_file(dir + "/sys_.dat", sys);
    }
    auto r = run_headless(dir, 50, c.input);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const bool asked = contains(r.state, "終了しますか？");
    EXPECT_EQ(asked, c.confirm_exit) << r.state;
    // A run that quits early stops counting ticks there.
    EXPECT_EQ(contains(r.state, R"("ticks":50)"), !c.quits) << r.state;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ExitConfirmation,
    ::testing::Values(ExitCase{"EscapeYes", {"5 answer yes", "5 key ESCAPE"}, true, true},
                      ExitCase{"EscapeNo", {"5 answer no", "5 key ESCAPE"}, true, false},
                      ExitCase{"F12Yes", {"5 answer yes", "5 key F12"}, true, true},
                      ExitCase{
                          "CtrlXYes", {"5 answer yes", "5 keydown CONTROL", "5 key X"}, true, true},
                      ExitCase{"EscapeWithoutConfirmation", {"5 key ESCAPE"}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessRun, BadInputFileIsRefusedWithTheLine) {
    auto dir = make_temp_dir("lv-badinput");
    write_scenario(dir, kWaitForever);
    auto r = run_headless(dir, 5, {"0 click 1 2", "x click"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(contains(r.output, "line 2")) << r.output;
}

// An answer meant for another kind of box means the input lost step with the game: the
// run ends naming the line instead of reading "ok" as "no".
TEST(HeadlessRun, AnAnswerForAnotherKindOfBoxEndsTheRunWithItsLine) {
    auto dir = make_temp_dir("lv-answers");
    write_scenario(dir, kWaitForever);
    // Escape asks "終了しますか？", a question.
    auto r = run_headless(dir, 20, {"5 key ESCAPE", "5 answer ok"});
    EXPECT_EQ(r.exit_code, 2) << r.output;
    EXPECT_TRUE(contains(r.output, "line 2")) << r.output;
    EXPECT_TRUE(contains(r.output, "answer ok was taken by a question")) << r.output;

    r = run_headless(dir, 20, {"5 key ESCAPE", "5 answer yes"});
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("answer":"yes")")) << r.state;
}

TEST(HeadlessRun, FullScreenToggleWithF4) {
    auto dir = make_temp_dir("lv-f4");
    write_scenario(dir, kWaitForever);
    auto r = run_headless(dir, 10, {"3 key F4"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("fullscreen":true)")) << r.state;
    EXPECT_TRUE(contains(
        r.state,
        R"j("command":40005,"text":"フルスクリーンモード(&F)","enabled":true,"checked":true)j"))
        << r.state;
}

}  // namespace
