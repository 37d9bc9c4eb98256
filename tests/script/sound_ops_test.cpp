// The sound instructions reach the sound system; a skipped one does nothing.
#include <gtest/gtest.h>

#include "script_run.h"

namespace lv::script::test {
namespace {

// The first operand does not affect the index: " 12x" gives 12. A music index of -1 means no BGM
// has run.
TEST(SoundOps, MusicNumberIsTheDecimalValueOfTheText) {
    struct Case {
        const char* source;
        int index;
    } cases[] = {
        {"BGM 0, \"7\"", 7},
        {"BGM 0, \"07\"", 7},
        {"BGM 5, \" 12x\"", 12},
        {"PUSH 0\n    IF_TRUE\n    BGM 0, \"3\"", -1},  // skipped by the condition
    };
    for (const auto& c : cases) {
        ScriptRun run(std::string("label 0\n    ") + c.source + "\n    PUSH 1\n    END\n");
        run.tick();
        EXPECT_EQ(run.engine.sound.music_index(), c.index) << c.source;
        EXPECT_EQ(run.stack(), std::vector<int32_t>{1}) << c.source;  // the script went on
        EXPECT_TRUE(run.boxes().empty()) << c.source;
    }
}

// BGM_STOP leaves no music playing. SE and VOICE do not end the tick, since PUSH 2 is reached in
// the same tick.
TEST(SoundOps, StopEffectAndVoiceAreImmediate) {
    ScriptRun run(R"(
label 0
    BGM 0, "1"
    BGM_STOP
    SE 0, "chime"
    VOICE 0, "mina_01"
    PUSH 2
    END
)");
    run.tick();
    EXPECT_FALSE(run.engine.sound.music_playing());
    EXPECT_EQ(run.stack(), std::vector<int32_t>{2});
    EXPECT_TRUE(run.boxes().empty());
}

TEST(SoundOps, OperandsPastTheEndStopTheScript) {
    // Opcode 11 has only one byte after it, so its operands run past the end and the script stops
    // with a fault box.
    ScriptRun run("label 0\n    .byte 11 0\n");
    run.tick();
    EXPECT_EQ(run.boxes().size(), 1u);
}

}  // namespace
}  // namespace lv::script::test
