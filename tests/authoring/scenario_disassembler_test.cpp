/*
 * Tests disassemble_scenario by assembling its text again: expect_round_trip requires the new
 * bytes to equal the input. So the printed text has to account for every byte, even bytes that no
 * proper instruction explains. Inputs come from the assembler, from the .lvs scripts under
 * LV_TEST_DATA/script, from hand-built odd layouts, and from every truncation and many one-byte
 * changes of one script. Data without a usable label table must be refused, with empty text.
 */
#include "authoring/scenario_disassembler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "authoring/scenario_assembler.h"
#include "script/script_bytes.h"

namespace lv::authoring {
namespace {

using script::test::scenario_bytes;
using Bytes = std::vector<uint8_t>;

// Disassembles, assembles the text again and demands the same bytes.
void expect_round_trip(const Bytes& data, const std::string& name) {
    const auto text = disassemble_scenario(data);
    ASSERT_TRUE(text.ok()) << name << ": " << text.error;
    const auto again = assemble_scenario(text.text);
    ASSERT_TRUE(again.ok()) << name << ": " << again.error << "\n" << text.text;
    EXPECT_EQ(again.data, data) << name << "\n" << text.text;
}

// The header counts 16 bytes for TEXT (opcode, length, 12 Shift-JIS bytes, zero), 11 for
// LOAD_PICTURE with two one-letter strings, 2 for SET_FONT and 5 for GOTO_LABEL: 34 in all.
// Operands come out comma-separated, instructions are indented four spaces under their label
// lines, and text is decoded back to UTF-8.
TEST(ScenarioDisassembler, WritesReadableSource) {
    const auto source = assemble_scenario(
        "label 3\nTEXT \"ミナ「はい」\"\nLOAD_PICTURE 2 \"a\" \"b\"\nSET_FONT -2\n"
        "label 4\nGOTO_LABEL 3\n");
    ASSERT_TRUE(source.ok());
    const auto result = disassemble_scenario(source.data);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.text,
              "; 34 bytes of code, 2 labels\n"
              "label 3\n"
              "    TEXT \"ミナ「はい」\"\n"
              "    LOAD_PICTURE 2, \"a\", \"b\"\n"
              "    SET_FONT -2\n"
              "label 4\n"
              "    GOTO_LABEL 3\n");
}

TEST(ScenarioDisassembler, EveryTestScriptAssemblesBackToTheSameBytes) {
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(LV_TEST_DATA "/script")) {
        if (entry.path().extension() != ".lvs") continue;
        std::ifstream file(entry.path());
        std::stringstream source;
        source << file.rdbuf();
        const auto first = assemble_scenario(source.str());
        ASSERT_TRUE(first.ok()) << entry.path() << ": " << first.error;
        // The streamed message is evaluated only when the check fails, so warnings[0] exists at
        // that point.
        EXPECT_TRUE(first.warnings.empty()) << entry.path() << ": " << first.warnings[0];
        expect_round_trip(first.data, entry.path().filename().string());
        ++scripts;
    }
    // At least two scripts must be found, so an empty or missing data folder cannot pass.
    EXPECT_GE(scripts, 2);
}

// Each case is a layout a hand-written source would not produce. Examples are a label pointing
// into PUSH's operand bytes, labels past the end or negative, SYSTEM_CALL promising two strings
// where the code ends after one, and string bytes that are not valid Shift-JIS. Round-tripping
// them needs text that can state raw bytes and table entries, as .byte, .entry, .table_padding and
// .tail can.
TEST(ScenarioDisassembler, KeepsEveryOddityOfALoadableFile) {
    Bytes out_of_order = scenario_bytes({0, 0, 38}, {{1, 2}, {2, 0}});
    Bytes with_padding = scenario_bytes({38}, {{0, 0}}, 0x99);
    with_padding.insert(with_padding.end() - 5, {7, 7, 7, 7, 7});
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"unassigned opcodes", scenario_bytes({15, 39, 255, 0}, {{0, 0}})},
        {"a label inside an instruction", scenario_bytes({18, 1, 2, 3, 4, 38}, {{0, 0}, {1, 3}})},
        {"label table out of code order", out_of_order},
        {"label beyond the code", scenario_bytes({38}, {{0, 0}, {1, 900}, {2, -4}})},
        {"label at the very end", scenario_bytes({38}, {{0, 0}, {1, 1}})},
        {"table padding and final byte", with_padding},
        {"empty string", scenario_bytes({10, 0, 0, 38}, {{0, 0}})},
        {"terminator not zero", scenario_bytes({10, 1, 0, 'a', 'b', 38}, {{0, 0}})},
        {"cut at the end of the code", scenario_bytes({37, 2, 1, 0, 'x', 0, 5}, {{0, 0}})},
        {"bytes that are no Shift-JIS",
         scenario_bytes({10, 6, 0, 0x81, 0x20, 0xFF, 0x80, 0x82, 0x5C, 0}, {{0, 0}})},
        {"half a character at the end", scenario_bytes({10, 2, 0, 'a', 0x82, 0}, {{0, 0}})},
        {"control characters and a zero",
         scenario_bytes({10, 4, 0, 1, 0, 0x7F, '\t', 0}, {{0, 0}})},
        {"no labels at all", scenario_bytes({38}, {})},
        {"nothing but the table offset", Bytes{0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) expect_round_trip(c.data, c.name);
}

// Three inputs have no table: no bytes at all, fewer than the five trailing bytes, and a table
// offset pointing past the data.
TEST(ScenarioDisassembler, RefusesDataWithoutALabelTable) {
    Bytes bad_offset = scenario_bytes({38}, {{0, 0}});
    bad_offset[bad_offset.size() - 4] = 1;  // table offset 256 + 1
    for (const Bytes& data : {Bytes{}, Bytes{1, 2, 3, 4}, bad_offset}) {
        const auto result = disassemble_scenario(data);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.text.empty());
    }
}

// The inputs are every prefix of an assembled script and every position set to five chosen values
// (10 and 38 are the TEXT and END opcodes in the tests above). Refusal is allowed, but every
// accepted input must round-trip. More than 100 accepted inputs are required, so the loops cannot
// pass by refusing everything.
TEST(ScenarioDisassembler, SurvivesEveryTruncationAndByteChangeOfAScript) {
    std::ifstream file(LV_TEST_DATA "/script/flags_and_map.lvs");
    std::stringstream source;
    source << file.rdbuf();
    const auto good = assemble_scenario(source.str());
    ASSERT_TRUE(good.ok());
    int round_trips = 0;
    for (size_t n = 0; n <= good.data.size(); ++n) {
        const Bytes cut(good.data.begin(), good.data.begin() + n);
        if (disassemble_scenario(cut).ok()) {
            expect_round_trip(cut, "cut at " + std::to_string(n));
            ++round_trips;
        }
    }
    for (size_t i = 0; i < good.data.size(); ++i) {
        for (uint8_t v : {0x00, 0x0A, 0x26, 0x82, 0xFF}) {
            Bytes changed = good.data;
            changed[i] = v;
            if (disassemble_scenario(changed).ok()) {
                expect_round_trip(changed, "byte " + std::to_string(i) + " = " + std::to_string(v));
                ++round_trips;
            }
        }
    }
    EXPECT_GT(round_trips, 100);
}

}  // namespace
}  // namespace lv::authoring
