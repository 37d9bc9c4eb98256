// The story played end to end by the headless program: messages typed at each speed,
// choices taken with the mouse and the keyboard, transitions, the eye-catch, the shake,
// the hidden message window and skipping of read text. Key frames are golden images.
#include <gtest/gtest.h>

#include "game/menu_model.h"
#include "story_game.h"
#include "support/game_folder.h"
#include "support/golden_image.h"
#include "support/state_json.h"

namespace {

using lv::test::contains;
using lv::test::menu_item;
using lv::test::run_headless;
using lv::test::story::GameOptions;
using lv::test::story::json_int;
using lv::test::story::json_value;
using lv::test::story::make_game;

const std::string kGolden = LV_TEST_DATA "/story/";

// The window's picture at the end of tick `tick` of a run that asked for it.
::testing::AssertionResult shot_matches(const std::string& dir, int tick,
                                        const std::string& golden) {
    return lv::test::shot_matches_golden(dir, tick, kGolden + golden);
}

// --- messages ----------------------------------------------------------------------

const char* kTwoLines = R"(
label 0
    LOAD_PICTURE 0, "海"
    LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「こんにちは、海がきれいだね」"
    CLICK_WAIT
    TEXT "波の音が聞こえる。\n遠くで船の汽笛が鳴った。"
    CLICK_WAIT
    END
)";

struct TypingCase {
    const char* name;
    int speed;
    int ticks;           // run length
    int position;        // text_position at the end
    int mode_id;         // 40 typing, 17 waiting for the click
    const char* golden;  // shot of the last tick
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, SpeakerLineComesIntoViewAtTheSpeed) {
    const TypingCase& c = GetParam();
    GameOptions o;
    o.message_speed = c.speed;
    const auto dir = make_game(std::string("typing-") + c.name, kTwoLines, o);
    const auto r =
        run_headless(dir, c.ticks, {}, {"--new-game", "--shot-at", std::to_string(c.ticks - 1)});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "text_position"), c.position) << r.state;
    EXPECT_EQ(json_int(r.state, "mode_id"), c.mode_id);
    EXPECT_EQ(json_value(r.state, "speaker_name"), "\"ハナ\"");
    EXPECT_EQ(json_value(r.state, "message_text"), "\"こんにちは、海がきれいだね\"");
    EXPECT_EQ(json_value(r.state, "message_log"), "[\"ハナ\\n「こんにちは、海がきれいだね」\"]");
    // The speaker is the character on screen: balloon window with name plate.
    EXPECT_EQ(json_int(r.state, "window_kind"), 2);
    EXPECT_TRUE(shot_matches(dir, c.ticks - 1, c.golden));
}

