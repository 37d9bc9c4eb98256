/*
 * Tests a file handle that keeps an open file and its size. open_read returns the size, or
 * 0xFFFFFFFF on failure. open_write creates a missing file and never truncates. seek moves from
 * the start, the current position or the end, with an optional high word, and close reports
 * whether a file was open. Paths match with single-byte letters folded. Further tests cover
 * whole-file replacement, removal of temporaries left by dead writers, keeping old bytes aside
 * under a fresh name, and reading a file up to a byte limit.
 */
#include "persist/file_handle.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>

#include "persist/file_contents.h"
#include "persist/path_case.h"
#include "support/temp_dir.h"

namespace lv::persist {
namespace {

using test::TempDir;
using Bytes = std::vector<uint8_t>;

TEST(FileHandle, OpenReadReportsSizeOrInvalid) {
    TempDir dir;
    dir.write("empty", Bytes{});
    dir.write("five", Bytes{1, 2, 3, 4, 5});
    FileHandle f;
    EXPECT_EQ(f.size(), 0u);
    // On failure the handle holds no file, so the later read copies nothing and the buffer keeps
    // its 9s.
    EXPECT_EQ(f.open_read(dir.file("missing")), 0xFFFFFFFFu);
    EXPECT_FALSE(f.is_open());
    uint8_t b[4] = {9, 9, 9, 9};
    EXPECT_EQ(f.read(b, 4), 0u);
    EXPECT_EQ(b[0], 9);
    EXPECT_EQ(f.open_read(dir.path()), 0xFFFFFFFFu) << "a folder is not a file";
    // An empty file opens with size 0, so only is_open tells that the open succeeded.
    EXPECT_EQ(f.open_read(dir.file("empty")), 0u);
    EXPECT_TRUE(f.is_open());
    // Opening again without a close replaces the file the handle held.
    EXPECT_EQ(f.open_read(dir.file("five")), 5u);
    EXPECT_EQ(f.size(), 5u);
}

TEST(FileHandle, ShortReadLeavesTheRestOfTheBuffer) {
    TempDir dir;
    dir.write("three", Bytes{1, 2, 3});
    FileHandle f;
    f.open_read(dir.file("three"));
    uint8_t b[6] = {0, 0, 0, 7, 7, 7};
    // read returns the count actually copied and leaves bytes past it alone; at end of file it
    // returns 0.
    EXPECT_EQ(f.read(b, 6), 3u);
    EXPECT_EQ(Bytes(b, b + 6), (Bytes{1, 2, 3, 7, 7, 7}));
    EXPECT_EQ(f.read(b, 6), 0u);
}

TEST(FileHandle, WritingDoesNotTruncate) {
    TempDir dir;
    dir.write("f", Bytes(150, 0xEE));
    FileHandle f;
    f.open_read(dir.file("f"));
    // Called while the file is open for reading; the size stays 150 because nothing is cut.
    ASSERT_TRUE(f.open_write(dir.file("f")));
    EXPECT_EQ(f.size(), 150u) << "open_write leaves size alone";
    const Bytes fresh(100, 0x11);
    EXPECT_EQ(f.write(fresh.data(), 100), 100u);
    f.close();
    const Bytes now = dir.read("f");
    ASSERT_EQ(now.size(), 150u);
    EXPECT_EQ(Bytes(now.begin(), now.begin() + 100), fresh);
    // The last 50 old bytes survive, so writing overwrites from the start in place.
    EXPECT_EQ(Bytes(now.begin() + 100, now.end()), Bytes(50, 0xEE));
}

TEST(FileHandle, OpenWriteCreatesAMissingFile) {
    TempDir dir;
    FileHandle f;
    ASSERT_TRUE(f.open_write(dir.file("new")));
    EXPECT_EQ(f.write("abc", 3), 3u);
    f.close();
    EXPECT_EQ(dir.read("new"), (Bytes{'a', 'b', 'c'}));
    // A path through a missing folder fails, and a write on the failed handle returns 0.
    EXPECT_FALSE(f.open_write(dir.file("no/such/folder")));
    EXPECT_EQ(f.write("abc", 3), 0u);
}

TEST(FileHandle, SeekMovesByEachMethod) {
    TempDir dir;
    dir.write("f", Bytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    FileHandle f;
    EXPECT_EQ(f.seek(0), FileHandle::kInvalidPosition) << "no file";
    f.open_read(dir.file("f"));
    struct Step {
        int32_t distance;
        MoveMethod method;
        uint32_t position;
    };
    // On a 10-byte file: start+4 = 4, then +2 = 6, then -3 = 3, end-1 = 9 and end = 10. End-11
    // falls before the start, so seek returns 0xFFFFFFFF.
    const Step steps[] = {{4, FILE_BEGIN, 4}, {2, FILE_CURRENT, 6}, {-3, FILE_CURRENT, 3},
                          {-1, FILE_END, 9},  {0, FILE_END, 10},    {-11, FILE_END, 0xFFFFFFFFu}};
    for (const auto& s : steps) EXPECT_EQ(f.seek(s.distance, nullptr, s.method), s.position);
    // With no method given, seek counts from the start, as the read of byte 7 confirms.
    f.seek(7);
    uint8_t b = 0;
    EXPECT_EQ(f.read(&b, 1), 1u);
    EXPECT_EQ(b, 7);
    int32_t high = 0;
    // With a high-word pointer, the position is 64 bits: the low 32 are returned and the high word
    // is written back through the pointer.
    EXPECT_EQ(f.seek(2, &high, FILE_BEGIN), 2u);
    EXPECT_EQ(high, 0);
    high = 1;  // 4 GiB + 2: past the end is allowed, as on the original system
    EXPECT_EQ(f.seek(2, &high, FILE_BEGIN), 2u);
    EXPECT_EQ(high, 1);
}

TEST(FileHandle, CloseReportsWhetherAFileWasOpen) {
    TempDir dir;
    dir.write("f", Bytes{1});
    FileHandle f;
    EXPECT_FALSE(f.close());
    EXPECT_FALSE(f.close_if_open());
    f.open_read(dir.file("f"));
    // close_if_open also resets the size to 0.
    EXPECT_TRUE(f.close_if_open());
    EXPECT_EQ(f.size(), 0u);
    f.open_read(dir.file("f"));
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.is_open());
    f.open_read(dir.file("missing"));
    EXPECT_FALSE(f.close()) << "a failed open holds no file";
    EXPECT_EQ(f.size(), 0u);
}

TEST(FileHandle, FindsFilesWhoseCaseDiffers) {
    TempDir dir;
    // Folder and file exist in upper case only. Opening with mixed case must find them, and
    // open_write must place new.dat inside the existing IMAGE folder.
    std::filesystem::create_directory(dir.file("IMAGE"));
    dir.write("IMAGE/IMAGE_C.PCD", Bytes{1, 2});
    FileHandle f;
    EXPECT_EQ(f.open_read(dir.file("Image/image_c.pcd")), 2u);
    ASSERT_TRUE(f.open_write(dir.file("image/new.dat")));
    f.close();
    EXPECT_TRUE(std::filesystem::exists(dir.file("IMAGE/new.dat")));
}

TEST(PathCase, FoldsOnlySingleByteLetters) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"sys_.dat", "SYS_.DAT", true},
        {"abc", "abd", false},
        {"abc", "abcd", false},
        // Trail bytes 0x4E and 0x6E are different katakana, not a letter's two cases.
        {"\x83\x4E.bmp", "\x83\x6E.bmp", false},
        {"\x83\x4E.bmp", "\x83\x4E.BMP", true},
    };
    // Folding applies only to single-byte letters. A trail byte that falls in the letter range is
    // compared exactly, while the .bmp extension still folds.
    for (const auto& c : cases)
        EXPECT_EQ(same_name_ignoring_case(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(FileContents, ReplacesExactlyAndLeavesNoTemporaryFile) {
    TempDir dir;
    dir.write("sys_.dat", Bytes(500, 0xAA));
    const Bytes fresh = {1, 2, 3};
    // The file becomes exactly the new bytes, shrinking from 500 to 3, and the folder holds
    // nothing but the target.
    ASSERT_TRUE(replace_file_contents(dir.file("sys_.dat"), fresh));
    EXPECT_EQ(dir.read("sys_.dat"), fresh);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"sys_.dat"});
    // A target inside a missing folder returns false.
    EXPECT_FALSE(replace_file_contents(dir.file("missing/sys_.dat"), fresh));
}

