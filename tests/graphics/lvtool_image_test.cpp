// The image and mask commands of lvtool, run as the author runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>

#include "support/fixture_archives.h"
#include "graphics/png_io.h"
#include "graphics/transition_mask.h"

namespace lv::graphics {
namespace {

// Result of one tool run: the exit code, and stdout and stderr merged into one text in the order
// the tool wrote them.
struct ToolRun {
    int code;
    std::string output;
};

// Runs the lvtool binary from LV_BIN_DIR through the shell and reads its output to the end. The
// code stays -1 when popen fails or when the process ends by a signal, so a crash is never read as
// exit 0, 1 or 2.
ToolRun lvtool(const std::string& args) {
    const std::string command = std::string(LV_BIN_DIR) + "/lvtool " + args + " 2>&1";
    ToolRun r{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer;
    // fread returns 0 at end of output or on error, and that ends the loop. Each pass appends only
    // the n bytes actually read.
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        r.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    // WIFEXITED is false for a process killed by a signal, so only a normal exit yields its
    // status.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class LvtoolImage : public ::testing::Test {
  protected:
    // Each test gets its own temporary folder, and TearDown removes it with everything the tool
    // wrote there.
    std::string dir = fixture::temp_dir("lvtool");
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(LvtoolImage, MakeMaskFromPatternsAndPng) {
    // A 4x2 gray PNG: its gray levels become the mask bytes.
    const uint32_t gray[8] = {0xFF000000, 0xFF101010, 0xFF202020, 0xFF303030,
                              0xFFFFFFFF, 0xFF808080, 0xFF404040, 0xFF010101};
    ASSERT_TRUE(write_png(dir + "/order.png", gray, 4, 2));
    struct Case {
        std::string args;
        size_t size;
        std::vector<uint8_t> first;
    };
    // Wipe over 4 columns puts levels 0, 85, 170 and 255 along the row. Radial is given no size
    // and is expected to fill 640x480 = 307200 bytes with a corner at 255. For dissolve only the
    // size is checked (16x16 = 256). The PNG case takes each pixel's gray level byte for byte.
    const Case cases[] = {
        {"--pattern wipe --size 4x2", 8, {0, 85, 170, 255}},
        {"--pattern radial", 307200, {255}},
        {"--pattern dissolve --size 16x16 --seed 2", 256, {}},
        {"--png " + dir + "/order.png", 8, {0x00, 0x10, 0x20, 0x30, 0xFF, 0x80, 0x40, 0x01}},
    };
    for (const auto& c : cases) {
        // Every case writes to the same path, and each load reads only the file that case just
        // produced.
        const std::string out = dir + "/m.mst";
        const ToolRun r = lvtool("make-mask " + c.args + " " + out);
        ASSERT_EQ(r.code, 0) << c.args << ": " << r.output;
        TransitionMask mask;
        ASSERT_TRUE(mask.load(out)) << c.args;
        EXPECT_EQ(mask.size(), c.size) << c.args;
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(mask.data()[i], c.first[i]) << c.args << " byte " << i;
    }
    // Each of these is a usage error with exit code 2: an unknown pattern, a zero width, no output
    // path, or both a PNG and a pattern.
    for (const std::string bad : {"--pattern spiral x.mst", "--size 0x4 --pattern wipe x.mst",
                                  "--pattern wipe", "--png a.png --pattern wipe x.mst"})
        EXPECT_EQ(lvtool("make-mask " + bad).code, 2) << bad;
}

TEST_F(LvtoolImage, ListUnpackAndPack) {
    const std::string archive = fixture::archives().system_archive;
    const ToolRun list = lvtool("list " + archive);
    ASSERT_EQ(list.code, 0) << list.output;
    EXPECT_NE(list.output.find("image archive, 60 entries"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("TEXT0001 / 吹き出しなし"), std::string::npos) << list.output;
    EXPECT_NE(list.output.find("CLICK.bmp / 6 のコピー"), std::string::npos);

    ASSERT_EQ(lvtool("unpack-image " + archive + " " + dir + "/out").code, 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/out/manifest.toml"));
    const ToolRun pack = lvtool("pack-image " + dir + "/out/manifest.toml " + dir + "/again.pcd");
    ASSERT_EQ(pack.code, 0) << pack.output;
    // Unpacking to a manifest and packing again must give a list output identical to the original
    // archive's, header and every entry line included.
    EXPECT_EQ(lvtool("list " + dir + "/again.pcd").output, list.output) << "same table";

    // Exit code 1 means input that cannot be read: a file that is not an archive, or a missing
    // one. A wrong argument count gives 2.
    const ToolRun not_archive = lvtool("list " + dir + "/out/manifest.toml");
    EXPECT_EQ(not_archive.code, 1);
    EXPECT_NE(not_archive.output.find("not an archive this tool knows"), std::string::npos);
    EXPECT_EQ(lvtool("unpack-image " + dir + "/missing.pcd " + dir + "/x").code, 1);
    EXPECT_EQ(lvtool("pack-image only-one-argument").code, 2);
}

}  // namespace
}  // namespace lv::graphics
