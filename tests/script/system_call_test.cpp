/*
 * Tests the SYSTEM_CALL script instruction end to end. Each case builds a small script that starts
 * at label 0, seeds flags on the engine and runs one tick through ScriptRun. It then checks normal
 * flags, map flags, the value stack and any message boxes. The table-driven tests share one loop
 * body, so each case must name itself in every expectation to show which case failed. The last
 * test runs a longer script with the debug window on and compares the whole JSON dump of the
 * script state.
 */
#include <gtest/gtest.h>

#include "script_run.h"
#include "shell/script_state_json.h"

namespace lv::script {
namespace {

using test::ScriptRun;

// One normal flag: its index and either the value seeded before the tick or the value expected
// after it.
struct FlagValue {
    int index;
    int32_t value;
};

TEST(SystemCall, FlagComputations) {
    const struct {
        const char* name;
        std::vector<FlagValue> before;
        const char* call;
        std::vector<FlagValue> after;
    } cases[] = {
        {"map flag into flag 0", {}, "\"3\", \"25\"", {{0, 7}}},
        {"map flag into flag 0, numbers with spaces", {}, "\" 3\", \"  25x\"", {{0, 7}}},
        {"destinations set",
         {{703, 9}},
         "\"4\", \"2\"",
         {{700, 2}, {707, 2}, {710, 2}, {717, 2}, {708, 0}}},
        {"destinations cleared without a value",
         {{703, 9}, {717, 1}},
         "\"4\"",
         {{703, 0}, {717, 0}}},
        {"all closed",
         {{700, 1}, {701, 1}, {702, 1}, {703, 1}, {704, 1}, {705, 1}, {706, 1}, {707, -1}},
         "\"7\"",
         {{0, 1}}},
        {"one open",
         {{0, 5}, {700, 1}, {701, 1}, {702, 1}, {703, 1}, {704, 1}, {705, 1}, {706, 1}},
         "\"7\"",
         {{0, 0}}},
        {"maximum with a tie",
         {{10, 5}, {11, 5}, {12, 4}},
         "\"9\", \"11\", \"10\", \"12\"",
         {{0, 1}}},
        {"not the maximum", {{10, 5}, {11, 5}, {12, 6}}, "\"9\", \"11\", \"10\", \"12\"", {{0, 0}}},
        {"empty range", {{0, 0}, {11, -5}}, "\"9\", \"11\", \"12\", \"10\"", {{0, 1}}},
        {"range of negative bounds counts unsigned: empty",
         {{11, -5}},
         "\"9\", \"11\", \"-1\", \"3\"",
         {{0, 1}}},
        {"unknown sub-operation", {{0, 4}}, "\"11\"", {{0, 4}}},
    };
    for (const auto& c : cases) {
        // The script is a single SYSTEM_CALL followed by END, so one tick runs the call and stops
        // the script; the stopped() check below relies on this.
        ScriptRun run(std::string("label 0\nSYSTEM_CALL ") + c.call + "\nEND\n");
        for (const auto& f : c.before) run.engine.flags.set_normal(f.index, f.value);
        // Map flag 25 is set to 7 in every case. The first two cases copy it into normal flag 0:
        // "3", "25" gives flag 0 = 7, and so do " 3" and "  25x", which still read as 3 and 25.
        run.engine.flags.set_map(25, 7);
        run.tick();
        // Only the listed flags are checked; a case makes no claim about any other flag.
        for (const auto& f : c.after)
            EXPECT_EQ(run.engine.flags.normal(f.index), f.value) << c.name << ", flag " << f.index;
        EXPECT_TRUE(run.boxes().empty()) << c.name;
        EXPECT_TRUE(run.stopped()) << c.name;
    }
}

TEST(SystemCall, SetsMapFlagsAndForcesTheVoice) {
    // 258 is 256 + 2, so map flag 12 keeps only the 2. The second call, "10", sets force_voice on
    // its own.
    ScriptRun run("label 0\nSYSTEM_CALL \"8\", \"12\", \"258\"\nSYSTEM_CALL \"10\"\nEND\n");
    run.tick();
    EXPECT_EQ(run.engine.flags.map(12), 2);  // the low byte
    EXPECT_TRUE(run.engine.force_voice);
}

TEST(SystemCall, BranchesOnMapFlags) {
    const char* labels =
        "END\n"
        "label 100\nPUSH 100\nEND\n"
        "label 200\nPUSH 200\nRETURN_LABEL\n";
    const struct {
        const char* name;
        int map_flag_5;
        const char* call;
        std::vector<int32_t> stack;
        // For example, in the first case map flag 5 is 1, so the call goes to 100. Map flag 100
        // becomes 1 and map flag 200 stays 0.
        int marked;  // label whose map flag is set; the other stays 0
    } cases[] = {
        {"set: first label", 1, "\"3\", \"5\", \"100\", \"200\"", {100}, 100},
        {"clear: second label, not the first", 0, "\"3\", \"5\", \"200\", \"100\"", {100}, 100},
        {"five strings with F = 0 move", 1, "\"3\", \"0\", \"5\", \"100\", \"200\"", {100}, 100},
        {"five strings with F = 1 call and come back",
         0,
         "\"3\", \"1\", \"5\", \"100\", \"200\"",
         {200, 7},
         200},
    };
    for (const auto& c : cases) {
        // After the call the script pushes 7. A stack of {100} means control jumped to label 100
        // and never came back. A stack of {200, 7} means label 200 was called, pushed 200,
        // returned, and PUSH 7 then ran.
        ScriptRun run(std::string("label 0\nSYSTEM_CALL ") + c.call + "\nPUSH 7\n" + labels);
        // Map flag 5 chooses between the two labels. The "clear" case swaps their order, so the
        // second label, 100, is still the one expected.
        run.engine.flags.set_map(5, static_cast<uint8_t>(c.map_flag_5));
        run.tick();
        EXPECT_EQ(run.stack(), c.stack) << c.name;
        EXPECT_EQ(run.engine.flags.map(c.marked), 1) << c.name;
        EXPECT_EQ(run.engine.flags.map(c.marked == 100 ? 200 : 100), 0) << c.name;
        EXPECT_TRUE(run.boxes().empty()) << c.name;
    }
}

TEST(SystemCall, MissingArgumentsShowTheMessageAndGoOn) {
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"\"0\", \"a\", \"b\", \"c\"", "スクリプト異常\nシステムコール０"},  // exactly 3 needed
        {"\"0\", \"a\"", "スクリプト異常\nシステムコール０"},
        {"\"1\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\", \"10\", \"11\", "
         "\"12\", \"13\"",  // 14 strings: one short
         "スクリプト異常\nシステムコール１"},
        {"\"2\"", "スクリプト異常\nシステムコール２"},
        {"\"3\"", "スクリプト異常\nシステムコール３"},
        {"\"3\", \"1\", \"2\"", "スクリプト異常\nシステムコール３"},
        {"\"3\", \"1\", \"2\", \"3\", \"4\", \"5\"", "スクリプト異常\nシステムコール３"},
        {"\"5\", \"1\"", "スクリプト異常\nシステムコール５"},
        {"\"6\", \"1\", \"2\", \"3\", \"4\", \"5\", \"6\", \"7\", \"8\", \"9\", \"10\", \"11\", "
         "\"12\", \"13\", \"14\", \"15\", \"16\", \"17\", \"18\", \"19\", \"20\", \"21\", \"22\", "
         "\"23\", \"24\", \"25\", \"26\", \"27\", \"28\", \"29\", \"30\", \"31\"",
         "スクリプト異常\nシステムコール６"},
        {"\"8\", \"1\"", "スクリプト異常\nシステムコール８"},
        {"\"9\", \"1\", \"2\"", "スクリプト異常\nシステムコール９"},
    };
    for (const auto& c : cases) {
        // PUSH 1 after the failing call shows whether the script went on past the message box.
        ScriptRun run(std::string("label 0\nSYSTEM_CALL ") + c.call + "\nPUSH 1\nEND\n");
        run.tick();
        // Each message ends with the sub-operation's number written in full-width digits.
        EXPECT_EQ(run.boxes(), std::vector<std::string>{c.message}) << c.call;
        EXPECT_EQ(run.platform.message_boxes().at(0).caption, "確認");
        EXPECT_EQ(run.stack(), std::vector<int32_t>{1}) << c.call;  // the script went on
    }
}

