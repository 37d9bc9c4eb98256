// The logo jingle, the title screen and the ending, run in this process on the headless
// platform with a virtual clock, ticked one by one.
#include "game/title_modes.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "game/ending_modes.h"
#include "persist/system_data.h"
#include "scene/title_screen.h"
#include "script/instruction_set.h"
#include "support/game_folder.h"
#include "support/sjis.h"
#include "title_game.h"

namespace lv::test::title {
namespace {

using platform::InputEvent;
using T = InputEvent::Type;
namespace cmd = game::cmd;

TEST(TitleNames, PartNamesAreTheExactShiftJisBytes) {
    const char* utf8[scene::kTitlePictures] = {
        "レイヤー8",          "はじめから",         "はじめから(通常)",
        "はじめから(青)",     "はじめから(赤)",     "つづきから",
        "つづきから(通常)",   "つづきから(青)",     "つづきから(赤)",
        "ｃｇモード",         "ｃｇモード(通常)",   "ｃｇモード(青)",
        "ｃｇモード(赤)",     "サウンドモード",     "サウンドモード(通常)",
        "サウンドモード(青)", "サウンドモード(赤)", "終了",
        "終了(通常)",         "終了(青)",           "終了(赤)"};
    for (int i = 0; i < scene::kTitlePictures; ++i)
        EXPECT_EQ(scene::title_names::kParts[static_cast<size_t>(i)], sjis(utf8[i])) << utf8[i];
    EXPECT_EQ(scene::title_names::kTitleScreen, sjis("スタート画面"));
    // A few bytes spelled out, so the conversion itself is not the only witness.
    EXPECT_EQ(scene::title_names::kParts[0], "\x83\x8c\x83\x43\x83\x84\x81\x5b\x38");
    EXPECT_EQ(scene::title_names::kParts[17], "\x8f\x49\x97\xb9");
}

TEST(Jingle, PlaysEachFrameForItsOwnTimeThenFadesTheTitleInOverSevenFrames) {
    TitleRun run(make_game("jingle", kStartScenario, {.logo_frames = 4, .logo_time = 5}));
    Engine& e = run.engine();
    EXPECT_FALSE(e.menu.allowed(cmd::Save));
    EXPECT_FALSE(e.menu.allowed(cmd::SkipRead));
    EXPECT_FALSE(e.menu.allowed(cmd::HideWindow));

    uint64_t before = run.platform().now_us();
    for (int t = 0; t < 4; ++t) {
        run.tick();
        EXPECT_EQ(e.mode_id, game::kJinglePlayingMode) << "tick " << t;
        EXPECT_EQ(e.mode_counter, t + 1);
        const uint64_t now = run.platform().now_us();
        if (t > 0) {
            EXPECT_EQ(now - before, 50000u) << "the frame's 50 ms and no tick wait";
        }
        before = now;
    }
    EXPECT_EQ(run.screen_at(320, 240), kLogo);
    EXPECT_EQ(e.sound.state().se_entry, 1) << "the jingle's sound effect";

    // Tick 4: the animation is over; the title starts in the same tick.
    const int levels[7] = {0, 42, 84, 126, 168, 210, 252};
    for (int f = 0; f < 7; ++f) {
        // Clicks during the fade-in change nothing.
        if (f == 2)
            run.tick({mouse_event(T::MouseMove, button_x(1), button_y(1)),
                      mouse_event(T::MouseDown, button_x(1), button_y(1))});
        else if (f == 3)
            run.tick({mouse_event(T::MouseUp, button_x(1), button_y(1))});
        else
            run.tick();
        EXPECT_EQ(e.mode_id, game::kTitleScreenMode) << "fade frame " << f;
        EXPECT_EQ(e.mode_counter, levels[f] + 42) << "fade frame " << f;
        EXPECT_EQ(game::peek_state<game::TitleState>(e.mode_state).fade.out_level, 0);
    }
    // The left-to-right mask: at level 252 everything but the last columns is the title.
    EXPECT_EQ(run.screen_at(5, 5), kBackground);
    EXPECT_EQ(run.screen_at(639, 5), 0xFF000000u);
    EXPECT_EQ(e.sound.state().music_index, 1) << "title music";
    EXPECT_FALSE(e.sound.state().se_playing);

    run.tick({mouse_event(T::MouseMove, button_x(3), button_y(3))});
    EXPECT_EQ(game::peek_state<game::TitleState>(e.mode_state).choice, 0)
        << "the click during the fade was not kept";
    EXPECT_EQ(e.title_hovered, 3);
    EXPECT_EQ(run.screen_at(button_x(3), button_y(3)), kHighlighted);
    EXPECT_EQ(run.screen_at(button_x(1), button_y(1)), kNormal);
    // On a button's edge nothing is hovered (strictly inside only).
    run.tick({mouse_event(T::MouseMove, 100, 110)});
    EXPECT_EQ(e.title_hovered, 0);
    // Pressed look while the button is held.
    run.tick({mouse_event(T::MouseMove, button_x(2), button_y(2)),
              mouse_event(T::MouseDown, button_x(2), button_y(2))});
    EXPECT_EQ(run.screen_at(button_x(2), button_y(2)), kPressed);
}

TEST(Jingle, AClickGoesStraightToTheTitle) {
    TitleRun run(make_game("jingle-click", kStartScenario, {.logo_frames = 40}));
    Engine& e = run.engine();
    run.tick();
    run.tick({mouse_event(T::MouseDown, 10, 10)});
    EXPECT_EQ(e.mode_id, game::kTitleScreenMode);
    EXPECT_EQ(e.mode_counter, 42) << "the first fade frame ran in the same tick";
    EXPECT_FALSE(e.sound.state().se_playing) << "the jingle stops";
}

TEST(Jingle, AMissingLogoEndsTheJingleAtOnce) {
    TitleRun run(make_game("no-logo", kStartScenario, {.logo = false}));
    Engine& e = run.engine();
    run.tick();
    EXPECT_EQ(e.mode_id, game::kTitleScreenMode);
    EXPECT_EQ(e.mode_counter, 42);
    EXPECT_FALSE(e.anime_archive.is_open());
    EXPECT_TRUE(run.platform().message_boxes().empty()) << "no message for a missing archive";
}

TEST(Title, ArrowKeysMoveTheCursorOverTheButtons) {
    TitleRun run(make_game("keys", kStartScenario));
    Engine& e = run.engine();
    ASSERT_TRUE(run.tick_until_menu());
    InputEvent down;
    down.type = T::KeyDown;
    down.vk = platform::vk::Down;
    InputEvent up = down;
    up.type = T::KeyUp;
    run.tick({down});  // nothing hovered: the first button
    run.tick({up});
    EXPECT_EQ(e.title_hovered, 1);
    InputEvent key_up = down;
    key_up.vk = platform::vk::Up;
    InputEvent key_up_release = key_up;
    key_up_release.type = T::KeyUp;
    run.tick({key_up});  // from the first to the last, wrapping
    run.tick({key_up_release});
    EXPECT_EQ(e.title_hovered, 5);
}

// Read-text skipping runs into the script's ending call: skipping ends there, and the
// menu's check mark goes with it.
TEST(Ending, ReadTextSkippingEndsThereWithItsCheckMark) {
    TitleRun run(make_game("ending-skip", R"(
label 0
    TEXT "はじまり"
    CLICK_WAIT
    SYSTEM_CALL "2", "3"
    END
)"));
    Engine& e = run.engine();
    e.debug.text_skip = true;  // every line counts as read, so skipping passes the wait
    ASSERT_TRUE(run.tick_until_menu());
    run.click(button_x(1), button_y(1));
    for (int i = 0; i < 40 && e.mode_id != script::op::ClickWait; ++i) run.tick();
    ASSERT_EQ(e.mode_id, script::op::ClickWait);
    e.on_command(cmd::SkipRead);
    ASSERT_TRUE(e.skip_read);
    ASSERT_TRUE(e.menu.checked(cmd::SkipRead));

    run.tick();
    EXPECT_EQ(e.mode_id, game::kEndingPlayingMode);
    EXPECT_FALSE(e.skip_read);
    EXPECT_FALSE(e.menu.checked(cmd::SkipRead));
    EXPECT_FALSE(e.menu.allowed(cmd::SkipRead));
    EXPECT_FALSE(e.may_save());
    EXPECT_FALSE(e.menu.allowed(cmd::QuickSave));
}

class EndingRun : public ::testing::Test {
  protected:
    // A title waiting for input, then the script's ending call with music 3.
    void start(const GameOptions& options) {
        run_ = std::make_unique<TitleRun>(make_game("ending", kStartScenario, options));
        ASSERT_TRUE(run_->tick_until_menu());
        game::start_ending(run_->engine(), 3);
        EXPECT_FALSE(run_->engine().menu.allowed(cmd::Save));
    }
    // Ticks through the eleven fade ticks (the ending set-up runs in the first).
    void fade() {
        Engine& e = run_->engine();
        for (int i = 0; i < 11; ++i) {
            run_->tick();
            EXPECT_EQ(e.mode_id, game::kEndingPlayingMode);
        }
        EXPECT_GT(game::peek_state<game::EndingState>(e.mode_state).fade_level, 255);
        EXPECT_EQ(e.sound.state().music_index, 3) << "the ending music starts after the fade";
    }
    std::unique_ptr<TitleRun> run_;
};

TEST_F(EndingRun, CannotBeSkippedTheFirstTimeAndLeadsBackToTheJingle) {
    start({.ending_seen = 0,
           .ending = {{"00", {5, 5, 0}, 0xFF00FF00u}, {"01", {5, 0}, 0xFFFF00FFu}}});
    Engine& e = run_->engine();
    fade();
    run_->tick();
    EXPECT_EQ(run_->screen_at(10, 10), 0xFF00FF00u);
    EXPECT_EQ(game::peek_state<game::EndingState>(e.mode_state).frame, 1);
    run_->click(10, 10);  // ignored: the ending has never been seen
    EXPECT_EQ(e.mode_id, game::kEndingPlayingMode);
    // 00 ended on its third frame (time 0) and 01 started in that same tick.
    EXPECT_EQ(e.mode_counter, 1);
    EXPECT_EQ(run_->screen_at(10, 10), 0xFFFF00FFu);
    // 01 is over and the rest of the list is missing: the chain is done, and the
    // after-ending fade takes its first step in the same tick.
    run_->tick();
    EXPECT_EQ(e.mode_id, game::kAfterEndingMode);
    EXPECT_EQ(e.mode_counter, 15);
    EXPECT_EQ(e.sound.state().music_index, -1);

    // The picture fades to black in steps of 15.
    int ticks = 0;
    while (e.current_mode() == game::after_ending && ticks < 40) {
        run_->tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 18) << "levels 30 .. 270, then the finish";
    EXPECT_EQ(e.ending_seen, 1);
    EXPECT_EQ(run_->screen_at(10, 10) & 0x00FFFFFFu, 0u);
    EXPECT_EQ(e.mode_id, game::kJinglePlayingMode) << "back to the jingle";
    persist::SystemData saved;
    persist::load_system_data(persist::kSystemDataFileName, {}, saved);
    EXPECT_EQ(saved.ending_seen, 1) << "the system data file records it at once";
    EXPECT_TRUE(run_->tick_until_menu());
}

TEST_F(EndingRun, OneClickEndsItOnceSeen) {
    start({.ending_seen = 1, .ending = {{"00", {5, 5, 5, 5, 5, 5, 5, 0}}}});
    Engine& e = run_->engine();
    fade();
    run_->tick();
    run_->tick({mouse_event(T::MouseDown, 10, 10)});
    EXPECT_EQ(e.current_mode(), game::after_ending);
    EXPECT_EQ(e.mode_id, game::kAfterEndingMode) << "the fade follows in the same tick";
    EXPECT_EQ(e.mode_counter, 15);
    EXPECT_EQ(game::peek_state<game::EndingState>(e.mode_state).frame, 0);
}

TEST_F(EndingRun, FramesLongerThan100MsSpreadOverTicksWithoutRedrawing) {
    start({.ending = {{"00", {25, 5, 0}}}});
    Engine& e = run_->engine();
    fade();
    struct Step {
        bool drawn;
        int frame_after;   // the frame after the tick
        double debt;       // milliseconds still owed
        uint64_t wait_us;  // the tick's length on the virtual clock
    };
    // 250 ms: drawn with a 100 ms wait, then 100 ms without drawing, then the next frame
    // (the remaining 50 ms are not waited). Every tick adds 20 ms and the tick's 33.33 ms.
    const Step steps[] = {{true, 1, 150, 153333}, {false, 1, 50, 153333}, {true, 2, 50, 103333}};
    for (const Step& s : steps) {
        const uint64_t before = run_->platform().now_us();
        e.screen.fill(1, 2, 3, 255);
        run_->tick();
        EXPECT_EQ(game::peek_state<game::EndingState>(e.mode_state).frame, s.frame_after);
        EXPECT_DOUBLE_EQ(game::peek_state<game::EndingState>(e.mode_state).frame_debt_ms, s.debt);
        EXPECT_NEAR(static_cast<double>(run_->platform().now_us() - before),
                    static_cast<double>(s.wait_us), 2.0);
        EXPECT_EQ(run_->screen_at(10, 10) != 0xFF010203u, s.drawn);
    }
}

TEST_F(EndingRun, AMissingArchiveInTheListMovesOn) {
    // 01 is missing; 02 follows 00 in the same tick.
    start({.ending = {{"00", {5, 0}, 0xFF00FF00u}, {"02", {5, 5, 0}, 0xFF0000FFu}}});
    Engine& e = run_->engine();
    fade();
    run_->tick();
    EXPECT_EQ(e.mode_counter, 0);
    run_->tick();
    EXPECT_EQ(e.mode_counter, 2);
    EXPECT_EQ(e.anime_archive.path(), "anime/02_c.pcd");
    EXPECT_EQ(run_->screen_at(10, 10), 0xFF0000FFu);
    EXPECT_TRUE(run_->platform().message_boxes().empty());
}

TEST_F(EndingRun, ReturningToTheTitleDuringTheEndingMarksItSeen) {
    start({.ending = {{"00", {5, 5, 5, 5, 0}}}});
    Engine& e = run_->engine();
    fade();
    run_->tick();
    e.on_command(cmd::ReturnToTitle);
    EXPECT_EQ(e.ending_seen, 1);
    EXPECT_EQ(e.current_mode(), game::jingle_set_up);
}

}  // namespace
}  // namespace lv::test::title

namespace lv::test::title {
namespace {

// A signal from the system (logout, kill) ends the program in order, without the
// question a player gets when closing the window.
TEST(Title, TheSystemEndingTheProgramAsksNothingAndSaves) {
    const std::string dir = make_game("terminate", kStartScenario, {.confirm_exit = true});
    std::filesystem::remove(dir + "/sys_.dat");
    TitleRun run(dir);
    ASSERT_TRUE(run.tick_until_menu());
    platform::InputEvent ev;
    ev.type = platform::InputEvent::Type::Terminate;
    run.tick({ev});
    EXPECT_TRUE(run.engine().quit_requested());
    EXPECT_TRUE(run.platform().message_boxes().empty());
    EXPECT_TRUE(std::filesystem::exists(dir + "/sys_.dat"));
}

// Without a synthesizer (here: no SoundFont where one is named) the music room could play
// nothing: its button is grayed, cannot be hovered or chosen, and the arrow keys pass over
// it. The other buttons work as before.
TEST(TitleScreen, WithoutMusicTheMusicRoomButtonIsGrayedAndCannotBeChosen) {
    const std::string dir = make_game("no_music", kStartScenario);
    TitleRun run(dir, dir + "/no-such.sf2");
    Engine& e = run.engine();
    ASSERT_FALSE(e.sound.has_midi_output());
    ASSERT_TRUE(run.tick_until_menu());
    EXPECT_EQ(game::unavailable_title_buttons(e), scene::title_button_bit(4));

    const uint32_t grayed = 0xFFA0A0A0u;  // the fixture's gray, faded halfway to light gray
    run.move(button_x(4), button_y(4));
    EXPECT_EQ(run.screen_at(button_x(4), button_y(4)), grayed);
    EXPECT_EQ(e.title_hovered, 0);
    EXPECT_EQ(run.screen_at(button_x(3), button_y(3)), kNormal) << "the others are not grayed";

    run.click(button_x(4), button_y(4));
    for (int t = 0; t < 10; ++t) run.tick();
    EXPECT_EQ(e.mode_id, game::kTitleScreenMode);
    EXPECT_EQ(game::peek_state<game::TitleState>(e.mode_state).choice, 0);
    EXPECT_EQ(game::peek_state<game::TitleState>(e.mode_state).fade.out_level, 0);

    // From the gallery's button the next one down is the exit's.
    run.move(button_x(3), button_y(3));
    run.key(platform::vk::Down);
    run.tick();
    EXPECT_EQ(e.title_hovered, 5);
    run.key(platform::vk::Up);
    run.tick();
    EXPECT_EQ(e.title_hovered, 3);
}

}  // namespace
}  // namespace lv::test::title