INSTANTIATE_TEST_SUITE_P(
    Speeds, Typing,
    ::testing::Values(
        // Speed 0: the whole text on the first tick (its length + 1 is the position).
        TypingCase{"speed0", 0, 1, 27, 40, "speaker_whole.png"},
        // Speed 2: a character every tick.
        TypingCase{"speed2", 2, 5, 5, 40, "speaker_typing.png"},
        // The thirteenth character on tick 12; the click wait runs from tick 13.
        TypingCase{"speed2_done", 2, 14, 13, 17, "speaker_click_wait.png"},
        // Speed 6: a character every fifth tick.
        TypingCase{"speed6", 6, 10, 2, 40, "speaker_slow.png"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Typing, ClickCompletesTheTextAndTheNextClickShowsNarration) {
    const auto dir = make_game("narration", kTwoLines);
    // Tick 3: the press shows the rest at once; it is not also taken by the click wait.
    // Tick 6: the click wait continues; the narration starts on tick 7.
    const auto r = run_headless(dir, 10, {"3 click 300 200", "6 click 300 200"},
                                {"--new-game", "--shot-at", "4,9"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_value(r.state, "speaker_name"), "\"\"");
    EXPECT_EQ(json_value(r.state, "message_text"),
              "\"波の音が聞こえる。\\n遠くで船の汽笛が鳴った。\"");
    EXPECT_EQ(json_int(r.state, "text_position"), 3);
    EXPECT_EQ(json_int(r.state, "window_kind"), 1);
    EXPECT_TRUE(contains(r.state,
                         "\"message_log\":[\"ハナ\\n「こんにちは、海がきれいだね」\","
                         "\"波の音が聞こえる。\\n遠くで船の汽笛が鳴った。\"]"))
        << r.state;
    EXPECT_TRUE(shot_matches(dir, 4, "speaker_click_wait_early.png"));
    EXPECT_TRUE(shot_matches(dir, 9, "narration_typing.png"));
}

// --- choices -----------------------------------------------------------------------

const char* kChoice = R"(
label 0
    LOAD_PICTURE 0, "部屋"
    TRANSITION_SPEED 0
    DRAW
    CLEAR_CHOICES
    ADD_CHOICE 7, "海へ行く"
    ADD_CHOICE 9, "部屋に残る"
    ADD_CHOICE 200, "眠る"
    ADD_CHOICE 4, "四つ目は出ない"
    WAIT_CHOICE
    PUSH_FLAG 0
    PUSH 9
    EQUAL
    IF_TRUE
    GOTO_LABEL 20
    PUSH_FLAG 0
    PUSH 7
    EQUAL
    IF_TRUE
    GOTO_LABEL 10
    TEXT "眠った。"
    END
label 10
    TEXT "海へ。"
    END
label 20
    TEXT "部屋に残った。"
    END
)";

struct ChoiceCase {
    const char* name;
    std::vector<std::string> input;
    int flag;             // normal flag 0 afterwards, -1: no choice taken
    const char* message;  // the branch's message
};

class Choice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(Choice, TakesTheChoiceAndBranchesOnFlagZero) {
    const ChoiceCase& c = GetParam();
    const auto dir = make_game(std::string("choice-") + c.name, kChoice);
    const auto r = run_headless(dir, 12, c.input, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string normal = json_value(json_value(r.state, "flags"), "normal");
    if (c.flag < 0) {
        EXPECT_EQ(json_int(r.state, "mode_id"), 42);
        EXPECT_EQ(normal, "{}");
        EXPECT_EQ(json_value(r.state, "message_text"), "\"\"");
        return;
    }
    EXPECT_EQ(normal, "{\"0\":" + std::to_string(c.flag) + "}");
    EXPECT_EQ(json_value(r.state, "message_text"), std::string("\"") + c.message + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Choice,
    ::testing::Values(
        ChoiceCase{"release_over_second",
                   {"2 mousedown 100 395", "3 mouseup 100 395"},
                   9,
                   "部屋に残った。"},
        // Pressed over the first, released over the second: the second is taken.
        ChoiceCase{"press_first_release_second",
                   {"2 mousedown 100 360", "3 mouseup 100 395"},
                   9,
                   "部屋に残った。"},
        // Released outside every choice: none is taken, the mode waits.
        ChoiceCase{"release_outside", {"2 mousedown 100 395", "3 mouseup 100 100"}, -1, ""},
        // Down from nowhere goes to the first, down again to the second; Enter takes it.
        ChoiceCase{
            "arrows_and_enter", {"1 key DOWN", "3 key DOWN", "5 key RETURN"}, 9, "部屋に残った。"},
        // Up from nowhere goes to the last shown (the third); its number is 200.
        ChoiceCase{"up_wraps_to_last", {"1 key UP", "3 key RETURN"}, 200, "眠った。"},
        // Down past the third wraps to the first.
        ChoiceCase{"down_wraps_to_first", {"1 key UP", "3 key DOWN", "5 key RETURN"}, 7, "海へ。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Choice, ShowsUpToThreeChoicesWithTheHoverHighlight) {
    const auto dir = make_game("choice-look", kChoice);
    // The key moves the mouse on tick 1; the highlight follows on tick 2.
    const auto r = run_headless(dir, 5, {"1 key DOWN", "4 mousedown 200 395"},
                                {"--new-game", "--shot-at", "0,2,4"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "mode_id"), 42);
    EXPECT_EQ(json_int(r.state, "font_slot"), 1);
    EXPECT_TRUE(contains(r.state,
                         "\"choices\":[{\"text\":\"海へ行く\",\"number\":7},"
                         "{\"text\":\"部屋に残る\",\"number\":9},"
                         "{\"text\":\"眠る\",\"number\":200},"
                         "{\"text\":\"四つ目は出ない\",\"number\":4}]"))
        << r.state;
    EXPECT_TRUE(shot_matches(dir, 0, "choice_none.png"));
    EXPECT_TRUE(shot_matches(dir, 2, "choice_hover_first.png"));
    EXPECT_TRUE(shot_matches(dir, 4, "choice_pressed_second.png"));
}

// --- transitions -------------------------------------------------------------------

// A cut to the sea with a message, then a transition to the room at the given kind.
std::string transition_script(const char* speed_line) {
    return std::string(R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
    TEXT "一"
    CLICK_WAIT
    LOAD_PICTURE 0, "部屋"
    )") + speed_line +
           R"(
    DRAW
    TEXT "二"
    CLICK_WAIT
    END
)";
}

struct TransitionCase {
    const char* name;
    const char* speed_line;
    std::vector<std::string> input;
    int ticks;
    int mode_id;       // 39 while the transition runs
    int mode_counter;  // its level then
};

class Transition : public ::testing::TestWithParam<TransitionCase> {};

TEST_P(Transition, RunsAtItsSpeed) {
    const TransitionCase& c = GetParam();
    const auto dir =
        make_game(std::string("transition-") + c.name, transition_script(c.speed_line));
    // The click on tick 2 ends the first click wait; the transition starts on tick 3.
    std::vector<std::string> input = {"2 click 300 200"};
    input.insert(input.end(), c.input.begin(), c.input.end());
    const auto r = run_headless(dir, c.ticks, input, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_int(r.state, "mode_id"), c.mode_id) << r.state;
    if (c.mode_id == 39) {
        EXPECT_EQ(json_int(r.state, "mode_counter"), c.mode_counter);
        EXPECT_EQ(menu_item(r.state, lv::game::cmd::HideWindow), "grayed");
    } else {
        EXPECT_EQ(json_value(r.state, "message_text"), "\"二\"");
        EXPECT_EQ(json_int(r.state, "next_transition"), 0);
        EXPECT_EQ(menu_item(r.state, lv::game::cmd::HideWindow), "enabled");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Transition,
    ::testing::Values(
        // Kind 1 is a cut: the next message is typed on the same tick.
        TransitionCase{"cut", "TRANSITION_SPEED 0", {}, 4, 40, 0},
        // Kind 6: step 8, so 32 ticks; after 18 ticks of it the level is 144.
        TransitionCase{"slow_fixed", "TRANSITION_SPEED 5", {}, 21, 39, 144},
        // A fixed kind is not shortened by a click.
        TransitionCase{"slow_fixed_click", "TRANSITION_SPEED 5", {"10 click 300 200"}, 21, 39, 144},
        TransitionCase{"slow_fixed_done", "TRANSITION_SPEED 5", {}, 35, 40, 0},
        // The player's speed 2: 64 per tick; two ticks in the level is 128.
        TransitionCase{"default", "NOP", {}, 5, 39, 128},
        // A click shortens the player's speed at once.
        TransitionCase{"default_click", "NOP", {"4 click 300 200"}, 5, 40, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transition, BlendsTheOldFrameIntoTheNew) {
    const auto dir = make_game("transition-look", transition_script("TRANSITION_SPEED 5"));
    const auto r = run_headless(dir, 20, {"2 click 300 200"}, {"--new-game", "--shot-at", "18"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(shot_matches(dir, 18, "transition_half.png"));
}

// --- eye-catch and shake ---------------------------------------------------------------

const char* kEyeCatch = R"(
label 0
    LOAD_PICTURE 0, "海"
    LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
    TRANSITION_SPEED 0
    DRAW
    SPECIAL_EFFECT 1, "一日目", "部屋", "NO NAME"
    TEXT "次の日。"
    CLICK_WAIT
    END
)";

TEST(EyeCatch, SlidesThePanelAcrossWhileTheSceneChanges) {
    const auto dir = make_game("eyecatch", kEyeCatch);
    // The panel enters on tick 0 (step -10), covers the screen on tick 10, leaves on 20.
    const auto mid = run_headless(dir, 7, {}, {"--new-game", "--shot-at", "5"});
    ASSERT_EQ(mid.exit_code, 0) << mid.output;
    EXPECT_EQ(json_int(mid.state, "mode_id"), 48);
    EXPECT_EQ(json_int(mid.state, "mode_counter"), -3);
    EXPECT_EQ(menu_item(mid.state, lv::game::cmd::Save), "grayed");
    EXPECT_TRUE(shot_matches(dir, 5, "eyecatch_entering.png"));

    const auto r = run_headless(dir, 22, {}, {"--new-game", "--shot-at", "10,15"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_value(r.state, "message_text"), "\"次の日。\"");
    EXPECT_EQ(menu_item(r.state, lv::game::cmd::Save), "enabled");
    // The room behind it; the character and event layers were hidden.
    EXPECT_TRUE(contains(r.state,
                         "\"layers\":[{\"shown\":true,\"index\":1,\"name\":\"\"},"
                         "{\"shown\":false,\"index\":-1,\"name\":\"\"},"
                         "{\"shown\":false,\"index\":-1,\"name\":\"\"}]"))
        << r.state;
    EXPECT_TRUE(shot_matches(dir, 10, "eyecatch_covering.png"));
    EXPECT_TRUE(shot_matches(dir, 15, "eyecatch_leaving.png"));
}

const char* kShake = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
    SPECIAL_EFFECT 0, "1"
    TEXT "ハナ「きゃっ！」"
    CLICK_WAIT
    END
)";

TEST(Shake, RunsFifteenFramesWithTheWholeMessage) {
    const auto dir = make_game("shake", kShake);
    const auto during = run_headless(dir, 10, {}, {"--new-game"});
    ASSERT_EQ(during.exit_code, 0) << during.output;
    EXPECT_EQ(json_int(during.state, "mode_id"), 10);
    EXPECT_EQ(json_int(during.state, "mode_counter"), 10);
    EXPECT_EQ(json_int(during.state, "shake_axis"), 2);
    EXPECT_EQ(json_int(during.state, "text_position"), 9);  // the whole text at once
    EXPECT_EQ(menu_item(during.state, lv::game::cmd::Save), "grayed");

    const auto after = run_headless(dir, 16, {}, {"--new-game"});
    EXPECT_EQ(json_int(after.state, "mode_id"), 17);
    EXPECT_EQ(json_int(after.state, "shake_axis"), 0);
    EXPECT_EQ(menu_item(after.state, lv::game::cmd::Save), "enabled");
}

// --- hidden window and skipping ----------------------------------------------------

TEST(HiddenWindow, RightClickHidesItAndTheNextClickBringsItBack) {
    GameOptions o;
    o.message_speed = 6;
    const auto dir = make_game("hidden", kTwoLines, o);
    // Typing: a character on ticks 4 and 9; the right click on tick 10 freezes it.
    const auto hidden = run_headless(dir, 30, {"10 rclick 300 200"}, {"--new-game"});
    ASSERT_EQ(hidden.exit_code, 0) << hidden.output;
    EXPECT_EQ(json_value(hidden.state, "window_hidden"), "true");
    EXPECT_EQ(menu_item(hidden.state, lv::game::cmd::HideWindow), "enabled checked");
    EXPECT_EQ(json_int(hidden.state, "text_position"), 2);

    // The click on tick 30 only brings the window back; typing goes on from there.
    const auto back =
        run_headless(dir, 36, {"10 rclick 300 200", "30 click 300 200"}, {"--new-game"});
    EXPECT_EQ(json_value(back.state, "window_hidden"), "false");
    EXPECT_EQ(menu_item(back.state, lv::game::cmd::HideWindow), "enabled");
    EXPECT_EQ(json_int(back.state, "mode_id"), 40);
    EXPECT_EQ(json_int(back.state, "text_position"), 3);
}

TEST(HiddenWindow, CancelDuringTheClickWaitHidesInsteadOfContinuing) {
    GameOptions o;
    o.message_speed = 0;
    const auto dir = make_game("hidden-wait", kTwoLines, o);
    const auto r = run_headless(dir, 6, {"3 key SPACE"}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_value(r.state, "window_hidden"), "true");
    EXPECT_EQ(json_int(r.state, "mode_id"), 17);
    EXPECT_EQ(json_value(r.state, "speaker_name"), "\"ハナ\"");
}

// Opening a menu of the bar takes the press that came with it: the click wait does not
// see it. The same press alone continues the story.
TEST(MenuBar, OpeningAMenuTakesThePressThatCameWithIt) {
    struct Case {
        std::vector<std::string> input;
        const char* message;
    };
    const Case cases[] = {
        {{"3 click 300 200", "6 keydown RETURN"},
         "\"波の音が聞こえる。\\n遠くで船の汽笛が鳴った。\""},
        {{"3 click 300 200", "6 keydown RETURN", "6 menu fullscreen"},
         "\"こんにちは、海がきれいだね\""},
    };
    for (const auto& c : cases) {
        const auto dir = make_game("menu-enter", kTwoLines);
        const auto r = run_headless(dir, 10, c.input, {"--new-game"});
        ASSERT_EQ(r.exit_code, 0) << r.output;
        EXPECT_EQ(json_value(r.state, "message_text"), c.message) << c.input.size();
    }
}

const char* kTwoPasses = R"(
label 0
    TEXT "一つ目"
    CLICK_WAIT
    TEXT "二つ目"
    CLICK_WAIT
    PUSH_FLAG 5
    IF_TRUE
    GOTO_LABEL 2
    PUSH 1
    POP_FLAG 5
    GOTO_LABEL 0
label 2
    TEXT "新しい文"
    CLICK_WAIT
    END
)";

TEST(SkipRead, SecondPassSkipsReadTextAndStopsAtUnreadText) {
    const auto dir = make_game("skip", kTwoPasses);
    // First pass: three ticks per message, clicks on ticks 3 and 7; the jump back to the
    // start is read on tick 8, where the second pass begins. Ctrl+A on tick 9 turns
    // skipping on.
    const std::vector<std::string> input = {"3 click 300 200", "7 click 300 200",
                                            "9 keydown CONTROL", "9 key A", "10 keyup CONTROL"};
    const auto skipping = run_headless(dir, 10, input, {"--new-game"});
    ASSERT_EQ(skipping.exit_code, 0) << skipping.output;
    EXPECT_EQ(json_value(skipping.state, "skip_read"), "true");
    EXPECT_EQ(menu_item(skipping.state, lv::game::cmd::SkipRead), "enabled checked");
    EXPECT_EQ(menu_item(skipping.state, lv::game::cmd::Save), "grayed");
    // The read message is shown whole at once.
    EXPECT_EQ(json_value(skipping.state, "message_text"), "\"一つ目\"");
    EXPECT_EQ(json_int(skipping.state, "text_position"), 7);

    // One more tick passes the click wait and the second message; the next one
    // passes that click wait and reaches unread text, which stops skipping.
    const auto fresh = make_game("skip-on", kTwoPasses);
    const auto r = run_headless(fresh, 12, input, {"--new-game"});
    EXPECT_EQ(json_value(r.state, "skip_read"), "false");
    EXPECT_EQ(menu_item(r.state, lv::game::cmd::SkipRead), "enabled");
    EXPECT_EQ(menu_item(r.state, lv::game::cmd::Save), "enabled");
    EXPECT_EQ(json_value(r.state, "message_text"), "\"新しい文\"");
    EXPECT_EQ(json_int(r.state, "mode_id"), 40);
    EXPECT_EQ(json_int(r.state, "text_position"), 1);
    EXPECT_EQ(json_value(r.state, "message_log"),
              "[\"一つ目\",\"二つ目\",\"一つ目\",\"二つ目\",\"新しい文\"]");
}

}  // namespace

// --- voices ------------------------------------------------------------------------

const char* kVoices = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「一」"
    CLICK_WAIT
    TEXT "僕「二」"
    CLICK_WAIT
    TEXT "地の文"
    CLICK_WAIT
    SYSTEM_CALL "10"
    TEXT "声のある地の文"
    CLICK_WAIT
    END
)";

struct VoiceCase {
    int ticks;
    int entry;         // the voice channel's current entry
    bool force_voice;  // still pending
    const char* message;
};

class VoiceRule : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceRule, OnlyVoicedLinesMoveTheVoiceOn) {
    const VoiceCase& c = GetParam();
    GameOptions o;
    o.message_speed = 0;
    o.voices = true;
    const auto dir = make_game("voices-" + std::to_string(c.ticks), kVoices, o);
    // Each message is shown on one tick and waits from the next; clicks come third.
    const auto r = run_headless(
        dir, c.ticks, {"2 click 300 200", "5 click 300 200", "8 click 300 200", "11 click 300 200"},
        {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const std::string sound = json_value(r.state, "sound");
    EXPECT_EQ(json_int(sound, "voice_entry"), c.entry) << sound;
    EXPECT_EQ(json_value(r.state, "force_voice"), c.force_voice ? "true" : "false");
    EXPECT_EQ(json_value(r.state, "message_text"), std::string("\"") + c.message + "\"");
}

INSTANTIATE_TEST_SUITE_P(
    Lines, VoiceRule,
    ::testing::Values(
        // The spoken line plays the first entry; its click moves to the second.
        VoiceCase{2, 1, false, "一"}, VoiceCase{4, 2, false, "二"},
        // An unvoiced speaker and plain narration leave the voice where it is.
        VoiceCase{7, 2, false, "地の文"}, VoiceCase{10, 2, true, "声のある地の文"},
        // Narration with a voice takes the entry and its click moves on.
        VoiceCase{12, 3, false, "声のある地の文"}),
    [](const auto& info) { return "after_" + std::to_string(info.param.ticks) + "_ticks"; });

// --- starting ------------------------------------------------------------------------

TEST(NewGame, CtrlNStartsTheStoryFromTheWaitingTitle) {
    GameOptions o;
    o.message_speed = 0;
    const auto dir = make_game("ctrl-n", kTwoLines, o);
    const auto idle = run_headless(dir, 3);
    ASSERT_EQ(idle.exit_code, 0) << idle.output;
    EXPECT_EQ(json_value(idle.state, "message_text"), "\"\"");

    const auto r = run_headless(dir, 4, {"1 keydown CONTROL", "1 key N", "2 keyup CONTROL"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(json_value(r.state, "message_text"), "\"こんにちは、海がきれいだね\"");
    EXPECT_EQ(json_int(r.state, "mode_id"), 17);
}

// --- immediate instructions ------------------------------------------------------------

struct ImmediateCase {
    const char* name;
    const char* lines;     // run before END
    const char* expected;  // a fragment of the state dump
};

class Immediate : public ::testing::TestWithParam<ImmediateCase> {};

TEST_P(Immediate, ChangesTheState) {
    const ImmediateCase& c = GetParam();
    const auto dir = make_game(std::string("immediate-") + c.name,
                               std::string("label 0\n") + c.lines + "\n    END\n");
    const auto r = run_headless(dir, 1, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, c.expected)) << r.state;
    EXPECT_EQ(json_value(r.state, "fault"), "\"\"");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Immediate,
    ::testing::Values(
        // The same pair twice is recorded once; one name records "NO NAME".
        ImmediateCase{"seen_pictures",
                      R"(LOAD_PICTURE 2, "イベント", "夕日"
                         LOAD_PICTURE 2, "イベント", "夕日"
                         LOAD_PICTURE 2, "イベント"
                         LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME")",
                      R"("seen_pictures":[["イベント","夕日"],["イベント","NO NAME"]])"},
        ImmediateCase{"font", "SET_FONT 2", R"("font_slot":3)"},
        ImmediateCase{"font_unknown_keeps", "SET_FONT -2\n SET_FONT 3", R"("font_slot":5)"},
        ImmediateCase{"transition_speed_limit", "TRANSITION_SPEED 9", R"("next_transition":6)"},
        // Presets: a white background, the character hidden again.
        ImmediateCase{"presets",
                      R"(LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
                         PRESET 0, 2
                         PRESET 1, 0)",
                      R"("layers":[{"shown":true,"index":-1,"name":""},)"
                      R"({"shown":false,"index":-1,"name":""},)"},
        ImmediateCase{"character_layer_name", R"(LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME")",
                      R"({"shown":true,"index":2,"name":"ハナ"})"},
        // Eye-catch with four arguments: the background from the next two, no others.
        ImmediateCase{
            "eyecatch_four_arguments",
            R"(LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
                         SPECIAL_EFFECT 1, "一日目", "部屋", "NO NAME", "ハナ")",
            R"("layers":[{"shown":true,"index":1,"name":""},)"
            R"({"shown":false,"index":-1,"name":""},{"shown":false,"index":-1,"name":""}])"},
        ImmediateCase{"effect_arguments_kept", R"(SPECIAL_EFFECT 9, "a", "b")",
                      R"("effect_arguments":["a","b"])"},
        ImmediateCase{"text_window_flag", R"(SPECIAL_EFFECT 3, "1")", R"("text_window_flag":true)"},
        // The plain fade to white hides the upper layers and starts the transition.
        ImmediateCase{
            "plain_fade_white",
            R"(LOAD_PICTURE 1, "ハナ", "笑顔", "NO NAME"
                         SPECIAL_EFFECT 2, "1")",
            R"("layers":[{"shown":true,"index":-1,"name":""},)"
            R"({"shown":false,"index":-1,"name":""},{"shown":false,"index":-1,"name":""}])"},
        ImmediateCase{"choices_discarded",
                      "ADD_CHOICE 1, \"a\"\n CLEAR_CHOICES\n ADD_CHOICE 2, \"b\"",
                      R"("choices":[{"text":"b","number":2}])"}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// A voice the content file places in an extra archive plays from there, under the voice
// number the file gives it; the next ordinary voice comes from the main archive again.
TEST(ExtraVoices, PlayFromTheArchiveTheContentFileNames) {
    GameOptions o;
    o.message_speed = 0;
    o.voices = true;
    o.extra_voices = true;
    o.content = std::string(lv::test::story::kDefaultContent) + R"(
[[voice.extra]]
archive = "voice/up_b.vbd"
entry = "X1"
number = -2
)";
    const auto dir = make_game("extra-voice", R"(
label 0
    VOICE 0, "X1"
    TEXT "ハナ「特別な声」"
    CLICK_WAIT
    VOICE 0, "V2"
    TEXT "ハナ「いつもの声」"
    CLICK_WAIT
    END
)",
                               o);
    const auto first = run_headless(dir, 3, {}, {"--new-game"});
    ASSERT_EQ(first.exit_code, 0) << first.output;
    const std::string sound = json_value(first.state, "sound");
    EXPECT_EQ(json_value(sound, "voice_archive"), "\"voice/up_b.vbd\"") << sound;
    EXPECT_EQ(json_int(sound, "extra_voice_row"), 1) << sound;
    EXPECT_EQ(json_int(sound, "voice_number"), -2) << sound;

    const auto second = run_headless(dir, 8, {"3 click 300 200"}, {"--new-game"});
    ASSERT_EQ(second.exit_code, 0) << second.output;
    const std::string after = json_value(second.state, "sound");
    EXPECT_EQ(json_value(after, "voice_archive"), "\"voice/sound_b.vbd\"") << after;
    EXPECT_EQ(json_int(after, "extra_voice_row"), 0) << after;
    EXPECT_EQ(json_int(after, "voice_entry"), 2) << "V2, the second entry" << after;
}

}  // namespace
