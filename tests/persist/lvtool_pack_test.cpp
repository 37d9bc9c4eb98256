// lvtool pack and unpack, run as the built program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "persist/byte_reader.h"
#include "persist/compression.h"
#include "support/temp_dir.h"

namespace lv::persist {
namespace {

using test::TempDir;
using Bytes = std::vector<uint8_t>;

// LV_BIN_DIR is supplied by the build; every test runs the program at this path and is skipped
// when it is absent.
const std::string kTool = std::string(LV_BIN_DIR) + "/lvtool";

// Runs lvtool through the shell with its error output discarded and returns its exit code, or -1
// when it did not exit normally, for example when a signal killed it.
int lvtool(const std::string& args) {
    const std::string command = kTool + " " + args + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the 32-bit header word at byte offset at through load_u32.
uint32_t le32(const Bytes& b, size_t at) {
    return persist::load_u32(b.data() + at);
}

// The suite does not build lvtool itself (it would pull in the whole authoring library);
// a full build does.
#define REQUIRE_LVTOOL() \
    if (!std::filesystem::exists(kTool)) GTEST_SKIP() << kTool << " is not built"

// Packs the same 30000 bytes with each set of options, checks the block's header words, then
// unpacks and compares with the input.
TEST(LvtoolPack, PacksAndUnpacksEveryFormat) {
    REQUIRE_LVTOOL();
    TempDir dir;
    Bytes data(30000);
    // Repeating 0..250 gives data that compresses but is not a single repeated byte.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    dir.write("in.bin", data);
    struct Case {
        const char* options;
        uint32_t format_id;
    };
    // Each option set comes with the format id its header must carry; no options gives id 1, the
    // same as --format zlib.
    const Case cases[] = {{"", 1},
                          {"--format stored", 0},
                          {"--format zlib --level 1", 1},
                          {"--format bzip2 --level 5", 2}};
    for (const auto& c : cases) {
        ASSERT_EQ(lvtool(std::string("pack ") + c.options + " " + dir.file("in.bin") + " " +
                         dir.file("c")),
                  0)
            << c.options;
        const Bytes block = dir.read("c");
        // At least 32 bytes are needed before reading the header words: word 0 is the format id
        // and word 4 the unpacked size, here 30000.
        ASSERT_GE(block.size(), 32u);
        EXPECT_EQ(le32(block, 0), c.format_id) << c.options;
        EXPECT_EQ(le32(block, 4), data.size()) << c.options;
        ASSERT_EQ(lvtool("unpack " + dir.file("c") + " " + dir.file("out.bin")), 0) << c.options;
        EXPECT_EQ(dir.read("out.bin"), data) << c.options;
    }
}

TEST(LvtoolPack, ReportsBadInputAndArguments) {
    REQUIRE_LVTOOL();
    TempDir dir;
    // 31 zero bytes is one byte short of the 32-byte minimum required above.
    dir.write("short", Bytes(31, 0));
    dir.write("data", Bytes(10, 1));
    // Exit code 1 means the input or level could not be used; 2 means a bad command line: an
    // unknown format, a non-numeric level or a missing output path.
    EXPECT_EQ(lvtool("unpack " + dir.file("short") + " " + dir.file("o")), 1);
    EXPECT_EQ(lvtool("unpack " + dir.file("missing") + " " + dir.file("o")), 1);
    EXPECT_EQ(lvtool("pack --format lzma " + dir.file("data") + " " + dir.file("o")), 2);
    EXPECT_EQ(lvtool("pack --level x " + dir.file("data") + " " + dir.file("o")), 2);
    EXPECT_EQ(lvtool("pack --format zlib --level 12 " + dir.file("data") + " " + dir.file("o")), 1);
    EXPECT_EQ(lvtool("pack " + dir.file("data")), 2);
    // No failing run leaves an output file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("o")));
}

}  // namespace
}  // namespace lv::persist
