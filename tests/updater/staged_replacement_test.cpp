/*
 * Exercises StagedReplacement on a temporary folder whose new/ and old/ subfolders each hold a, b
 * and c with contents naming their side. Each test stages copies or bytes toward files in old/,
 * then either commits or lets the object go out of scope, and checks contents, modes and the exact
 * set of names left in old/. Staging alone must change nothing visible. A commit must replace
 * every staged file or put all of them back. Staged copies from this run, or from an earlier run
 * whose process is gone, must not remain.
 */
#include "updater/staged_replacement.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "support/temp_dir.h"

namespace lv::updater {
namespace {

namespace fs = std::filesystem;

// Turns text into the byte vector that stage_bytes takes.
std::vector<uint8_t> bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

class Staging : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Each file holds its side and name, e.g. new/b holds "new b", so a text check shows which
    // copy ended up in old/.
    void SetUp() override {
        fs::create_directories(dir.file("new"));
        fs::create_directories(dir.file("old"));
        for (const char* name : {"a", "b", "c"}) {
            dir.write(std::string("new/") + name, std::string("new ") + name);
            dir.write(std::string("old/") + name, std::string("old ") + name);
        }
    }
    std::string text(const std::string& name) {
        auto b = dir.read(name);
        return {b.begin(), b.end()};
    }
    // The old folder holds exactly these names: nothing left behind.
    void expect_entries(std::vector<std::string> want) {
        std::vector<std::string> got;
        for (const auto& e : fs::directory_iterator(dir.file("old")))
            got.push_back(e.path().filename().string());
        // Sorting both lists makes the check independent of directory order; a staged copy or
        // backup left behind would show up as an extra name.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
    }
};

TEST_F(Staging, ReplacesAllFilesReadOnlyOnesIncluded) {
    ::chmod(dir.file("old/b").c_str(), 0444);
    ::chmod(dir.file("new/c").c_str(), 0555);
    // b is a read-only target and c a source with mode 0555; neither may stop the replacement.
    StagedReplacement r;
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(r.stage_copy(dir.file(std::string("new/") + name),
                                 dir.file(std::string("old/") + name)))
            << r.error();
    // Nothing is replaced before the commit.
    EXPECT_EQ(text("old/a"), "old a");
    ASSERT_TRUE(r.commit()) << r.error();
    EXPECT_EQ(text("old/a"), "new a");
    EXPECT_EQ(text("old/b"), "new b");
    EXPECT_EQ(text("old/c"), "new c");
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("old/c").c_str(), &st), 0);
    // The source's 0555 gains owner write, giving 0755, so the replaced program stays executable
    // and can be replaced again later.
    EXPECT_EQ(st.st_mode & 0777, 0755u);  // the program stays executable, and writable
    expect_entries({"a", "b", "c"});
}

TEST_F(Staging, AFailedReplacementPutsTheEarlierFilesBack) {
    // Each pass makes a different file fail: first, middle and last. The end of the pass swaps the
    // folder back for the file so the next pass starts clean.
    for (int failing = 0; failing < 3; ++failing) {
        const std::string names[] = {"a", "b", "c"};
        // A folder where the file should be cannot be replaced by a file.
        fs::remove(dir.file("old/" + names[failing]));
        fs::create_directories(dir.file("old/" + names[failing]));
        {
            // The checks below run after r is destroyed, so they hold whether the old contents
            // come back in commit or in the destructor.
            StagedReplacement r;
            for (const auto& n : names)
                ASSERT_TRUE(r.stage_copy(dir.file("new/" + n), dir.file("old/" + n)));
            EXPECT_FALSE(r.commit()) << failing;
            // The error text names the path that could not be replaced.
            EXPECT_NE(r.error().find("old/" + names[failing]), std::string::npos) << r.error();
        }
        for (int i = 0; i < 3; ++i)
            if (i != failing) {
                EXPECT_EQ(text("old/" + names[i]), "old " + names[i]) << failing;
            }
        // The blocking folder still counts as an entry, so exactly three names means no staged
        // copy or kept old file remains.
        expect_entries({"a", "b", "c"});
        fs::remove(dir.file("old/" + names[failing]));
        dir.write("old/" + names[failing], "old " + names[failing]);
    }
}

TEST_F(Staging, AFileThatCannotBeStagedLeavesNothingBehind) {
    {
        StagedReplacement r;
        ASSERT_TRUE(r.stage_copy(dir.file("new/a"), dir.file("old/a")));
        // A target in a folder that does not exist and a source missing from new/ both fail to
        // stage. The object is then dropped without a commit, and the copy staged for a must be
        // gone too.
        EXPECT_FALSE(r.stage_copy(dir.file("new/b"), dir.file("old/missing/b")));
        EXPECT_FALSE(r.stage_copy(dir.file("new/none"), dir.file("old/c")));
        EXPECT_NE(r.error().find("missing from the update"), std::string::npos);
    }
    EXPECT_EQ(text("old/a"), "old a");
    expect_entries({"a", "b", "c"});
}

TEST_F(Staging, KeepsTheOldFileUnderTheNameAsked) {
    StagedReplacement r;
    // The third argument says where the old file is kept once the commit has put the new bytes in
    // place.
    ASSERT_TRUE(r.stage_bytes(dir.file("old/a"), bytes("converted"), dir.file("old/a.bak")));
    ASSERT_TRUE(r.commit());
    EXPECT_EQ(text("old/a"), "converted");
    EXPECT_EQ(text("old/a.bak"), "old a");
    expect_entries({"a", "a.bak", "b", "c"});
}

TEST_F(Staging, ReplacesTheFileThatIsThereWhateverItsCase) {
    fs::create_directories(dir.file("old/SE"));
    dir.write("old/SE/se_b.vbd", "old se");
    StagedReplacement r;
    // The target differs only in case from the existing SE/se_b.vbd; the commit writes into that
    // existing file instead of creating a second, differently cased one.
    ASSERT_TRUE(r.stage_copy(dir.file("new/a"), dir.file("old/se/SE_b.vbd")));
    ASSERT_TRUE(r.commit());
    EXPECT_EQ(text("old/SE/se_b.vbd"), "new a");
    EXPECT_FALSE(fs::exists(dir.file("old/SE/SE_b.vbd")));
}

// An update killed part way leaves its staged copies and the old files' second names;
// the next run removes them, but not those of an update still running.
TEST_F(Staging, RemovesWhatAKilledUpdateLeftBehind) {
    // The child exits at once and is reaped, so its pid names a process that no longer runs. The
    // test process's parent is taken as one still running.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone);
    const std::string live = std::to_string(::getppid());
    // Leftovers follow the pattern .<name>.update-new<pid> or .<name>.update-old<pid>.
    for (const std::string& name :
         std::vector<std::string>{".a.update-new" + dead, ".a.update-old" + dead,
                                  ".a.update-new" + live, ".b.update-new" + dead})
        dir.write("old/" + name, std::string("left"));
    StagedReplacement r;
    ASSERT_TRUE(r.stage_copy(dir.file("new/a"), dir.file("old/a"))) << r.error();
    ASSERT_TRUE(r.commit()) << r.error();
    EXPECT_EQ(text("old/a"), "new a");
    // Only a's leftovers from the dead pid are removed. The live pid's copy stays, and so does
    // b's, although its pid is dead, because b was not staged in this run.
    expect_entries({"a", "b", "c", ".a.update-new" + live, ".b.update-new" + dead});
}

}  // namespace
}  // namespace lv::updater
