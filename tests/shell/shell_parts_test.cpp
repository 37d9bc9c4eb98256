#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/front_request.h"
#include "shell/single_instance_guard.h"
#include "shell/windowed_run.h"
#include "support/game_folder.h"

namespace {

using namespace lv::shell;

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
    void SetUp() override {
        const char* old = getenv("XDG_RUNTIME_DIR");
        if (old) old_runtime_dir_ = old;
        setenv("XDG_RUNTIME_DIR", lv::test::make_temp_dir("lv-runtime").c_str(), 1);
        boxes().clear();
        ASSERT_TRUE(running_.acquire(kInstanceName));
    }
    void TearDown() override {
        if (old_runtime_dir_)
            setenv("XDG_RUNTIME_DIR", old_runtime_dir_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    static std::vector<std::string>& boxes() {
        static std::vector<std::string> shown;
        return shown;
    }
    static std::optional<lv::platform::MessageBoxResult> box(const std::string& text,
                                                             const std::string&,
                                                             lv::platform::MessageBoxKind) {
        boxes().push_back(text);
        return lv::platform::MessageBoxResult::Ok;
    }
    // A second copy must not open a window of its own.
    static std::unique_ptr<lv::platform::Platform> no_platform(int, std::string& error) {
        ADD_FAILURE() << "the second start made a platform";
        error = "none";
        return nullptr;
    }
    int start_again() { return run_windowed({}, {}, std::nullopt, 0, no_platform, box); }

    SingleInstanceGuard running_;
    std::optional<std::string> old_runtime_dir_;
};

TEST_F(SecondStart, BringsTheRunningCopyToTheFront) {
    lv::platform::FrontRequestListener front;
    ASSERT_TRUE(front.listen(SingleInstanceGuard::file_path(kInstanceName, ".sock"),
                             lv::platform::current_display()));
    auto code = std::async(std::launch::async, [this] { return start_again(); });
    bool heard = false;
    while (code.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        heard = front.take_requests() || heard;
    EXPECT_EQ(code.get(), 0);
    EXPECT_TRUE(heard);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(SecondStart, SaysSoWhenTheRunningCopyCannotBeReached) {
    // The running copy has no socket (it could not make one): the lock alone says it runs.
    EXPECT_EQ(start_again(), 0);
    EXPECT_EQ(boxes(), std::vector<std::string>{kAlreadyRunning});
}

}  // namespace
