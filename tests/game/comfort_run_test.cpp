// The comforts the original lacks, played in-process on the headless platform: the
// backlog over a click wait, auto-advance and skipping every text while Ctrl is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/auto_advance.h"
#include "game/held_skip.h"
#include "game/menu_model.h"
#include "game/story_modes.h"
#include "story_game.h"
#include "support/engine_run.h"
#include "support/game_folder.h"
#include "support/sjis.h"

namespace {

using lv::platform::InputEvent;
namespace vk = lv::platform::vk;
using Type = InputEvent::Type;
using lv::test::story::GameOptions;
using lv::test::story::make_game;

// Spoken lines by ハナ (voiced) between narration; `lines` messages in all, then a choice.
std::string scenario(int lines) {
    std::string s = R"(
label 0
    LOAD_PICTURE 0, "海"
    TRANSITION_SPEED 0
    DRAW
)";
    for (int i = 1; i <= lines; ++i) {
        s += i % 2 ? "    TEXT \"ハナ「" + std::to_string(i) + "つ目の言葉」\"\n"
                   : "    TEXT \"波の音が" + std::to_string(i) + "回聞こえる。\"\n";
        s += "    CLICK_WAIT\n";
    }
    s += R"(    CLEAR_CHOICES
    ADD_CHOICE 1, "海へ行く"
    ADD_CHOICE 2, "部屋に残る"
    WAIT_CHOICE
    TEXT "終わり"
    CLICK_WAIT
    END
)";
    return s;
}

InputEvent key_event(Type type, int code) {
    InputEvent ev;
    ev.type = type;
    ev.vk = code;
    return ev;
}

InputEvent right_button(Type type, int x, int y) {
    InputEvent ev = lv::test::EngineRun::mouse(type, x, y);
    ev.vk = vk::RButton;
    return ev;
}

InputEvent wheel_event(int steps) {
    InputEvent ev;
    ev.type = Type::MouseWheel;
    ev.value = steps;
    return ev;
}

// A new game of `lines` messages with the whole text shown at once.
class ComfortRun : public lv::test::EngineRun {
  public:
    ComfortRun(const std::string& name, int lines, bool voices = false)
        : EngineRun(make_game(name, scenario(lines), options(voices)), name) {
        engine().new_game();
    }
    static GameOptions options(bool voices) {
        GameOptions o;
        o.message_speed = 0;
        o.voices = voices;
        return o;
    }
    // Ticks until the click wait of message n (1-based) stands; clicks the earlier ones.
    void go_to_message(int n) {
        for (int guard = 0; guard < 2000; ++guard) {
            if (engine().mode_id == 17 && static_cast<int>(engine().message_log.size()) == n)
                return;
            if (engine().mode_id == 17)
                click(300, 200);
            else
                tick();
        }
        FAIL() << "message " << n << " never waited for a click";
    }
    void wheel(int steps) { tick({wheel_event(steps)}); }
    void press(int code) { key(code); }
    std::vector<uint32_t> screen_pixels() {
        const auto* p = engine().screen.pixels();
        return {p, p + engine().screen.pixel_count()};
    }
};

// --- backlog -----------------------------------------------------------------------

struct OpenClose {
    const char* name;
    bool page_up;    // else the wheel opens it
    const char* by;  // "wheel", "rclick", "escape"
};

class BacklogOpenClose : public ::testing::TestWithParam<OpenClose> {};

