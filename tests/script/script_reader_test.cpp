/*
 * Feeds ScriptReader scenario images built by hand through script_bytes.h: code, then 8-byte label
 * entries, a 4-byte table offset and a final byte. It also feeds files holding such images in
 * containers. load_decoded checks the layout and places the reader at offset 0 of the first
 * entry's label. The read calls then fetch operands and raise overrun instead of reading past the
 * code into the table. A failed load is reported through load_error. Later loads that fail, or
 * that throw, leave the scenario loaded before them in place.
 */
#include "script/script_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "authoring/container_writer.h"
#include "script_bytes.h"

namespace lv::script {
namespace {

using test::scenario_bytes;

TEST(ScriptReader, RejectsLayoutsItCannotTrust) {
    std::vector<uint8_t> huge_offset = scenario_bytes({38}, {{0, 0}});
    // The table offset sits just before the final byte, so overwriting its first byte makes it
    // point past the data.
    huge_offset[huge_offset.size() - 5] = 0xFF;  // table offset beyond the data
    const struct {
        const char* name;
        std::vector<uint8_t> data;
        const char* error;
    } cases[] = {
        {"one byte", {7}, "the scenario is empty"},
        {"no room for the table offset", {1, 2, 3, 4}, "too short"},
        {"table offset outside", huge_offset, "outside the scenario"},
        {"no entries", scenario_bytes({38}, {}), "no entries"},
        {"entries cut short",
         [] {
             // The table offset still points at 2, so the table region is just the 7 inserted
             // bytes, less than one 8-byte entry.
             auto d = scenario_bytes({38, 38}, {});
             d.insert(d.begin() + 2, {1, 0, 0, 0, 0, 0, 0});  // 7 bytes: less than one entry
             d[d.size() - 5] = 2;
             return d;
         }(),
         "no entries"},
        {"label past the code", scenario_bytes({38}, {{0, 0}, {5, 2}}), "label 5 (entry 1)"},
        {"negative label offset", scenario_bytes({38}, {{3, -1}}), "outside the code"},
    };
    for (const auto& c : cases) {
        ScriptReader reader;
        EXPECT_FALSE(reader.load_decoded(c.data)) << c.name;
        EXPECT_NE(reader.load_error().find(c.error), std::string::npos)
            << c.name << ": " << reader.load_error();
        EXPECT_FALSE(reader.loaded()) << c.name;
    }
}

TEST(ScriptReader, LoadsEntriesWhateverTheFinalByteAndStartsAtTheFirstLabel) {
    for (uint8_t final_byte : {0x00, 0x7F, 0xFF}) {
        ScriptReader reader;
        ASSERT_TRUE(reader.load_decoded(
            scenario_bytes({0, 0, 38}, {{12, 0}, {3, 1}, {12, 2}}, final_byte)));
        ASSERT_EQ(reader.labels().size(), 3u);
        EXPECT_EQ(reader.labels()[1].label, 3);
        EXPECT_EQ(reader.labels()[1].offset, 1);
        EXPECT_EQ(reader.current_label(), 12);
        EXPECT_EQ(reader.label_offset(), 0);
        EXPECT_EQ(reader.position(), 0u);
        EXPECT_EQ(reader.code_size(), 3u);
    }
}

TEST(ScriptReader, ATableRemainderOfLessThanAnEntryIsDropped) {
    auto d = scenario_bytes({38}, {{4, 0}});
    // The 3 stray bytes go just ahead of the table offset, making the table 11 bytes long: one
    // entry plus a remainder of 3.
    d.insert(d.end() - 5, {9, 9, 9});
    ScriptReader reader;
    ASSERT_TRUE(reader.load_decoded(d));
    EXPECT_EQ(reader.labels().size(), 1u);
}

TEST(ScriptReader, DuplicateLabelsJumpToTheFirstEntry) {
    ScriptReader reader;
    ASSERT_TRUE(reader.load_decoded(scenario_bytes({0, 0, 0, 38}, {{1, 0}, {7, 2}, {7, 3}})));
    // Label 7 has two entries, and the jump follows the first one, to offset 2. A failed jump
    // leaves the position and the label as they were.
    ASSERT_TRUE(reader.jump_to_label(7));
    EXPECT_EQ(reader.position(), 2u);
    EXPECT_FALSE(reader.jump_to_label(8));
    EXPECT_EQ(reader.position(), 2u);
    EXPECT_EQ(reader.current_label(), 7);
}

TEST(ScriptReader, OffsetsCountFromTheLabelStartAfterAJumpIntoTheMiddle) {
    std::vector<uint8_t> code(200, 0);
    code[120] = 5;  // an integer operand at label offset 120
    ScriptReader reader;
    ASSERT_TRUE(reader.load_decoded(scenario_bytes(code, {{0, 0}, {9, 50}})));
    // Label 9 starts at 50, so label offset 70 reaches the absolute byte 120, and reading the int
    // moves the offset to 74. Label 0 reaches the same byte at 120. Offset 151 gives byte 201 in
    // the 200-byte code and -51 gives byte -1, so both are refused.
    ASSERT_TRUE(reader.jump_to_position(9, 70));
    EXPECT_EQ(reader.read_int(), 5);
    EXPECT_EQ(reader.position_pair(), (ScriptPosition{9, 74}));
    ASSERT_TRUE(reader.jump_to_position(0, 120));
    EXPECT_EQ(reader.read_int(), 5);
    EXPECT_EQ(reader.position_pair(), (ScriptPosition{0, 124}));
    // A saved position that lies outside the code is refused, not followed.
    EXPECT_FALSE(reader.jump_to_position(9, 151));
    EXPECT_FALSE(reader.jump_to_position(9, -51));
    EXPECT_FALSE(reader.jump_to_position(9, -1));  // would lie inside label 0
    EXPECT_EQ(reader.position_pair(), (ScriptPosition{0, 124}));
}

TEST(ScriptReader, ReadsOperandsLittleEndianAndStringsWithTheirFraming) {
    const std::vector<uint8_t> code = {
        10,                                        // opcode
        0xFE,                                      // byte
        0x78, 0x56, 0x34, 0x12,                    // integer
        5,    0,    'h',  'e',  'l', 'l', 'o', 0,  // string of 5: 8 bytes
        3,    0,    'a',  0,    'b', 0,            // embedded zero: the text stops there
        0,    0,                                   // length 0
    };
    ScriptReader reader;
    ASSERT_TRUE(reader.load_decoded(scenario_bytes(code, {{2, 0}})));
    EXPECT_EQ(reader.read_opcode(), 10);
    EXPECT_EQ(reader.last_opcode(), 10);
    EXPECT_EQ(reader.read_byte(), 0xFE);
    EXPECT_EQ(reader.read_int(), 0x12345678);
    std::string text;
    ASSERT_TRUE(reader.read_string(text));
    EXPECT_EQ(text, "hello");
    // A string is a 2-byte length, the bytes and a terminating zero, so "hello" takes 8 bytes. 1
    // opcode + 1 byte + 4 int + 8 gives offset 14, and the second string's 6 bytes bring it to 20.
    EXPECT_EQ(reader.label_offset(), 14);
    ASSERT_TRUE(reader.read_string(text));
    EXPECT_EQ(text, "a");
    EXPECT_EQ(reader.label_offset(), 20);
    text = "kept";
    // A zero length is refused without raising overrun; the text and the position stay unchanged.
    EXPECT_FALSE(reader.read_string(text));
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(reader.label_offset(), 20);
    EXPECT_FALSE(reader.overrun());
}

TEST(ScriptReader, ReadingPastTheCodeReturnsZeroAndRaisesOverrun) {
    const struct {
        const char* name;
        std::vector<uint8_t> code;
        int reads;  // what to read after the opcode: 1 byte, 4 int, 2 string
    } cases[] = {
        {"integer cut short", {18, 1, 2}, 4},
        {"string length cut short", {10, 1}, 2},
        {"string text cut short", {10, 4, 0, 'a', 'b'}, 2},
        {"string terminator missing", {10, 2, 0, 'a', 'b'}, 2},
        {"byte at the end", {4}, 1},
    };
    // Each short read returns 0 or false, raises overrun and leaves both the position and the text
    // untouched. A string must also have room for its terminator.
    for (const auto& c : cases) {
        ScriptReader reader;
        ASSERT_TRUE(reader.load_decoded(scenario_bytes(c.code, {{0, 0}}))) << c.name;
        reader.read_opcode();
        const uint32_t before = reader.position();
        std::string text = "kept";
        if (c.reads == 1) {
            EXPECT_EQ(reader.read_byte(), 0) << c.name;
        }
        if (c.reads == 4) {
            EXPECT_EQ(reader.read_int(), 0) << c.name;
        }
        if (c.reads == 2) {
            EXPECT_FALSE(reader.read_string(text)) << c.name;
        }
        EXPECT_TRUE(reader.overrun()) << c.name;
        EXPECT_EQ(reader.position(), before) << c.name;
        EXPECT_EQ(text, "kept") << c.name;
    }
    // The label table right behind the code is never read as operands.
    ScriptReader reader;
    ASSERT_TRUE(reader.load_decoded(scenario_bytes({}, {{0, 0}})));
    EXPECT_EQ(reader.read_opcode(), 0);
    EXPECT_TRUE(reader.overrun());
}

class ScriptFile : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(path_); }
    std::string write(const std::vector<uint8_t>& bytes) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path_;
    }
    // A file name per process in the temporary directory keeps parallel runs apart. TearDown
    // deletes the file.
    std::string path_ = (std::filesystem::temp_directory_path() /
                         ("script_reader_test_" + std::to_string(::getpid()) + ".wbc"))
                            .string();
};

