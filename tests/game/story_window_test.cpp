// What reaches the window frame by frame, beside the screen surface: the shake presents
// the screen shifted, and the hidden message window shows the composed frame alone. The
// engine runs in this process on the headless platform.
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "game/engine.h"
#include "game/story_modes.h"
#include "platform/headless/headless_platform.h"
#include "story_game.h"

namespace {

using lv::platform::InputEvent;

// A game started with --new-game, ticked by hand.
class StoryRun {
  public:
    explicit StoryRun(const std::string& dir) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) old_dir_ = cwd;
        EXPECT_EQ(chdir(dir.c_str()), 0);
        lv::EngineOptions o;
        o.headless = true;
        engine_ = std::make_unique<lv::Engine>(platform_, o);
        platform_.open_window("story", 640, 480);
        EXPECT_TRUE(engine_->start_up());
        engine_->return_to_title();
        engine_->new_game();
    }
    ~StoryRun() {
        engine_->destroy_window();
        engine_.reset();
        platform_.release_waiters();
        if (!old_dir_.empty()) {
            EXPECT_EQ(chdir(old_dir_.c_str()), 0);
        }
    }

    void tick(std::initializer_list<InputEvent> events = {}) {
        for (const auto& ev : events) platform_.push_event(ev);
        InputEvent ev;
        while (platform_.poll_event(ev)) engine_->on_event(ev);
        engine_->tick();
    }

    lv::Engine& engine() { return *engine_; }
    uint32_t window_at(int x, int y) const {
        return platform_.window_pixels()[static_cast<size_t>(y) * 640 + x];
    }
    uint32_t screen_at(int x, int y) const { return engine_->screen.pixels()[y * 640 + x]; }

  private:
    std::string old_dir_;
    lv::platform::HeadlessPlatform platform_;
    std::unique_ptr<lv::Engine> engine_;
};

InputEvent mouse(InputEvent::Type type, int vk) {
    InputEvent ev;
    ev.type = type;
    ev.vk = vk;
    ev.x = 300;
    ev.y = 200;
    return ev;
}

TEST(StoryWindow, ShakePresentsTheScreenShiftedByEachOffset) {
    const auto dir = lv::test::story::make_game("shake-window", lv::test::story::kShakeScene);
    StoryRun run(dir);
    for (int n = 1; n <= 14; ++n) {
        run.tick();
        const int offset = lv::game::shake_offset(n);
        // The checks cross the message window and the room's squares.
        for (int y : {100, 400})
            for (int x = 40; x < 600; x += 7)
                ASSERT_EQ(run.window_at(x, y), run.screen_at(x - offset, y))
                    << "frame " << n << " at " << x << ", " << y;
    }
    run.tick();  // the fifteenth frame ends with the steady picture
    for (int y : {100, 400})
        for (int x = 0; x < 640; x += 5) ASSERT_EQ(run.window_at(x, y), run.screen_at(x, y));
    EXPECT_EQ(run.engine().shake_axis, 0);
}

TEST(StoryWindow, HiddenMessageWindowShowsTheComposedFrameAlone) {
    lv::test::story::GameOptions o;
    o.message_speed = 0;
    const auto dir = lv::test::story::make_game("hidden-window", R"(
label 0
    LOAD_PICTURE 0, "部屋"
    TRANSITION_SPEED 0
    DRAW
    TEXT "ハナ「見えるかな」"
    CLICK_WAIT
    END
)",
                                                o);
    StoryRun run(dir);
    run.tick();
    run.tick();
    ASSERT_EQ(run.engine().mode_id, 17);
    const uint32_t* frame = run.engine().compositor.current_surface()->pixels();
    const int x = 300, y = 400;  // inside the message window
    ASSERT_NE(run.screen_at(x, y), frame[y * 640 + x]);

    run.tick({mouse(InputEvent::Type::MouseDown, lv::platform::vk::RButton)});
    run.tick({mouse(InputEvent::Type::MouseUp, lv::platform::vk::RButton)});
    EXPECT_TRUE(run.engine().window_hidden);
    EXPECT_EQ(run.window_at(x, y), frame[y * 640 + x]);

    run.tick({mouse(InputEvent::Type::MouseDown, lv::platform::vk::LButton)});
    EXPECT_FALSE(run.engine().window_hidden);
    EXPECT_EQ(run.window_at(x, y), run.screen_at(x, y));
    // The click only brought the window back: the click wait still waits.
    run.tick({mouse(InputEvent::Type::MouseUp, lv::platform::vk::LButton)});
    EXPECT_EQ(run.engine().mode_id, 17);
    EXPECT_EQ(run.engine().message_log.size(), 1u);
}

}  // namespace