// The backlog opens over the click wait and shows the newest message at the bottom; every
// way of closing it brings back the picture exactly as it was, and the game goes on.
TEST_P(BacklogOpenClose, OpensOverTheClickWaitAndLeavesThePictureAsItWas) {
    const OpenClose& c = GetParam();
    ComfortRun run(std::string("backlog-") + c.name, 3);
    run.go_to_message(3);
    run.engine().settings.confirm_exit = 1;  // Escape would ask before ending the program
    const auto screen_before = run.screen_pixels();
    const auto window_before = run.platform().window_pixels();

    if (c.page_up)
        run.press(vk::Prior);
    else
        run.wheel(1);
    const auto& b = run.engine().backlog;
    ASSERT_TRUE(b.open);
    EXPECT_EQ(b.top, 0) << "three short messages fit on one screen";
    EXPECT_EQ(b.last_top, 0);
    EXPECT_EQ(b.rows.size(), 3u);
    EXPECT_NE(run.screen_pixels(), screen_before) << "the backlog is drawn over the picture";
    EXPECT_NE(run.platform().window_pixels(), window_before) << "and shown";
    // The game waits under it: no click icon step, no text.
    const int click_counter = run.engine().compositor.overlay().click_counter();
    run.tick();
    run.tick();
    EXPECT_EQ(run.engine().compositor.overlay().click_counter(), click_counter);

    if (std::string(c.by) == "wheel")
        run.wheel(-1);
    else if (std::string(c.by) == "rclick")
        run.tick({right_button(Type::MouseDown, 300, 200)});
    else
        run.tick({key_event(Type::KeyDown, vk::Escape)});
    EXPECT_FALSE(run.engine().backlog.open);
    EXPECT_EQ(run.screen_pixels(), screen_before);
    EXPECT_EQ(run.platform().window_pixels(), window_before);
    EXPECT_TRUE(run.platform().message_boxes().empty()) << "Escape did not ask to end";
    EXPECT_FALSE(run.engine().quit_requested());
    EXPECT_FALSE(run.engine().window_hidden) << "the right click went to the backlog only";

    run.tick({right_button(Type::MouseUp, 300, 200), key_event(Type::KeyUp, vk::Escape)});
    EXPECT_EQ(run.engine().mode_id, 17);
    run.click(300, 200);
    run.tick();
    EXPECT_NE(run.engine().mode_id, 17) << "the wait goes on to the choice after closing";
    EXPECT_EQ(run.engine().mode_id, 42);
}

