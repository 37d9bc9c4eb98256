// What the installation remembers survives a restart: two headless runs on one folder.
#include <gtest/gtest.h>

#include "support/game_folder.h"
#include "support/state_json.h"

namespace {

using lv::test::contains;
using lv::test::make_temp_dir;
using lv::test::run_headless;

// Each play adds 1 to persistent flag 5 and reads label 0 to its end.
const char* kCounter = R"(
label 0
    PUSH_PERSISTENT 5
    PUSH 1
    ADD
    POP_PERSISTENT 5
    END
)";

TEST(Restart, PersistentFlagsAndReadRecordSurvive) {
    auto dir = make_temp_dir("lv-restart");
    lv::test::write_scenario(dir, kCounter);
    auto first = run_headless(dir, 3, {}, {"--new-game"});
    ASSERT_EQ(first.exit_code, 0) << first.output;
    EXPECT_TRUE(contains(first.state, R"("persistent":{"5":1})")) << first.state;
    EXPECT_TRUE(contains(first.state, R"("line_read":false)")) << first.state;

    auto second = run_headless(dir, 3, {}, {"--new-game"});
    ASSERT_EQ(second.exit_code, 0) << second.output;
    EXPECT_TRUE(contains(second.state, R"("persistent":{"5":2})")) << second.state;
    // The text of label 0 was read in the first run.
    EXPECT_TRUE(contains(second.state, R"("read_map_size":1)")) << second.state;
    EXPECT_TRUE(contains(second.state, R"("line_read":true)")) << second.state;
}

TEST(Restart, EndingSeenSurvives) {
    auto dir = make_temp_dir("lv-ending");
    lv::test::write_scenario(dir, kCounter);
    ASSERT_EQ(run_headless(dir, 1).exit_code, 0);
    // The last byte of the system data file records the ending.
    std::string sys = lv::test::read_file(dir + "/sys_.dat");
    ASSERT_FALSE(sys.empty());
    sys.back() = 1;
    lv::test::write_file(dir + "/sys_.dat", sys);
    auto r = run_headless(dir, 1);
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("ending_seen":1)")) << r.state;
    EXPECT_EQ(lv::test::read_file(dir + "/sys_.dat").back(), 1);
}

TEST(Restart, ForeignSystemDataIsReplacedByDefaults) {
    auto dir = make_temp_dir("lv-foreign");
    lv::test::write_scenario(dir, kCounter);
    lv::test::write_file(dir + "/sys_.dat", std::string(700, '\x55'));
    auto r = run_headless(dir, 3, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("persistent":{"5":1})")) << r.state;
    EXPECT_TRUE(contains(r.state, R"("message_speed":2)")) << r.state;
    EXPECT_EQ(lv::test::read_file(dir + "/sys_.dat").substr(0, 8), "Lanterne");
}

}  // namespace