TEST(ScriptState, DumpsPositionStacksFlagsAndStatus) {
    persist::DebugSettings window;
    window.debug_window = true;
    ScriptRun run(
        "label 3\nPUSH 4\nPUSH 9\nPOP_FLAG 17\nCALL_LABEL 8\nlabel 8\nSYSTEM_CALL \"8\", \"6\", "
        "\"2\"\nEND\n",
        window);
    // A persistent flag is set directly so the dump's persistent section has an entry, -1, to
    // show.
    run.engine.flags.set_persistent(1999, -1);
    // In this tick, POP_FLAG 17 takes 9 into normal flag 17 and leaves [4] on the value stack.
    // CALL_LABEL 8 records label 3 on the call stack. The call "8", "6", "2" then sets map flag 6
    // to 2.
    run.tick();
    persist::JsonWriter j;
    shell::write_script_state_json(run.engine, j);
    // The expected text is compared whole, so the key order and number format of
    // write_script_state_json are part of what is tested.
    EXPECT_EQ(j.str(),
              "{\"position\":{\"label\":8,\"offset\":15},\"execute_flag\":true,"
              "\"value_stack\":[4],\"call_stack\":[{\"label\":3,\"offset\":20}],"
              "\"flags\":{\"normal\":{\"17\":9},\"persistent\":{\"1999\":-1},"
              "\"map\":{\"6\":2,\"8\":1}},\"read_map_size\":2,\"skip_read\":false,"
              "\"line_read\":false,\"fault\":\"\",\"debug_status\":\"システムコール\"}");
}

}  // namespace
}  // namespace lv::script
