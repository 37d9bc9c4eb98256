/*
 * Tests what happens when the windowed run is started while another copy already holds the
 * instance lock. A fixture takes the lock under a fresh XDG_RUNTIME_DIR and passes run_windowed a
 * factory that records whether a platform was made, along with a window that records every message
 * box. When the running copy listens on its socket, the second start must send it a front request
 * and open no window. When no socket exists, the second start must show the already-running box
 * instead.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/front_request.h"
#include "platform/headless/headless_platform.h"
#include "shell/single_instance_guard.h"
#include "shell/windowed_run.h"
#include "support/game_folder.h"

namespace {

using namespace lv::shell;

// The guard is checked on its own: the same name and folder refuse a second holder until the first
// releases.
TEST(SingleInstanceGuard, SecondHolderIsRefusedUntilTheFirstReleases) {
    auto dir = lv::test::make_temp_dir("lv-guard");
    SingleInstanceGuard a, b;
    EXPECT_TRUE(a.acquire("LanterneWithVoice", dir));
    EXPECT_FALSE(b.acquire("LanterneWithVoice", dir));
    a.release();
    EXPECT_TRUE(b.acquire("LanterneWithVoice", dir));
}

// A second start of the player's run, with this test as the copy already running.
class SecondStart : public testing::Test {
  protected:
    // The old value is kept for TearDown, the runtime folder is pointed at a fresh temporary one,
    // and the recorded boxes and factory flag are reset before the lock is taken.
    void SetUp() override {
        const char* old = getenv("XDG_RUNTIME_DIR");
        if (old) old_runtime_dir_ = old;
        setenv("XDG_RUNTIME_DIR", lv::test::make_temp_dir("lv-runtime").c_str(), 1);
        boxes().clear();
        platform_made() = false;
        ASSERT_TRUE(running_.acquire(kInstanceName));
    }
    void TearDown() override {
        if (old_runtime_dir_)
            setenv("XDG_RUNTIME_DIR", old_runtime_dir_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    // These are function-local statics because box_window is a plain function with no access to
    // the fixture object; they outlive each test, which is why SetUp clears them.
    static std::vector<std::string>& boxes() {
        static std::vector<std::string> shown;
        return shown;
    }
    static bool& platform_made() {
        static bool made = false;
        return made;
    }
    // The second copy's own window, where its box goes.
    class BoxWindow : public lv::platform::HeadlessPlatform {
      public:
        // Records the box's text, then answers as the headless platform does, so the run goes on
        // unchanged.
        lv::platform::MessageBoxResult message_box(const std::string& text,
                                                   const std::string& caption,
                                                   lv::platform::MessageBoxKind kind) override {
            boxes().push_back(text);
            return HeadlessPlatform::message_box(text, caption, kind);
        }
    };
    static std::unique_ptr<lv::platform::Platform> box_window(int, std::string&) {
        platform_made() = true;
        return std::make_unique<BoxWindow>();
    }
    // Runs the windowed program with empty settings and box_window as its platform factory.
    int start_again() { return run_windowed({}, {}, std::nullopt, 0, box_window); }

    SingleInstanceGuard running_;
    std::optional<std::string> old_runtime_dir_;
};

TEST_F(SecondStart, BringsTheRunningCopyToTheFront) {
    lv::platform::FrontRequestListener front;
    ASSERT_TRUE(front.listen(SingleInstanceGuard::file_path(kInstanceName, ".sock"),
                             lv::platform::current_display()));
    // The second start runs on its own thread while this thread drains the listener every 5 ms;
    // take_requests is called on every pass even once heard is true, and heard stays true after
    // the first request.
    auto code = std::async(std::launch::async, [this] { return start_again(); });
    bool heard = false;
    while (code.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        heard = front.take_requests() || heard;
    EXPECT_EQ(code.get(), 0);
    EXPECT_TRUE(heard);
    // The factory was never called, so the second start ended without making a platform of its
    // own.
    EXPECT_FALSE(platform_made()) << "a second window opened";
}

TEST_F(SecondStart, SaysSoWhenTheRunningCopyCannotBeReached) {
    // The running copy has no socket (it could not make one): the lock alone says it runs.
    EXPECT_EQ(start_again(), 0);
    // Exactly one box is shown, and it carries the already-running text.
    EXPECT_EQ(boxes(), std::vector<std::string>{kAlreadyRunning});
}

}  // namespace
