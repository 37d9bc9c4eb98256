// The string operands of a scenario and the rebuild that replaces them: the result is what
// the assembler makes of the source with the new texts, so every label moved with them.
#include "authoring/scenario_strings.h"

#include <gtest/gtest.h>

#include <string>

#include "authoring/scenario_assembler.h"
#include "support/sjis.h"

namespace {

using lv::authoring::assemble_scenario;
using lv::authoring::read_scenario_strings;
using lv::authoring::rebuild_scenario;
using lv::authoring::ScenarioStrings;

// Uses EXPECT because the function returns a value; a failed assembly is reported and its data is
// returned anyway.
std::vector<uint8_t> assemble(const std::string& source) {
    const auto a = assemble_scenario(source);
    EXPECT_TRUE(a.ok()) << a.error;
    return a.data;
}

// Builds one scenario whose narration, second SYSTEM_CALL string and last TEXT are parameters.
// GOTO_LABEL 5 and labels 5, 7 and 9 all come after strings that may change length.
std::string source(const std::string& first, const std::string& name, const std::string& last) {
    return "label 0\n"
           "    TEXT \"" +
           first +
           "\"\n"
           "    GOTO_LABEL 5\n"
           "label 5\n"
           "    ADD_CHOICE 1, \"い\"\n"
           "    SYSTEM_CALL \"1\", \"" +
           name +
           "\", \"401\"\n"
           "label 7\n"
           "    TEXT \"" +
           last +
           "\"\n"
           "label 9\n"
           "    END\n";
}

// The six strings come in source order: the first TEXT, the ADD_CHOICE string, the three
// SYSTEM_CALL strings (the name is index 1 of 3), then the last TEXT. SYSTEM_CALL sits at label 5
// +0x7 because ADD_CHOICE 1 "い" takes 1 + 1 + 2 + 2 + 1 = 7 bytes.
TEST(ScenarioStrings, FindsEveryStringOperandWithItsPlace) {
    ScenarioStrings s;
    std::string error;
    ASSERT_TRUE(read_scenario_strings(assemble(source("あ", "ミナ", "う")), s, error)) << error;
    ASSERT_EQ(s.strings.size(), 6u);
    EXPECT_EQ(s.strings[0].bytes, lv::test::sjis("あ"));
    EXPECT_EQ(s.place(s.strings[0].instruction), "label 0 +0x0");
    EXPECT_EQ(s.strings[2].opcode, 37);
    EXPECT_EQ(s.strings[3].index, 1);
    EXPECT_EQ(s.strings[3].count, 3);
    EXPECT_EQ(s.strings[3].bytes, lv::test::sjis("ミナ"));
    EXPECT_EQ(s.place(s.strings[2].instruction), "label 5 +0x7");
    EXPECT_EQ(s.place(s.strings[5].instruction), "label 7 +0x0");
}

TEST(ScenarioStrings, RebuildMovesEveryLabelWithTheTexts) {
    ScenarioStrings s;
    std::string error;
    ASSERT_TRUE(read_scenario_strings(assemble(source("あ", "ミナ", "う")), s, error));
    // Longer, shorter and the same length, out of order.
    std::vector<lv::authoring::StringReplacement> changes = {
        {s.strings[5].offset, "Last words"},
        {s.strings[0].offset, "A much longer first line"},
        {s.strings[3].offset, "M"},
    };
    std::vector<uint8_t> rebuilt;
    // Each replacement is keyed by its string's byte offset in the scenario, not by its index in
    // strings.
    ASSERT_TRUE(rebuild_scenario(s, changes, rebuilt, error)) << error;
    EXPECT_EQ(rebuilt, assemble(source("A much longer first line", "M", "Last words")));
}

// The length field is 16 bits and the string ends at a zero. So an empty text, 65536 bytes or an
// embedded zero is refused, while 65535 bytes fit. The error names the place as "label N +0x...".
TEST(ScenarioStrings, RefusesATextThatNoStringOperandHolds) {
    ScenarioStrings s;
    std::string error;
    ASSERT_TRUE(read_scenario_strings(assemble(source("あ", "ミナ", "う")), s, error));
    std::vector<uint8_t> rebuilt;
    for (const std::string& bad :
         {std::string(), std::string(65536, 'x'), std::string("a\0b", 3)}) {
        // Cleared so each check reads only this attempt's message.
        error.clear();
        EXPECT_FALSE(rebuild_scenario(s, {{s.strings[0].offset, bad}}, rebuilt, error));
        EXPECT_NE(error.find("at label 0 +0x"), std::string::npos) << error;
    }
    EXPECT_TRUE(
        rebuild_scenario(s, {{s.strings[0].offset, std::string(65535, 'x')}}, rebuilt, error));
}

}  // namespace