TEST(FileContents, AFailedReplacementKeepsTheOldFile) {
    TempDir dir;
    dir.write("sys_.dat", Bytes{9, 9});
    // A file size limit makes the write fail part way, as a full disk would.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    // Exceeding the file size limit raises SIGXFSZ, which would end the test; ignoring it makes
    // the write fail with an error instead.
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 64 bytes is below the 1000 to be written, so the write stops part way.
    small.rlim_cur = 64;
    ::setrlimit(RLIMIT_FSIZE, &small);
    const bool replaced = replace_file_contents(dir.file("sys_.dat"), Bytes(1000, 1));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(replaced);
    // After the failure the old two bytes remain and no partial file is left in the folder.
    EXPECT_EQ(dir.read("sys_.dat"), (Bytes{9, 9}));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"sys_.dat"});
}

// A writer killed between creating its temporary file and renaming it leaves the file;
// the next start removes those whose process is gone.
TEST(FileContents, RemovesTheTemporariesOfWritersThatNoLongerRun) {
    TempDir dir;
    // The child exits at once and is reaped, giving an id that belongs to no running process.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    // The parent of this test is still running, so its id marks a live writer.
    const std::string live = std::to_string(::getppid());
    // A name is removed only when it is target + ".tmp" + pid + "_" + number, the predicate
    // accepts its target, and its pid is gone. Here that is sys_.dat.tmp<dead>_0 and
    // SAVE3dat.tmp<dead>_12. The live pid, the rejected content.toml, the "x" in place of a pid
    // and the missing _number suffix all keep theirs.
    for (const std::string& name : std::vector<std::string>{
             "sys_.dat", "sys_.dat.tmp" + dead + "_0", "SAVE3dat.tmp" + dead + "_12",
             "sys_.dat.tmp" + live + "_0", "content.toml.tmp" + dead + "_0", "sys_.dat.tmpx_1",
             "sys_.dat.tmp" + dead})
        dir.write(name, Bytes{1});
    const int removed = remove_abandoned_temporaries(dir.path(), [](std::string_view target) {
        return target == "sys_.dat" || target == "SAVE3dat";
    });
    EXPECT_EQ(removed, 2);
    std::vector<std::string> left = dir.entries();
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected = {"sys_.dat", "sys_.dat.tmp" + live + "_0",
                                         "content.toml.tmp" + dead + "_0", "sys_.dat.tmpx_1",
                                         "sys_.dat.tmp" + dead};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}