TEST_F(ScriptFile, LoadsAContainerAndReportsMissingOrEmptyFiles) {
    ScriptReader reader;
    EXPECT_FALSE(reader.load(path_ + ".missing"));
    EXPECT_NE(reader.load_error().find("cannot be opened"), std::string::npos);
    EXPECT_FALSE(reader.load(write({})));
    EXPECT_NE(reader.load_error().find("is empty"), std::string::npos);

    ASSERT_TRUE(reader.load(write(test::stored_container(scenario_bytes({0, 38}, {{5, 0}})))))
        << reader.load_error();
    EXPECT_EQ(reader.current_label(), 5);
    // size counts the 2 code bytes, one 8-byte entry and the 4-byte table offset, 14 in all,
    // leaving out the final byte.
    EXPECT_EQ(reader.size(), 2u + 8 + 4);

    // A container whose contents are not a scenario keeps the loaded one.
    EXPECT_FALSE(reader.load(write(test::stored_container({1}))));
    EXPECT_EQ(reader.labels().size(), 1u);
}

TEST_F(ScriptFile, DecodesZlibContainersAndThrowsOnDamagedOnes) {
    const auto data = scenario_bytes({0, 0, 0, 38}, {{0, 0}, {6, 3}});
    std::vector<uint8_t> packed;
    compression::compress_zlib(data, 9, packed);
    ScriptReader reader;
    ASSERT_TRUE(reader.load(write(packed))) << reader.load_error();
    EXPECT_EQ(std::vector<uint8_t>(reader.data().begin(), reader.data().end()), data);

    packed[4] += 1;  // the announced size no longer matches the stream
    // A damaged stream throws compression_error rather than returning false, and the two-entry
    // scenario loaded before it stays.
    EXPECT_THROW(reader.load(write(packed)), compression::compression_error);
    EXPECT_EQ(reader.labels().size(), 2u);
}

}  // namespace
}  // namespace lv::script
