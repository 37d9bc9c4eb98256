#pragma once
// An engine run in-process on the headless platform, tick by tick, from a game folder
// that becomes the working directory for as long as the run lives; it starts at the
// title. Header-only, so that only the suites that use it link the game.
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "game/engine.h"
#include "platform/headless/headless_platform.h"

namespace lv::test {

class EngineRun {
  public:
    // `soundfont`: the music's SoundFont instead of the default one.
    EngineRun(const std::string& dir, const std::string& title, const std::string& soundfont = {}) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) old_dir_ = cwd;
        EXPECT_EQ(chdir(dir.c_str()), 0);
        EngineOptions o;
        o.headless = true;
        o.soundfont = soundfont;
        engine_ = std::make_unique<Engine>(platform_, o);
        platform_.open_window(title, 640, 480);
        EXPECT_TRUE(engine_->start_up());
        engine_->return_to_title();
    }
    ~EngineRun() {
        engine_->destroy_window();
        engine_.reset();
        platform_.release_waiters();
        if (!old_dir_.empty()) {
            EXPECT_EQ(chdir(old_dir_.c_str()), 0);
        }
    }
    EngineRun(const EngineRun&) = delete;
    EngineRun& operator=(const EngineRun&) = delete;

    // The events reach the engine as between ticks, then one tick runs.
    void tick(std::initializer_list<platform::InputEvent> events = {}) {
        for (const auto& ev : events) platform_.push_event(ev);
        platform::InputEvent ev;
        while (platform_.poll_event(ev)) engine_->on_event(ev);
        engine_->tick();
    }
    void move(int x, int y) { tick({mouse(Type::MouseMove, x, y)}); }
    // Left button press at a point on one tick, release on the next.
    void click(int x, int y) {
        tick({mouse(Type::MouseMove, x, y), mouse(Type::MouseDown, x, y)});
        tick({mouse(Type::MouseUp, x, y)});
    }
    // Down on one tick, up on the next.
    void key(int vk) {
        platform::InputEvent down;
        down.type = Type::KeyDown;
        down.vk = vk;
        platform::InputEvent up = down;
        up.type = Type::KeyUp;
        tick({down});
        tick({up});
    }

    Engine& engine() { return *engine_; }
    platform::HeadlessPlatform& platform() { return platform_; }
    uint32_t screen_at(int x, int y) const { return engine_->screen.pixels()[y * 640 + x]; }

    using Type = platform::InputEvent::Type;
    static platform::InputEvent mouse(Type type, int x, int y) {
        platform::InputEvent ev;
        ev.type = type;
        ev.vk = platform::vk::LButton;
        ev.x = x;
        ev.y = y;
        return ev;
    }

  protected:
    std::string old_dir_;
    platform::HeadlessPlatform platform_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace lv::test