TEST(FileContents, KeepsAsideTheBytesAReplacementWouldLose) {
    TempDir dir;
    const std::string path = dir.file("sys_.dat");
    // keep_aside gives the name of the copy, or nothing when the file is missing or empty.
    EXPECT_FALSE(keep_aside(path, ".unreadable")) << "no file, nothing to keep";
    dir.write("sys_.dat", Bytes{});
    EXPECT_FALSE(keep_aside(path, ".unreadable")) << "an empty file keeps nothing";

    dir.write("sys_.dat", Bytes{1, 2, 3});
    const auto first = keep_aside(path, ".unreadable");
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, path + ".unreadable");
    ASSERT_TRUE(replace_file_contents(path, Bytes{9}));
    EXPECT_EQ(read_file_contents(*first), Bytes({1, 2, 3})) << "the replacement left the copy";

    // A second unreadable file never overwrites the first copy.
    const auto second = keep_aside(path, ".unreadable");
    ASSERT_TRUE(second);
    // The next free name adds -2 to the suffix.
    EXPECT_EQ(*second, path + ".unreadable-2");
    EXPECT_EQ(read_file_contents(*second), Bytes({9}));
    EXPECT_EQ(read_file_contents(*first), Bytes({1, 2, 3}));
}

TEST(FileContents, ReadsUpToTheLimit) {
    TempDir dir;
    dir.write("f", Bytes(200000, 3));
    EXPECT_EQ(read_file_contents(dir.file("f"))->size(), 200000u);
    // A limit of 70000 returns only the first 70000 bytes; a missing file gives no value.
    EXPECT_EQ(read_file_contents(dir.file("f"), 70000)->size(), 70000u);
    EXPECT_FALSE(read_file_contents(dir.file("missing")).has_value());
}

}  // namespace
}  // namespace lv::persist
