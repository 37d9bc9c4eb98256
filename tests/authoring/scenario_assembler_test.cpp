/*
 * Assembles small sources with assemble_scenario and compares the result with what scenario_bytes
 * builds from code bytes, a label table and an optional final byte. The tests cover each operand
 * form, Shift-JIS and UTF-8 text, the order of the label table and the directives that place raw
 * bytes. They then check that a bad source yields no data and a message starting with "line N: ",
 * and that jumps to undeclared labels only warn.
 */
#include "authoring/scenario_assembler.h"

#include <gtest/gtest.h>

#include "script/script_bytes.h"

namespace lv::authoring {
namespace {

using script::test::scenario_bytes;
using Bytes = std::vector<uint8_t>;

// Each source gets a "label 0" line in front, so the expected table is just {0, 0}. Instruction
// names ignore case ("push -2" assembles). 32-bit operands are little-endian, so -2 becomes FE FF
// FF FF. A string is a 16-bit little-endian length that leaves out its trailing zero: "ab" is 02
// 00 'a' 'b' 00, and the escaped TEXT case holds 7 bytes. String lists start with a count, so
// LOAD_PICTURE 2 with no strings is 05 02 00.
TEST(ScenarioAssembler, EncodesEveryOperandKind) {
    const struct {
        const char* source;
        Bytes code;
    } cases[] = {
        {"NOP", {0}},
        {"push -2", {18, 0xFE, 0xFF, 0xFF, 0xFF}},
        {"PUSH 0x7FFFFFFF", {18, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"PUSH 0xFFFFFFFF", {18, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"SET_FONT -2", {9, 0xFE}},
        {"PRESET 0, 2", {4, 0, 2}},
        {"TRANSITION_SPEED 255", {8, 0xFF}},
        {"ADD_CHOICE 3 \"ab\"", {2, 3, 2, 0, 'a', 'b', 0}},
        {"TEXT \"q\\\"\\\\\\n\\t\\x00\\xFF\"", {10, 7, 0, 'q', '"', '\\', '\n', '\t', 0, 0xFF, 0}},
        {"LOAD_PICTURE 2", {5, 2, 0}},
        {"LOAD_PICTURE 1 \"a\", \"b\"", {5, 1, 2, 1, 0, 'a', 0, 1, 0, 'b', 0}},
        {"SYSTEM_CALL \"10\"", {37, 1, 2, 0, '1', '0', 0}},
        {"GOTO_LABEL 0 ; a comment with \"quotes\"", {34, 0, 0, 0, 0}},
        {".byte 0x0F -1 200", {15, 0xFF, 200}},
    };
    for (const auto& c : cases) {
        const auto result = assemble_scenario(std::string("label 0\n") + c.source + "\n");
        ASSERT_TRUE(result.ok()) << c.source << ": " << result.error;
        EXPECT_EQ(result.data, scenario_bytes(c.code, {{0, 0}})) << c.source;
    }
}

// 確 and 認 take two Shift-JIS bytes each and the half-width ｱ takes one, so the length field is 5.
TEST(ScenarioAssembler, StoresTextAsShiftJis) {
    const auto result = assemble_scenario("label 0\nTEXT \"確認ｱ\"\n");
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.data, scenario_bytes({10, 5, 0, 0x8A, 0x6D, 0x94, 0x46, 0xB1, 0}, {{0, 0}}));
}

TEST(ScenarioAssembler, KeepsTextAsUtf8WhenAsked) {
    // "é」" stays UTF-8; the escaped bytes (a Shift-JIS key) stay as written.
    const auto result =
        assemble_scenario("label 0\nTEXT \"\xC3\xA9\xE3\x80\x8D\\x81\\x45\"\n", {.utf8 = true});
    // The length 7 is the five UTF-8 bytes plus the two escaped bytes.
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(result.data,
              scenario_bytes({10, 7, 0, 0xC3, 0xA9, 0xE3, 0x80, 0x8D, 0x81, 0x45, 0}, {{0, 0}}));
    // Text with no Shift-JIS form is no error then.
    EXPECT_TRUE(assemble_scenario("label 0\nTEXT \"\xF0\x9F\x98\x80\"\n", {.utf8 = true}).ok());
    EXPECT_FALSE(assemble_scenario("label 0\nTEXT \"\xF0\x9F\x98\x80\"\n").ok());
}

// The table keeps every label line in source order, repeats included. 100 is at 0; 7 and 8 are
// both at 5, after the five-byte PUSH; 100 is at 6 again, after END. The .entry directive adds -3
// at 0 with no code of its own. The .table_padding bytes land just before the last five bytes that
// scenario_bytes writes.
TEST(ScenarioAssembler, BuildsTheLabelTableInSourceOrder) {
    const auto result = assemble_scenario(
        "; two labels share one place, one is declared twice\n"
        "label 100\n"
        "  PUSH 1\n"
        "label 7\n"
        "label 8\n"
        "  END\n"
        "label 100\n"
        ".entry -3 0\n"
        ".table_padding 1 2 3\n"
        ".tail 0x2A\n");
    ASSERT_TRUE(result.ok()) << result.error;
    Bytes expected =
        scenario_bytes({18, 1, 0, 0, 0, 38}, {{100, 0}, {7, 5}, {8, 5}, {100, 6}, {-3, 0}}, 0x2A);
    expected.insert(expected.end() - 5, {1, 2, 3});
    EXPECT_EQ(result.data, expected);
}

TEST(ScenarioAssembler, NamesTheLineOfABadSource) {
    const struct {
        const char* source;
        int line;
        const char* message;
    } cases[] = {
        {"label 0\nFROB 1\n", 2, "unknown instruction 'FROB'"},
        {"label 0\nPUSH\n", 2, "PUSH takes 1 operand(s), not 0"},
        {"label 0\nPUSH 1 2\n", 2, "PUSH takes 1 operand(s), not 2"},
        {"label 0\n\nPUSH \"1\"\n", 3, "must be a number"},
        {"label 0\nPRESET 256 0\n", 2, "256 is outside -128 to 255"},
        {"label 0\nPUSH 4294967296\n", 2, "outside"},
        {"TEXT \"\"\n", 1, "a string cannot be empty"},
        {"TEXT \"abc\n", 1, "not closed"},
        {"TEXT \"a\\q\"\n", 1, "unknown escape"},
        {"TEXT \"\\x4\"\n", 1, "two hex digits"},
        {"TEXT \"€\"\n", 1, "has no Shift-JIS form"},
        {"TEXT abc\n", 1, "must be a string"},
        {"label\n", 1, "label takes 1 number"},
        {"label 2147483648\n", 1, "outside"},
        {"PUSH 12ab\n", 1, "bad number"},
        {"\"x\"\n", 1, "must start with an instruction"},
        {"PUSH 1 @\n", 1, "unexpected character '@'"},
        {".table_padding 1 2 3 4 5 6 7 8\n", 1, "1 to 7"},
        {".byte\n", 1, "at least one value"},
        {"label 0\nEND\nLABEL 3\n", 3, "unknown instruction 'LABEL'"},
    };
    for (const auto& c : cases) {
        const auto result = assemble_scenario(c.source);
        EXPECT_FALSE(result.ok()) << c.source;
        EXPECT_TRUE(result.data.empty()) << c.source;
        EXPECT_EQ(result.error_line, c.line) << c.source;
        EXPECT_EQ(result.error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
            << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(ScenarioAssembler, WarnsAboutJumpsToUndeclaredLabelsAndAMissingTable) {
    auto result = assemble_scenario("label 1\nGOTO_LABEL 1\nCALL_LABEL 5\n");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.warnings, std::vector<std::string>{"line 3: CALL_LABEL 5: no such label"});
    result = assemble_scenario("END\n");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.warnings.size(), 1u);
    EXPECT_NE(result.warnings[0].find("no label"), std::string::npos);
}

}  // namespace
}  // namespace lv::authoring
