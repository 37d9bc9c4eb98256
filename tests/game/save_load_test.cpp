// Saving from the save dialog and loading from the load dialog in a running game: the
// slot file, what the dialogs show, the after-load screen tick by tick, the mode each
// kind of save resumes in, and damaged files refused with the game going on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "graphics/png_io.h"
#include "story_game.h"
#include "support/game_folder.h"
#include "support/sjis.h"
#include "support/state_json.h"

namespace lv::test::story {
namespace {

std::string at(int tick, const std::string& what) {
    return std::to_string(tick) + " " + what;
}

// Lines that save into `slot` with `comment` from the menu at `tick` (the dialog's first
// frame is the next tick).
std::vector<std::string> save_lines(int tick, int slot, const std::string& comment) {
    return {at(tick, "menu save"), at(tick + 1, "dialog select " + std::to_string(slot)),
            at(tick + 1, "dialog set 1055 " + comment), at(tick + 1, "dialog press ok")};
}

// Lines that load `slot` and answer the load question with yes: the dialog opens at
// `tick`, shows on the next, is answered on the one after.
std::vector<std::string> load_lines(int tick, int slot) {
    return {at(tick, "menu load"), at(tick + 1, "dialog select " + std::to_string(slot)),
            at(tick + 2, "answer yes"), at(tick + 2, "dialog press ok")};
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::string state_at(const std::string& dir, int tick) {
    return read_file(dir + "/state-" + std::to_string(tick) + ".json");
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Saved at the first click wait (tick 40), moved on to the second line, loaded at 80.
constexpr int kSaveTick = 40;
constexpr int kLoadTick = 80;
// The load happens on the dialog's second frame; the after-load screen's first tick is the
// same.
constexpr int kAfterLoad = kLoadTick + 2;

TEST(SaveLoad, ClickWaitSaveResumesWithTheMessageWrittenAgain) {
    const auto dir = make_game("save_click_wait", kTwoLinesScene);
    const auto input = save_lines(kSaveTick, 3, "海辺にて") +
                       std::vector<std::string>{at(50, "click 300 200")} + load_lines(kLoadTick, 3);
    const auto r =
        run_headless(dir, kAfterLoad + 60, input,
                     {"--new-game", "--out", dir, "--state-at",
                      std::to_string(kLoadTick + 1) + "," + std::to_string(kAfterLoad + 5) + "," +
                          std::to_string(kAfterLoad + 25) + "," + std::to_string(kAfterLoad + 59)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/SAVE3dat"));
    // The player's comment and slot are remembered for the next dialog and in sys_.dat.
    EXPECT_TRUE(contains(r.state, R"("save_comment":"海辺にて")")) << r.state;
    EXPECT_EQ(json_int(r.state, "last_saved_slot"), 4);

    const std::string in_dialog = state_at(dir, kLoadTick + 1);
    EXPECT_TRUE(contains(in_dialog, R"("title":"ロードダイアログ")")) << in_dialog;
    EXPECT_TRUE(contains(in_dialog, "秒  海辺にて\"")) << in_dialog;

    const std::string darkening = state_at(dir, kAfterLoad + 5);
    EXPECT_EQ(json_int(darkening, "mode_id"), 17);
    EXPECT_TRUE(contains(darkening, R"("message_text":"こんにちは、海がきれいだね")")) << darkening;
    // The log starts again with the message the load shows.
    EXPECT_TRUE(contains(darkening, R"("message_log":["ハナ\n「こんにちは、海がきれいだね」"])"))
        << darkening;
    EXPECT_TRUE(contains(darkening, R"("dialog":null)"));

    // Written again from its first character at the player's speed, then the click wait.
    const std::string redrawing = state_at(dir, kAfterLoad + 25);
    EXPECT_GT(json_int(redrawing, "text_position"), 0);
    const std::string waiting = state_at(dir, kAfterLoad + 59);
    EXPECT_EQ(json_int(waiting, "mode_id"), 17);
    EXPECT_EQ(json_int(waiting, "text_position"), json_int(r.state, "text_position"));

    // The next click continues with the line after the saved one.
    const auto on = run_headless(
        dir, kAfterLoad + 70,
        input + std::vector<std::string>{at(kAfterLoad + 60, "click 300 200")}, {"--new-game"});
    EXPECT_TRUE(contains(on.state, R"("message_text":"波の音が聞こえる。")")) << on.state;
}

// Saved while the message was coming into view: it comes into view again from its first
// character, then waits for the click.
TEST(SaveLoad, TypingSaveWritesTheMessageAgainFromItsStart) {
    const auto dir = make_game("save_typing", kTwoLinesScene);
    const auto input = save_lines(3, 4, "途中") +
                       std::vector<std::string>{at(40, "click 300 200")} + load_lines(60, 4);
    const int after = 62 + 24;
    const auto r = run_headless(dir, after + 40, input,
                                {"--new-game", "--out", dir, "--state-at",
                                 std::to_string(after - 4) + "," + std::to_string(after + 2)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(state_at(dir, after - 4), "mode_id"), 40);
    const std::string typing = state_at(dir, after + 2);
    EXPECT_EQ(json_int(typing, "mode_id"), 40) << typing;
    EXPECT_LE(json_int(typing, "text_position"), 4);
    EXPECT_EQ(json_int(r.state, "mode_id"), 17);
    EXPECT_TRUE(contains(r.state, R"("message_text":"こんにちは、海がきれいだね")")) << r.state;
}

// Each step of the after-load screen from its pixels: ten darkening steps of the same
// surface, the rebuild, then the scene brightening from the tint 505 - 25a.
TEST(SaveLoad, AfterLoadScreenDarkensRebuildsAndBrightens) {
    const auto dir = make_game("save_tint", kTwoLinesScene);
    std::string shots;
    for (int t = kLoadTick; t <= kAfterLoad + 23; ++t)
        shots += (shots.empty() ? "" : ",") + std::to_string(t);
    const auto input = save_lines(kSaveTick, 0, "x") + load_lines(kLoadTick, 0);
    const auto r =
        run_headless(dir, kAfterLoad + 25, input, {"--new-game", "--out", dir, "--shot-at", shots});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto pixel = [&](int tick) {
        graphics::PngImage shot;
        std::string error;
        EXPECT_TRUE(
            graphics::read_png(dir + "/shot-" + std::to_string(tick) + ".png", shot, &error))
            << error;
        return shot.pixels.empty() ? 0u : shot.pixels[5 * 640 + 5];
    };
    const auto tint = [](uint32_t px, int k) {
        uint32_t out = px & 0xFF000000u;
        for (int shift : {0, 8, 16}) {
            const uint32_t v = (px >> shift) & 0xFF;
            out |= ((v * static_cast<uint32_t>(255 - k)) >> 8) << shift;
        }
        return out;
    };
    const uint32_t scene = pixel(kLoadTick);
    uint32_t expected = scene;
    for (int a = 0; a < 10; ++a) {
        expected = tint(expected, a * 25);
        EXPECT_EQ(pixel(kAfterLoad + a), expected) << "darkening tick " << a;
    }
    for (int a = 11; a <= 22; ++a) {
        const int b = std::max(0, 505 - 25 * a);
        EXPECT_EQ(pixel(kAfterLoad + a), b > 0 ? tint(scene, b) : scene)
            << "brightening tick " << a;
    }
}

const char* kChoiceScene = R"(
label 0
    LOAD_PICTURE 0, "部屋"
    TRANSITION_SPEED 0
    DRAW
    CLEAR_CHOICES
    ADD_CHOICE 7, "海へ行く"
    ADD_CHOICE 9, "部屋に残る"
    WAIT_CHOICE
    PUSH_FLAG 0
    PUSH 9
    EQUAL
    IF_TRUE
    GOTO_LABEL 20
    TEXT "海へ。"
    CLICK_WAIT
    END
label 20
    TEXT "部屋に残った。"
    CLICK_WAIT
    END
)";

TEST(SaveLoad, ChoiceSavePlaysOneBranchThenTheOther) {
    const auto dir = make_game("save_choice", kChoiceScene);
    // y 395 is the second choice box in this fixture's system archive; after the load the
    // arrow keys pick the first.
    const auto input =
        save_lines(10, 1, "分かれ道") +
        std::vector<std::string>{at(20, "mousedown 200 395"), at(21, "mouseup 200 395")} +
        load_lines(40, 1) +
        std::vector<std::string>{at(75, "key DOWN"), at(76, "key DOWN"), at(78, "key RETURN")};
    const auto r =
        run_headless(dir, 100, input, {"--new-game", "--out", dir, "--state-at", "30,60"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(state_at(dir, 30), R"("message_text":"部屋に残った。")"))
        << state_at(dir, 30);
    const std::string choosing = state_at(dir, 60);
    EXPECT_EQ(json_int(choosing, "mode_id"), 42) << choosing;
    EXPECT_TRUE(contains(choosing, R"("choice_list":[)"));
    EXPECT_TRUE(contains(r.state, R"("message_text":"海へ。")")) << r.state;
}

const char* kJump = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
    TEXT "一"
    CLICK_WAIT
    GOTO_LABEL 5
label 5
    TEXT "二"
    CLICK_WAIT
    END
)";

// The auto-save at a jump resumes with the instruction after the jump.
TEST(SaveLoad, AutoSaveAtAJumpResumesAfterIt) {
    const auto dir = make_game("save_jump", kJump);
    const auto r =
        run_headless(dir, 120,
                     std::vector<std::string>{at(30, "click 300 200"), at(60, "click 300 200")} +
                         load_lines(70, 99),
                     {"--new-game", "--out", dir, "--state-at", "75"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "last_any_saved_slot"), 100);
    EXPECT_EQ(json_int(state_at(dir, 75), "mode_id"), 34);
    EXPECT_TRUE(contains(r.state, R"("message_text":"二")")) << r.state;
    EXPECT_EQ(json_int(r.state, "mode_id"), 17);
    // The save carries no log: the backlog starts again with the message the load restored.
    EXPECT_TRUE(contains(state_at(dir, 75), R"("message_log":["一"])")) << state_at(dir, 75);
    EXPECT_TRUE(contains(r.state, R"("message_log":["一","二"])")) << r.state;
}

// A save made while an instruction is still running (the script's end, which waits for
// ever) runs that instruction again after loading, at the place it was saved.
TEST(SaveLoad, InterruptedInstructionRunsAgainAfterLoading) {
    const auto dir = make_game("save_end", kJump);
    const auto input = std::vector<std::string>{at(30, "click 300 200"), at(60, "click 300 200")} +
                       save_lines(70, 2, "終わり") +
                       std::vector<std::string>{at(80, "menu new"), at(80, "answer yes")} +
                       load_lines(100, 2);
    const auto r =
        run_headless(dir, 160, input, {"--new-game", "--out", dir, "--state-at", "65,90"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string saved = state_at(dir, 65);
    EXPECT_EQ(json_int(saved, "mode_id"), 38) << saved;
    const std::string restarted = state_at(dir, 90);
    EXPECT_TRUE(contains(restarted, R"("message_text":"一")")) << restarted;
    EXPECT_EQ(json_int(r.state, "mode_id"), 38) << r.state;
    EXPECT_EQ(json_value(r.state, "position"), json_value(saved, "position"));
    EXPECT_TRUE(contains(json_value(r.state, "position"), R"("label":5)")) << r.state;
    EXPECT_TRUE(contains(r.state, R"("message_text":"二")")) << r.state;
}

const char* kSlowTransition = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 6
    DRAW
    TEXT "着いた。"
    CLICK_WAIT
    END
)";

// Saved while a transition runs: after loading, the script goes on with the instruction
// after it.
TEST(SaveLoad, TransitionSaveContinuesWithTheNextInstruction) {
    const auto dir = make_game("save_transition", kSlowTransition);
    const auto input = save_lines(2, 5, "途中") + load_lines(60, 5);
    const auto r =
        run_headless(dir, 110, input, {"--new-game", "--out", dir, "--state-at", "2,20,40,87"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(state_at(dir, 2), "mode_id"), 39) << "the save is made mid-transition";
    EXPECT_EQ(json_int(state_at(dir, 20), "mode_id"), 39) << "the transition takes a while";
    EXPECT_TRUE(contains(state_at(dir, 40), R"("message_text":"着いた。")"));
    // Right after the after-load screen the message runs; the transition is not redone.
    EXPECT_NE(json_int(state_at(dir, 87), "mode_id"), 39) << state_at(dir, 87);
    EXPECT_EQ(json_int(r.state, "mode_id"), 17) << r.state;
    EXPECT_TRUE(contains(r.state, R"("message_text":"着いた。")")) << r.state;
    EXPECT_TRUE(std::filesystem::exists(dir + "/SAVE5dat"));
}

struct Damage {
    const char* name;
    size_t offset;  // where the saved file is changed
    std::vector<uint8_t> bytes;
    size_t keep;  // when not 0, the file is cut to this length
    const char* reason;
};

class RefusedSave : public ::testing::TestWithParam<Damage> {};

// A damaged, foreign or cut file is refused: the box says why, the dialog ends and the
// game goes on where the player was.
TEST_P(RefusedSave, LeavesTheGameAsItWas) {
    const Damage& d = GetParam();
    const auto dir = make_game(std::string("refused_") + d.name, kTwoLinesScene);
    const auto saved = run_headless(dir, 45, save_lines(kSaveTick, 2, "x"), {"--new-game"});
    ASSERT_EQ(saved.exit_code, 0) << saved.output;
    auto bytes = read_bytes(dir + "/SAVE2dat");
    ASSERT_GT(bytes.size(), 1000u);
    for (size_t i = 0; i < d.bytes.size(); ++i) bytes[d.offset + i] = d.bytes[i];
    if (d.keep) bytes.resize(d.keep);
    write_bytes(dir + "/SAVE5dat", bytes);

    const auto r =
        run_headless(dir, 70, std::vector<std::string>{at(50, "click 300 200")} + load_lines(60, 5),
                     {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, "読み込みに失敗しました\\n")) << r.state;
    EXPECT_TRUE(contains(r.state, d.reason)) << r.state;
    EXPECT_TRUE(contains(r.state, R"("message_text":"波の音が聞こえる。")")) << r.state;
    EXPECT_EQ(json_int(r.state, "mode_id"), 17);
    EXPECT_TRUE(contains(r.state, R"("dialog":null)"));
    EXPECT_EQ(read_bytes(dir + "/SAVE5dat"), bytes) << "a refused file is left as it is";
}

// Offsets: title 0, version 24, mode_id 432, the script position after the flags,
// stacks, destinations, choices, font slot and texts.
INSTANTIATE_TEST_SUITE_P(Files, RefusedSave,
                         ::testing::Values(Damage{"foreign_title", 3, {'X'}, 0, ""},
                                           Damage{"other_version", 24, {'2'}, 0, ""},
                                           Damage{"truncated", 0, {}, 5000, ""},
                                           Damage{"unsaveable_mode", 432, {60}, 0, "mode 60"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lv::test::story
