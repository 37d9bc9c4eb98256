#include <gtest/gtest.h>

#include "shell/single_instance_guard.h"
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

}  // namespace
