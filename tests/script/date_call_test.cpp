// System call 0: the date overlay takes exactly three strings.
#include <gtest/gtest.h>

#include "game/dispatcher.h"
#include "script_run.h"

namespace lv::script::test {
namespace {

// The number "0" and the two date strings make three strings. Both reach the compositor converted
// to Shift-JIS, and PUSH 7 shows the script went on.
TEST(DateCall, ThreeStringsSetTheDateAndTheScriptGoesOn) {
    ScriptRun run(R"(
label 0
    SYSTEM_CALL "0", "4月", "1日"
    PUSH 7
    END
)");
    run.tick();
    EXPECT_TRUE(run.boxes().empty());
    EXPECT_EQ(run.engine.compositor.date().first(), "4\x8c\x8e");  // "4月" in Shift-JIS
    EXPECT_EQ(run.engine.compositor.date().second(), "1\x93\xfa");
    EXPECT_EQ(run.stack(), std::vector<int32_t>{7});
}

TEST(DateCall, AnyOtherCountShowsTheFaultAndGoesOn) {
    // One string and four strings both produce the same single fault box, yet PUSH 7 still runs
    // afterwards.
    for (const char* call : {R"(SYSTEM_CALL "0", "a")", R"(SYSTEM_CALL "0", "a", "b", "c")"}) {
        ScriptRun run(std::string("label 0\n    ") + call + "\n    PUSH 7\n    END\n");
        run.tick();
        ASSERT_EQ(run.boxes().size(), 1u) << call;
        EXPECT_EQ(run.boxes()[0], "スクリプト異常\nシステムコール０");
        EXPECT_EQ(run.stack(), std::vector<int32_t>{7}) << call;
    }
}

}  // namespace
}  // namespace lv::script::test
