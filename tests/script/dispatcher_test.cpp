/*
 * Runs small assembled scenarios through ScriptRun and checks what the dispatcher leaves in the
 * engine: the value stack, flags, call stack, read map, skip state, debug text and message boxes.
 * Each case wraps its source in a label, usually ends it with END, ticks once and then inspects
 * the engine. Immediate instructions all run inside one tick, so a single tick plays the whole
 * scenario up to END or to a fault. A fault stops the script with one message box, and
 * reset_interpreter, a jump and dispatch_next start it again.
 */
#include "game/dispatcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "script_run.h"
#include "support/game_folder.h"
#include "support/sjis.h"
#include "support/temp_dir.h"

namespace lv::script {
namespace {

using test::ScriptRun;
using Stack = std::vector<int32_t>;

// The element below the top is the left operand: 5 then 3 gives 1 for GREATER and 2 for SUB. ADD
// and SUB wrap around at the 32-bit limits. AND and OR treat any nonzero value as true and push 0
// or 1, so 2 AND -1 gives 1. An empty stack is no fault for NOT or DROP. Each case must also end
// stopped at END with no box.
TEST(Dispatcher, ValueStackInstructions) {
    const struct {
        const char* source;
        Stack stack;
    } cases[] = {
        {"PUSH 5\nPUSH 3\nGREATER", {1}},
        {"PUSH 5\nPUSH 3\nSUB", {2}},
        {"PUSH 5\nPUSH 3\nLESS", {0}},
        {"PUSH 5\nPUSH 5\nEQUAL", {1}},
        {"PUSH 9\nPUSH 5\nPUSH 3\nADD", {9, 8}},
        {"PUSH 0x7FFFFFFF\nPUSH 1\nADD", {INT32_MIN}},
        {"PUSH -0x80000000\nPUSH 1\nSUB", {INT32_MAX}},
        {"PUSH 2\nPUSH 0\nAND\nPUSH 2\nPUSH -1\nAND", {0, 1}},
        {"PUSH 0\nPUSH 0\nOR\nPUSH 0\nPUSH 7\nOR", {0, 1}},
        {"PUSH 0\nNOT\nPUSH 5\nNOT", {1, 0}},
        {"PUSH 4\nEQUAL", {4, 0}},  // one element: 0 is pushed, the element stays
        {"PUSH 4\nGREATER", {4, 0}},
        {"LESS", {0}},
        {"PUSH 4\nADD\nSUB\nAND\nOR", {4}},  // arithmetic and logic need two
        {"NOT\nDROP\nDROP", {}},
        {"PUSH 1\nPUSH 2\nDROP", {1}},
    };
    for (const auto& c : cases) {
        ScriptRun run(std::string("label 0\n") + c.source + "\nEND\n");
        run.tick();
        EXPECT_EQ(run.stack(), c.stack) << c.source;
        EXPECT_TRUE(run.stopped()) << c.source;
        EXPECT_TRUE(run.boxes().empty()) << c.source;
    }
}

TEST(Dispatcher, AConditionGovernsExactlyOneInstruction) {
    const struct {
        const char* source;
        Stack stack;
    } cases[] = {
        // The skipped PUSH still consumes its operand; the one after runs.
        {"PUSH 0\nIF_TRUE\nPUSH 7\nPUSH 8", {8}},
        {"PUSH 2\nIF_TRUE\nPUSH 7\nPUSH 8", {7, 8}},
        {"PUSH 0\nIF_FALSE\nPUSH 7", {7}},
        {"PUSH 3\nIF_FALSE\nPUSH 7", {}},
        {"IF_TRUE\nPUSH 7", {7}},  // empty stack: unconditional
        // The second conditional is skipped without popping; the next one runs.
        {"PUSH 5\nPUSH 0\nIF_TRUE\nIF_TRUE\nPUSH 9", {5, 9}},
        {"PUSH 0\nIF_TRUE\nPOP_FLAG 5000\nPUSH 1", {1}},  // a skipped fault is no fault
        {"PUSH 0\nIF_TRUE\nTEXT \"まだ\"\nPUSH 1", {1}},  // nor a skipped pending one
        {"PUSH 0\nIF_TRUE\nGOTO_LABEL 9\nPUSH 1", {1}},
    };
    // Label 9 pushes 99, so a GOTO that was wrongly taken would show up on the stack. execute_flag
    // must be true again once every case has run.
    for (const auto& c : cases) {
        ScriptRun run(std::string("label 0\n") + c.source + "\nEND\nlabel 9\nPUSH 99\nEND\n");
        run.tick();
        EXPECT_EQ(run.stack(), c.stack) << c.source;
        EXPECT_TRUE(run.engine.execute_flag) << c.source;
        EXPECT_TRUE(run.boxes().empty()) << c.source;
    }
}

TEST(Dispatcher, FlagInstructions) {
    ScriptRun run(
        "label 0\n"
        "PUSH 3\nPOP_FLAG 0\n"  // overwrites the choice result
        "PUSH -8\nPOP_FLAG 1999\n"
        "PUSH 6\nPOP_PERSISTENT 12\n"
        "PUSH_FLAG 1999\nPUSH_PERSISTENT 12\nPUSH_FLAG 5\n"
        "END\n");
    // Flag 0 starts at 1, so reading 3 afterwards proves that POP_FLAG replaced it. 1999 is the
    // highest normal index accepted, since 2000 faults further down.
    run.engine.flags.set_normal(0, 1);
    run.tick();
    EXPECT_EQ(run.engine.flags.normal(0), 3);
    EXPECT_EQ(run.engine.flags.normal(1999), -8);
    EXPECT_EQ(run.engine.flags.persistent(12), 6);
    EXPECT_EQ(run.stack(), (Stack{-8, 6, 0}));
}

// Trace: CALL_LABEL 25 saves its return point. Label 25 pushes 25, and the call to the missing
// label 77 falls through but still saves a return point just before RETURN_LABEL. That
// RETURN_LABEL therefore runs twice: first it pops 77's return point, which leads back to itself,
// and then it pops 25's, which leads back to label 0. There PUSH 1 runs and GOTO 40 pushes 40. The
// final offset is 6: PUSH takes 5 bytes and END takes 1. Every jump target, including 77, gets map
// flag 1. Label 0 was entered without a jump, so its map flag stays 0.
TEST(Dispatcher, JumpsCallsAndReturns) {
    const char* source =
        "label 0\n"
        "CALL_LABEL 25\n"
        "PUSH 1\n"
        "GOTO_LABEL 40\n"
        "PUSH 2\n"
        "label 25\n"
        "PUSH 25\n"
        "CALL_LABEL 77\n"  // no such label: goes on here, the return is still pushed
        "RETURN_LABEL\n"
        "label 40\n"
        "PUSH 40\n"
        "END\n";
    ScriptRun run(source);
    run.tick();
    EXPECT_EQ(run.stack(), (Stack{25, 1, 40}));
    EXPECT_TRUE(run.engine.call_stack.empty());
    for (int label : {25, 40, 77}) EXPECT_EQ(run.engine.flags.map(label), 1) << label;
    EXPECT_EQ(run.engine.flags.map(0), 0);
    EXPECT_EQ(run.position(), (ScriptPosition{40, 6}));

    // With LABEL_JUMP the script runs straight through; the map flags are still set.
    persist::DebugSettings label_jump;
    label_jump.label_jump = true;
    ScriptRun straight(source, label_jump);
    straight.tick();
    // Because no call is made, RETURN_LABEL finds an empty call stack and still does not stop the
    // run, as 40 is reached.
    EXPECT_EQ(straight.stack(), (Stack{1, 2, 25, 40}));
    EXPECT_TRUE(straight.engine.call_stack.empty());
    for (int label : {25, 40, 77}) EXPECT_EQ(straight.engine.flags.map(label), 1) << label;
}

TEST(Dispatcher, AJumpSkippedByAFalseConditionStillAutoSaves) {
    for (int auto_save_on : {0, 1}) {
        // Each round works in its own temporary working directory, because the save file is looked
        // for there as SAVE7dat.
        lv::test::TempDir dir;
        lv::test::WorkingDir in(dir.path());
        ScriptRun run("label 0\nPUSH 0\nIF_TRUE\nGOTO_LABEL 5\nEND\nlabel 5\nEND\n");
        run.engine.settings.auto_save_on = static_cast<uint8_t>(auto_save_on);
        run.engine.settings.auto_save_slot = 7;
        run.tick();
        // The jump was skipped, so label 5 was never entered, yet slot 7 is written and
        // last_any_saved_slot records 8.
        EXPECT_EQ(run.engine.flags.map(5), 0);
        EXPECT_EQ(std::filesystem::exists(dir.file("SAVE7dat")), auto_save_on == 1);
        EXPECT_EQ(run.engine.settings.last_any_saved_slot, auto_save_on == 1 ? 8 : 0);
        // Only the live copy knows of the auto-save: sys_.dat keeps the slot the player last
        // saved to by hand (none here), so the next run's load dialog does not offer the
        // auto-save to a player who asked for that.
        EXPECT_EQ(run.engine.saved_settings.last_any_saved_slot, 0);
        if (auto_save_on == 1) {
            const auto sys = lv::test::read_file(dir.file("sys_.dat"));
            // sys_.dat must hold at least 144 bytes. The four bytes starting at 48 + 92 = 140 are
            // checked to be zero, in line with saved_settings above.
            ASSERT_GE(sys.size(), 48u + 96u);
            EXPECT_EQ(sys.substr(48 + 92, 4), std::string(4, '\0'));
        }
    }
}

// PUSH 1, GOTO, PUSH_FLAG 0 (which pushes 0) and ADD all run in the first tick, leaving 1 + 0 = 1.
// PUSH 9 comes after END and never runs. Further ticks must not move the position or change the
// stack.
TEST(Dispatcher, ImmediateInstructionsRunInOneTickAndEndStaysStopped) {
    ScriptRun run("label 0\nPUSH 1\nGOTO_LABEL 3\nlabel 3\nPUSH_FLAG 0\nADD\nEND\nPUSH 9\n");
    run.tick();
    EXPECT_EQ(run.engine.ticks, 1u);
    EXPECT_EQ(run.stack(), (Stack{1}));
    EXPECT_EQ(run.engine.mode_id, op::End);
    const auto at_end = run.position();
    run.tick().tick();
    EXPECT_EQ(run.position(), at_end);
    EXPECT_EQ(run.stack(), (Stack{1}));
}

// The PUSH 0 prefix takes 5 bytes, so the offset in the message is where the faulting instruction
// starts. For example, DROP sits at 5 and POP_FLAG at 6, and after PUSH 1 the POP_FLAG sits at 10.
// NOP itself runs, and the fault comes from fetching the next opcode at 6.
TEST(Dispatcher, BadScriptsStopWithOneMessageNamingFaultAndPosition) {
    const struct {
        const char* source;
        const char* fault;
        ScriptPosition at;
    } cases[] = {
        {".byte 15", "命令番号 15", {0, 5}},
        {".byte 39", "命令番号 39 はありません", {0, 5}},
        {".byte 255", "命令番号 255", {0, 5}},
        {".byte 18 1 2", "PUSH の引数がスクリプトの終わりを越えています", {0, 5}},
        {".byte 37 2 1 0 0x31 0", "SYSTEM_CALL の引数", {0, 5}},
        {"NOP", "スクリプトの終わりを越えて", {0, 6}},
        {"RETURN_LABEL", "RETURN_LABEL に対応する CALL_LABEL がありません", {0, 5}},
        {"DROP\nPOP_FLAG 3", "POP_FLAG で値のスタックが空です", {0, 6}},
        {"DROP\nPOP_PERSISTENT 3", "POP_PERSISTENT で値のスタックが空です", {0, 6}},
        {"PUSH_FLAG 2000", "PUSH_FLAG のフラグ番号 2000 は範囲外です", {0, 5}},
        {"PUSH 1\nPOP_FLAG -1", "POP_FLAG のフラグ番号 -1", {0, 10}},
        {"PUSH_PERSISTENT 5000", "フラグ番号 5000", {0, 5}},
        {"SYSTEM_CALL", "引数のないシステムコール", {0, 5}},
        {"SYSTEM_CALL \"8\", \"2000\", \"1\"", "システムコール8 のフラグ番号 2000", {0, 5}},
        {"SYSTEM_CALL \"3\", \"-1\"", "システムコール3 のフラグ番号 -1", {0, 5}},
        {"SYSTEM_CALL \"3\", \"2000\", \"0\", \"0\"", "システムコール3", {0, 5}},
        {"SYSTEM_CALL \"9\", \"0\", \"5\", \"2000\"", "システムコール9 のフラグ番号 2000", {0, 5}},
    };
    for (const auto& c : cases) {
        ScriptRun run(std::string("label 0\nPUSH 0\n") + c.source + "\n");
        run.tick();
        ASSERT_EQ(run.boxes().size(), 1u) << c.source;
        const std::string box = run.boxes()[0];
        EXPECT_EQ(box.rfind("スクリプト異常\n", 0), 0u) << box;
        EXPECT_NE(box.find(c.fault), std::string::npos) << c.source << ": " << box;
        EXPECT_NE(box.find("ラベル " + std::to_string(c.at.label) + " : オフセット " +
                           std::to_string(c.at.offset)),
                  std::string::npos)
            << c.source << ": " << box;
        EXPECT_EQ(run.platform.message_boxes()[0].caption, "確認");
        EXPECT_TRUE(run.stopped()) << c.source;
        // Ticking a stopped script adds no second box, and the fault text stays recorded.
        run.tick().tick();
        EXPECT_EQ(run.boxes().size(), 1u) << c.source;
        EXPECT_EQ(run.engine.mode_id, op::End) << c.source;
        EXPECT_FALSE(run.engine.script_fault.empty()) << c.source;
    }
}

TEST(Dispatcher, AFreshStartAfterAFaultRunsAgain) {
    ScriptRun run("label 0\nPUSH 1\n");
    run.tick();
    ASSERT_TRUE(run.stopped());
    // reset_interpreter alone does not restart the script. The position must be set and
    // dispatch_next must fetch the first instruction, which is the same order ScriptRun's
    // constructor uses.
    game::reset_interpreter(run.engine);
    ASSERT_TRUE(run.engine.script.jump_to_label(0));
    game::dispatch_next(run.engine);
    run.tick();
    EXPECT_EQ(run.stack(), (Stack{1}));  // reset emptied it; the rerun pushed again
    EXPECT_EQ(run.boxes().size(), 2u);   // and ran into the same end once more
}

TEST(Dispatcher, RecordsReadPositionsAndStopsSkippingInUnreadText) {
    const char* source = "label 0\nPUSH 1\nGOTO_LABEL 4\nlabel 4\nNOP\nEND\n";
    ScriptRun run(source);
    run.tick();
    // The offset recorded is the one just after each fetched opcode. GOTO_LABEL starts at 5 in
    // label 0, so 6 is recorded. In label 4, NOP and END take 1 byte each, so 2 is recorded.
    EXPECT_EQ(run.engine.read_map.entries(), (std::vector<ReadEntry>{{0, 6}, {4, 2}}));
    EXPECT_FALSE(run.engine.line_read);

    // The same way again, skipping: everything is read, skipping stays on.
    auto replay = [&](bool extra_unread) {
        run.engine.script.jump_to_label(0);
        game::reset_interpreter(run.engine);
        // Replacing the map with label 0 alone makes label 4 unread again for the replay.
        if (extra_unread) run.engine.read_map.assign({{0, 6}});
        run.engine.set_skip_read(true);
        EXPECT_TRUE(run.engine.menu.checked(game::cmd::SkipRead));
        // Saving is not allowed while skipping; once skipping stops, it is allowed again.
        EXPECT_FALSE(run.engine.menu.allowed(game::cmd::Save));
        game::dispatch_next(run.engine);
        run.tick();
    };
    replay(false);
    EXPECT_TRUE(run.engine.skip_read);
    EXPECT_TRUE(run.engine.line_read);
    // Label 4 forgotten: skipping stops at the moment its first instruction is fetched.
    replay(true);
    EXPECT_FALSE(run.engine.skip_read);
    EXPECT_FALSE(run.engine.menu.checked(game::cmd::SkipRead));
    EXPECT_TRUE(run.engine.menu.allowed(game::cmd::Save));
    EXPECT_EQ(run.engine.read_map.furthest(4), 2u);
}

// text_skip makes every position count as read, so only the key press can stop skipping. The
// dispatcher must also consume the press, leaving no confirm or cancel behind.
TEST(Dispatcher, APressSeenByTheDispatcherStopsSkipping) {
    for (int key : {platform::vk::LButton, platform::vk::Return, platform::vk::RButton,
                    platform::vk::Space}) {
        persist::DebugSettings all_read;
        all_read.text_skip = true;
        ScriptRun run("label 0\nNOP\nEND\n", all_read);
        run.engine.set_skip_read(true);
        run.engine.keys.on_key(key, true);
        run.tick();
        EXPECT_FALSE(run.engine.skip_read) << key;
        EXPECT_EQ(run.engine.confirm_pressed() + run.engine.cancel_pressed(), 0) << key;
    }
}

// With text_skip every line counts as read, yet nothing is written to the read map.
TEST(Dispatcher, TextSkipCountsEverythingReadAndKeepsTheRecord) {
    persist::DebugSettings all_read;
    all_read.text_skip = true;
    ScriptRun run("label 0\nPUSH 1\nEND\n", all_read);
    run.engine.set_skip_read(true);
    run.tick();
    EXPECT_TRUE(run.engine.read_map.entries().empty());
    EXPECT_TRUE(run.engine.line_read);
    EXPECT_TRUE(run.engine.skip_read);
}

TEST(Dispatcher, DebugTextsAreWrittenInShiftJisOnlyWhileTheDebugWindowIsOn) {
    persist::DebugSettings window;
    window.debug_window = true;
    const struct {
        const char* source;
        std::string status;  // UTF-8 here; compared in Shift-JIS
    } cases[] = {
        {"PUSH 5", "PUSH_BACK : 5\n"},
        {"PUSH 5\nPUSH 5\nEQUAL", "EP_STACK : 1\n"},
        {"PUSH 5\nIF_TRUE", "IF_TRUE\n"},
        {"PUSH 5\nIF_TRUE\nPUSH 3\nIF_TRUE\nIF_TRUE", "IF_TRUE\n"},
        {"PUSH 5\nPUSH 5\nIF_TRUE\nPOP_FLAG 0\nIF_FALSE", "POP_FLAG : 0\n"},  // empty: no text
        {"SYSTEM_CALL \"99\"", "システムコール"},
        {"GOTO_LABEL 0", "GOTO_LABEL 0\n"},
        {"CALL_LABEL 3\nEND\nlabel 3\nRETURN_LABEL", "RETURN_LABEL : 0 : 5\n"},
        {"PUSH 2\nPOP_FLAG 7\nPUSH_FLAG 7", "PUSH_BACK FLAG : 7\n"},
    };
    // debug_status holds the text of the last instruction that wrote one. In the CALL case,
    // RETURN_LABEL reports that it went back to label 0 at offset 5, just past the 5-byte
    // CALL_LABEL.
    for (const auto& c : cases) {
        ScriptRun run(std::string("label 0\n") + c.source + "\nEND\n", window);
        run.engine.settings.auto_save_on = 0;
        // A GOTO to label 0 would loop: stop it after the first pass.
        if (std::string(c.source).find("GOTO") != std::string::npos) {
            run.engine.run_mode();
        } else {
            run.tick();
        }
        EXPECT_EQ(run.engine.debug_status, lv::test::sjis(c.status)) << c.source;
    }
    const std::string call = "システムコール";
    // Pins the helper's conversion of the system-call word, so the comparisons above check real
    // Shift-JIS bytes.
    EXPECT_EQ(lv::test::sjis(call),
              std::string("\x83\x56\x83\x58\x83\x65\x83\x80\x83\x52\x81\x5B\x83\x8B"));

    // Without the debug window, no instruction writes any status text.
    ScriptRun quiet("label 0\nPUSH 5\nEND\n");
    quiet.tick();
    EXPECT_TRUE(quiet.engine.debug_status.empty());
}

}  // namespace
}  // namespace lv::script