INSTANTIATE_TEST_SUITE_P(Ways, BacklogOpenClose,
                         ::testing::Values(OpenClose{"wheel-wheel", false, "wheel"},
                                           OpenClose{"pageup-rclick", true, "rclick"},
                                           OpenClose{"wheel-escape", false, "escape"}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

TEST(Backlog, OpensOnlyUpAtAClickWait) {
    ComfortRun run("backlog-not-here", 2);
    run.go_to_message(2);
    run.wheel(-3);
    EXPECT_FALSE(run.engine().backlog.open) << "down does not open it";
    run.click(300, 200);
    ASSERT_EQ(run.engine().mode_id, 42);
    run.wheel(1);
    run.press(vk::Prior);
    EXPECT_FALSE(run.engine().backlog.open) << "not over a choice";
}

// Thirty messages do not fit: the backlog opens at the newest, and the wheel, the arrows
// and the page keys move the first entry shown, within 0..last_top.
TEST(Backlog, ScrollsByEntryAndByPageWithinTheLog) {
    ComfortRun run("backlog-scroll", 30);
    run.go_to_message(30);
    run.wheel(1);
    const auto& b = run.engine().backlog;
    ASSERT_TRUE(b.open);
    EXPECT_EQ(b.rows.size() + static_cast<size_t>(b.top), 30u) << "the newest is the last shown";
    const int last = b.last_top;
    ASSERT_GT(last, 10);
    const int page = static_cast<int>(b.rows.size());
    ASSERT_GT(page, 1);

    struct Step {
        const char* what;
        int expected_top;
    };
    const Step steps[] = {
        {"up", last - 1},
        {"wheel+3", last - 4},
        {"down", last - 3},
        {"pageup", last - 3 - page},
        {"pagedown", last - 3},
        {"pagedown", last},
        {"down", last},
        {"wheel+100", 0},
        {"up", 0},
        {"pageup", 0},
        {"wheel-2", 2},
    };
    for (const Step& s : steps) {
        const std::string w = s.what;
        if (w == "up") run.press(vk::Up);
        if (w == "down") run.press(vk::Down);
        if (w == "pageup") run.press(vk::Prior);
        if (w == "pagedown") run.press(vk::Next);
        if (w.starts_with("wheel")) run.wheel(std::stoi(w.substr(5)));
        ASSERT_TRUE(b.open) << w;
        EXPECT_EQ(b.top, s.expected_top) << w;
        EXPECT_LE(static_cast<size_t>(b.top) + b.rows.size(), 30u) << w;
    }
    // Down to the newest, then one step past it closes.
    run.wheel(-(last - 2));
    ASSERT_TRUE(b.open);
    EXPECT_EQ(b.top, last);
    run.wheel(-1);
    EXPECT_FALSE(b.open);
}

// The log keeps the newest hundred messages (held Ctrl takes the game through them).
TEST(Backlog, KeepsTheLastHundredMessages) {
    ComfortRun run("backlog-hundred", 103);
    run.tick({key_event(Type::KeyDown, vk::Control)});
    for (int i = 0; i < 1000 && run.engine().mode_id != 42; ++i) run.tick();
    ASSERT_EQ(run.engine().mode_id, 42);
    const auto& log = run.engine().message_log;
    ASSERT_EQ(log.size(), 100u);
    EXPECT_EQ(log[0].text, lv::test::sjis("波の音が4回聞こえる。")) << "1 to 3 are gone";
    EXPECT_EQ(log[99].text, lv::test::sjis("ハナ\n「103つ目の言葉」"));
}

// A click on a voiced entry plays that entry's voice again; narration has none; closing
// puts the voice channel back where the game had it.
TEST(Backlog, ClickOnAVoicedEntryPlaysItsVoiceAgain) {
    ComfortRun run("backlog-voice", 3, true);
    run.go_to_message(3);
    for (int i = 0; i < 30; ++i) run.tick();  // the third line's voice has ended
    const auto& log = run.engine().message_log;
    ASSERT_EQ(log.size(), 3u);
    ASSERT_TRUE(log[0].voice.has_value());
    EXPECT_EQ(*log[0].voice, 1);
    EXPECT_FALSE(log[1].voice.has_value()) << "narration has no voice";
    ASSERT_TRUE(log[2].voice.has_value());
    EXPECT_EQ(*log[2].voice, 2);
    const auto before = run.engine().sound.state();
    ASSERT_FALSE(before.voice_playing);
    EXPECT_EQ(before.voice_entry, 2);

    run.wheel(1);
    const auto& b = run.engine().backlog;
    ASSERT_TRUE(b.open);
    ASSERT_EQ(b.rows.size(), 3u);
    const auto centre = [&](int entry) {
        const auto& r = b.rows[static_cast<size_t>(entry - b.top)];
        return std::pair{r.x + r.w / 2, r.y + r.h / 2};
    };
    auto [nx, ny] = centre(1);
    run.click(nx, ny);
    EXPECT_FALSE(run.engine().sound.state().voice_playing) << "narration: nothing to play";
    auto [vx, vy] = centre(0);
    run.click(vx, vy);
    EXPECT_EQ(b.hovered, 0);
    const auto replay = run.engine().sound.state();
    EXPECT_TRUE(replay.voice_playing);
    EXPECT_EQ(replay.voice_entry, 1) << "the first line's voice";
    EXPECT_TRUE(b.open) << "a left click does not close it";

    run.tick({right_button(Type::MouseDown, vx, vy)});
    run.tick({right_button(Type::MouseUp, vx, vy)});
    ASSERT_FALSE(b.open);
    const auto after = run.engine().sound.state();
    EXPECT_FALSE(after.voice_playing);
    EXPECT_EQ(after.voice_entry, 2) << "the game's voice order is as it was";
}

// --- auto-advance ------------------------------------------------------------------

// Ticks from turning auto-advance on at a click wait until the wait lets the game go on.
int ticks_until_next(ComfortRun& run) {
    for (int n = 1; n <= 600; ++n) {
        run.tick();
        if (run.engine().current_mode() != lv::game::click_wait) return n;
    }
    return -1;
}

struct AutoCase {
    int speed;
    int message;  // 2: "波の音が2回聞こえる。" (11 characters), narration
    int ticks;    // until it goes on
};

class AutoAdvanceWithoutVoice : public ::testing::TestWithParam<AutoCase> {};

// Without a voice the wait is 1 s + 80 ms a character at speed 5, scaled by the speed.
TEST_P(AutoAdvanceWithoutVoice, WaitsForTheReadingTimeOfTheMessage) {
    const AutoCase& c = GetParam();
    ComfortRun run("auto-" + std::to_string(c.speed), 3);
    run.engine().comfort.auto_advance_speed = c.speed;
    run.go_to_message(c.message);
    run.engine().toggle_auto_advance();
    EXPECT_EQ(ticks_until_next(run), c.ticks);
    EXPECT_TRUE(run.engine().auto_advance) << "it stays on for the next message";
}

INSTANTIATE_TEST_SUITE_P(Speeds, AutoAdvanceWithoutVoice,
                         ::testing::Values(AutoCase{5, 2, 57},   // 1880 ms
                                           AutoCase{1, 2, 113},  // 3760 ms
                                           AutoCase{10, 2, 20},  // 658 ms
                                           AutoCase{5, 1,
                                                    45}));  // "1つ目の言葉", 6 characters: 1480 ms

// A voiced message waits for its voice to end, then half a second at speed 5.
TEST(AutoAdvance, WaitsForTheVoiceThenAPause) {
    ComfortRun run("auto-voice", 3, true);
    run.go_to_message(1);
    ASSERT_TRUE(run.engine().sound.state().voice_playing);
    run.engine().toggle_auto_advance();
    int voice_ticks = 0;
    while (run.engine().sound.state().voice_playing && voice_ticks < 100) {
        run.tick();
        ++voice_ticks;
        ASSERT_EQ(run.engine().message_log.size(), 1u) << "not before the voice has ended";
    }
    ASSERT_GT(voice_ticks, 3) << "the 0.3 s voice plays on the virtual clock";
    EXPECT_EQ(ticks_until_next(run), lv::game::after_voice_ticks(5));
    EXPECT_EQ(lv::game::after_voice_ticks(5), 15);
}

// A click turns it off (and still goes on, as a click does); a choice turns it off.
TEST(AutoAdvance, StopsAtAClickAndAtAChoice) {
    ComfortRun run("auto-stop", 3);
    run.go_to_message(1);
    // The 表示 menu's item turns it on and carries its check mark while it is on.
    run.engine().on_command(lv::game::cmd::AutoAdvance);
    EXPECT_TRUE(run.engine().auto_advance);
    EXPECT_TRUE(run.engine().menu.checked(lv::game::cmd::AutoAdvance));
    run.tick();
    run.click(300, 200);
    EXPECT_FALSE(run.engine().auto_advance);
    EXPECT_FALSE(run.engine().menu.checked(lv::game::cmd::AutoAdvance));
    run.go_to_message(2);
    run.engine().toggle_auto_advance();
    run.tick({key_event(Type::KeyDown, 'Q')});
    EXPECT_FALSE(run.engine().auto_advance) << "any key";
    run.tick({key_event(Type::KeyUp, 'Q')});

    run.engine().toggle_auto_advance();
    for (int i = 0; i < 300 && run.engine().mode_id != 42; ++i) run.tick();
    EXPECT_EQ(run.engine().mode_id, 42);
    EXPECT_EQ(run.engine().message_log.size(), 3u) << "messages 2 and 3 went by themselves";
    EXPECT_FALSE(run.engine().auto_advance);
    for (int i = 0; i < 60; ++i) run.tick();
    EXPECT_EQ(run.engine().mode_id, 42) << "the choice waits";
}

// --- skipping while Ctrl is held ---------------------------------------------------

TEST(HeldSkip, StartsAfterCtrlAloneAndStopsOnLettingGoOrAnotherKey) {
    lv::game::HeldSkip h;
    for (int i = 1; i < lv::game::HeldSkip::kStartTicks; ++i) EXPECT_FALSE(h.update(true)) << i;
    EXPECT_TRUE(h.update(true));
    EXPECT_TRUE(h.update(true));
    EXPECT_FALSE(h.update(false));
    h.update(true);
    h.block();
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(h.update(true));
    EXPECT_FALSE(h.update(false));
    EXPECT_FALSE(h.blocked()) << "letting go lifts the block";
}

// Held Ctrl passes unread messages without a click and stops at the choice; it does not
// start again until Ctrl has been let go.
TEST(HeldSkip, PassesUnreadTextAndStopsAtAChoice) {
    ComfortRun run("skip-all", 6);
    run.go_to_message(1);
    run.tick({key_event(Type::KeyDown, vk::Control)});
    for (int i = 0; i < 60 && run.engine().mode_id != 42; ++i) run.tick();
    EXPECT_EQ(run.engine().mode_id, 42);
    EXPECT_EQ(run.engine().message_log.size(), 6u);
    EXPECT_FALSE(run.engine().skip_all) << "the choice stopped it";
    EXPECT_FALSE(run.engine().skip_read) << "read-text skipping was never on";
    run.tick({key_event(Type::KeyUp, vk::Control)});
    EXPECT_FALSE(run.engine().held_skip.blocked());
}

TEST(HeldSkip, LettingGoStopsIt) {
    ComfortRun run("skip-release", 40);
    run.go_to_message(1);
    run.tick({key_event(Type::KeyDown, vk::Control)});
    for (int i = 1; i < lv::game::HeldSkip::kStartTicks - 1; ++i) run.tick();
    EXPECT_FALSE(run.engine().skip_all);
    EXPECT_EQ(run.engine().message_log.size(), 1u) << "not before Ctrl has been held a moment";
    for (int i = 0; i < 4; ++i) run.tick();
    EXPECT_TRUE(run.engine().skip_all);
    run.tick({key_event(Type::KeyUp, vk::Control)});
    EXPECT_FALSE(run.engine().skip_all);
    const size_t shown = run.engine().message_log.size();
    EXPECT_GT(shown, 1u);
    EXPECT_LT(shown, 40u);
    for (int i = 0; i < 30; ++i) run.tick();
    EXPECT_EQ(run.engine().message_log.size(), shown) << "the next click wait waits";
    EXPECT_EQ(run.engine().mode_id, 17);
}

// Ctrl+N still starts a new game, and the Ctrl held for it does not skip a message even
// when it is held on afterwards; Ctrl+A still turns read-text skipping on.
TEST(HeldSkip, AcceleratorsStillWorkAndDoNotSkip) {
    ComfortRun run("skip-accelerators", 5);
    run.engine().settings.confirm_new_game = 0;
    run.go_to_message(3);
    run.tick({key_event(Type::KeyDown, vk::Control), key_event(Type::KeyDown, 'N')});
    run.tick({key_event(Type::KeyUp, 'N')});
    for (int i = 0; i < 40; ++i) run.tick();
    EXPECT_FALSE(run.engine().skip_all);
    EXPECT_EQ(run.engine().mode_id, 17);
    EXPECT_EQ(run.engine().message_log.size(), 1u) << "a new game, waiting at its first message";

    run.tick({key_event(Type::KeyDown, 'A')});
    run.tick({key_event(Type::KeyUp, 'A'), key_event(Type::KeyUp, vk::Control)});
    EXPECT_TRUE(run.engine().skip_read) << "Ctrl+A";
    EXPECT_TRUE(run.engine().menu.checked(lv::game::cmd::SkipRead));
}

}  // namespace

namespace {

using lv::test::run_headless;
using lv::test::story::json_int;
using lv::test::story::json_value;

// The program's own input lines reach the comforts, and the state file shows them.
TEST(ComfortState, WheelLinesAndHeldCtrlShowInTheStateFile) {
    const auto dir = make_game("comfort-state", scenario(3), ComfortRun::options(false));
    const auto backlog = run_headless(dir, 40, {"30 wheel 1", "32 wheel 2"}, {"--new-game"});
    ASSERT_EQ(backlog.exit_code, 0) << backlog.output;
    const std::string b = json_value(backlog.state, "backlog");
    EXPECT_EQ(json_value(b, "open"), "true") << backlog.state;
    EXPECT_EQ(json_int(b, "top"), 0);
    EXPECT_EQ(json_int(b, "count"), 1);
    EXPECT_EQ(json_int(b, "shown"), 1);
    EXPECT_EQ(json_value(backlog.state, "message_log_voices"), "[null]");
    EXPECT_EQ(json_value(backlog.state, "auto_advance"), "false");
    EXPECT_EQ(json_int(backlog.state, "auto_advance_speed"), 5);

    const auto held = run_headless(dir, 60, {"30 keydown CONTROL"}, {"--new-game"});
    ASSERT_EQ(held.exit_code, 0) << held.output;
    EXPECT_EQ(json_int(held.state, "mode_id"), 42) << held.state;
    EXPECT_EQ(json_value(held.state, "skip_all"), "false") << "stopped at the choice";
    const auto skipping = run_headless(dir, 39, {"30 keydown CONTROL"}, {"--new-game"});
    ASSERT_EQ(skipping.exit_code, 0) << skipping.output;
    EXPECT_EQ(json_value(skipping.state, "skip_all"), "true") << skipping.state;
}

}  // namespace
