/*
 * Checks that comfort settings written to a file read back unchanged. Writing again over an
 * existing file leaves one entry with the new values. Text that cannot be taken, in whole or in
 * part, falls back to defaults. A missing path, or a folder where the file should be, reads as
 * defaults.
 */
#include "persist/comfort_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace lv::persist {
namespace {

TEST(ComfortFile, WrittenOptionsReadBackAndNoTemporaryFileStays) {
    test::TempDir dir;
    const std::string path = dir.file(kComfortFileName);
    ComfortSettings s;
    s.auto_advance_speed = 9;
    s.copy_text_to_clipboard = true;
    s.print_text = false;
    s.line_breaking_rule = true;
    s.rollback_depth = 0;
    // ASSERT ends the test here, since a read-back after a failed write would only report a
    // misleading mismatch.
    ASSERT_TRUE(write_comfort_settings(s, path));
    EXPECT_EQ(read_comfort_settings(path), s);
    // Written again over the old file: still one file, the new values.
    s.auto_advance_speed = 1;
    s.print_text = true;
    ASSERT_TRUE(write_comfort_settings(s, path));
    EXPECT_EQ(read_comfort_settings(path), s);
    // entries() lists the whole folder, so exactly one name shows the rewrite left nothing beside
    // the target.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{kComfortFileName});
}

TEST(ComfortFile, WhatCannotBeReadGivesTheDefaults) {
    struct Case {
        const char* name;
        std::string text;
        ComfortSettings expected;
    };
    ComfortSettings clipboard_only;
    clipboard_only.copy_text_to_clipboard = true;
    ComfortSettings speed_two;
    speed_two.auto_advance_speed = 2;
    ComfortSettings deepest;
    deepest.rollback_depth = 1000;
    // Each case holds the whole expected struct. A key whose value is out of range or not a number
    // is dropped on its own: in the out-of-range case, speed 11, flag 2 and "yes" are discarded
    // while CopyTextToClipboard=1 still applies. RollbackDepth=1000 is accepted and 1001 is not.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"binary garbage", std::string("\xFF\x00\x81[Comfort\n=\n\x01", 12), {}},
        {"other section", "[Other]\nAutoAdvanceSpeed=3\nPrintText=1\n", {}},
        {"out of range and not numbers",
         "[Comfort]\nAutoAdvanceSpeed=11\nPrintText=2\nLineBreaking=yes\nCopyTextToClipboard=1\n",
         clipboard_only},
        {"speed zero, negative flag", "[Comfort]\nAutoAdvanceSpeed=0\nPrintText=-1\n", {}},
        {"rollback depth beyond 1000", "[Comfort]\nRollbackDepth=1001\n", {}},
        {"rollback depth -1", "[Comfort]\nRollbackDepth=-1\n", {}},
        {"rollback depth at its limit", "[Comfort]\nRollbackDepth=1000\n", deepest},
        {"trailing text after a number", "[Comfort]\nAutoAdvanceSpeed=4x\n", {}},
        {"case and blanks as in any INI", "[comfort]\n  autoadvancespeed = 2 \r\n", speed_two},
        {"a line longer than any reader's buffer",
         "[Comfort]\nPrintText=" + std::string(5000, '1') + "\n",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parse_comfort_settings(c.text), c.expected);
    }
    test::TempDir dir;
    // A file that does not exist is not an error; it reads as defaults.
    EXPECT_EQ(read_comfort_settings(dir.file("missing.ini")), ComfortSettings{});
    // A folder where the file should be: read gives defaults, write fails cleanly.
    std::filesystem::create_directory(dir.file("dir.ini"));
    EXPECT_EQ(read_comfort_settings(dir.file("dir.ini")), ComfortSettings{});
    // Writing to a path that names a directory must report false.
    EXPECT_FALSE(write_comfort_settings({}, dir.file("dir.ini")));
}

}  // namespace
}  // namespace lv::persist
