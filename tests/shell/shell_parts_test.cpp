#include <gtest/gtest.h>

#include "shell/json_writer.h"
#include "shell/single_instance_guard.h"
#include "support/game_folder.h"

namespace {

using namespace lv::shell;

TEST(JsonWriter, NestingAndEscapes) {
    JsonWriter j;
    j.begin_object()
        .field("a", 1)
        .key("b")
        .begin_array()
        .value("x\"y\n")
        .value(true)
        .null()
        .end_array();
    j.field("c", std::string_view("é\x01")).end_object();
    EXPECT_EQ(j.str(), "{\"a\":1,\"b\":[\"x\\\"y\\n\",true,null],\"c\":\"é\\u0001\"}");
}

TEST(SingleInstanceGuard, SecondHolderIsRefusedUntilTheFirstReleases) {
    auto dir = lv::test::make_temp_dir("lv-guard");
    SingleInstanceGuard a, b;
    EXPECT_TRUE(a.acquire("LanterneWithVoice", dir));
    EXPECT_FALSE(b.acquire("LanterneWithVoice", dir));
    a.release();
    EXPECT_TRUE(b.acquire("LanterneWithVoice", dir));
}

}  // namespace
