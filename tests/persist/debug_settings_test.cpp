/*
 * Checks how debug flags are read from a [DEBUG] section. A key that is present turns its flag on
 * whatever its value, unless the value starts with NODATA. Names ignore case and surrounding
 * blanks, the first of two equal keys wins, and text that cannot be parsed leaves every flag off.
 * DEBUG.INI is looked up only in the current folder, with its name's case ignored.
 * IniFile::read_value is checked for its return value, its default and its length limit.
 */
#include "persist/debug_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace lv::persist {
namespace {

using test::TempDir;

// Arguments fill the struct in field order: text skip, label jump, CG all, debug window.
DebugSettings on(bool text_skip, bool label_jump, bool cg_all, bool debug_window) {
    return {text_skip, label_jump, cg_all, debug_window};
}

struct Case {
    const char* name;
    std::string ini;
    DebugSettings expected;
};

TEST(DebugSettings, AKeyThatIsPresentTurnsItsSettingOn) {
    // NODATA counts only as a case-sensitive prefix, so "NODAT" and "nodata" turn the flag on,
    // while a quoted NODATA leaves it off. An indented line is still read as a key. A 300-byte
    // value takes in the following "TEXT_SKIP=1" as part of CG_ALL's value.
    const Case cases[] = {
        {"empty file", "", on(0, 0, 0, 0)},
        {"all four", "[DEBUG]\nTEXT_SKIP=1\nLABEL_JUMP=1\nCG_ALL=1\nDEBUG_WINDOW=1\n",
         on(1, 1, 1, 1)},
        {"value 0 still turns it on", "[DEBUG]\nDEBUG_WINDOW=0\n", on(0, 0, 0, 1)},
        {"empty value turns it on", "[DEBUG]\nCG_ALL=\n", on(0, 0, 1, 0)},
        {"NODATA leaves it off", "[DEBUG]\nTEXT_SKIP=NODATA\nLABEL_JUMP=NODATAxyz\n",
         on(0, 0, 0, 0)},
        {"only a NODATA prefix counts", "[DEBUG]\nTEXT_SKIP=NODAT\nCG_ALL=nodata\n",
         on(1, 0, 1, 0)},
        {"quoted NODATA", "[DEBUG]\nTEXT_SKIP=\"NODATA\"\n", on(0, 0, 0, 0)},
        {"blanks around names and value", "[DEBUG]\n  LABEL_JUMP  =   NODATA  \r\n",
         on(0, 0, 0, 0)},
        {"names ignore case", "[debug]\ntext_skip=yes\n", on(1, 0, 0, 0)},
        {"another section", "[OTHER]\nTEXT_SKIP=1\n[DEBUG]\nCG_ALL=1\n", on(0, 0, 1, 0)},
        {"first key wins", "[DEBUG]\nTEXT_SKIP=NODATA\nTEXT_SKIP=1\n", on(0, 0, 0, 0)},
        {"key before any section", "TEXT_SKIP=1\n[DEBUG]\n", on(0, 0, 0, 0)},
        {"commented out", "[DEBUG]\n;TEXT_SKIP=1\n#CG_ALL=1\n", on(0, 0, 0, 0)},
        {"key without '='", "[DEBUG]\nTEXT_SKIP\n", on(0, 0, 0, 0)},
        {"':' is no delimiter", "[DEBUG]\nTEXT_SKIP:1\n", on(0, 0, 0, 0)},
        {"an indented line is its own key", "[DEBUG]\nCG_ALL=NODATA\n    TEXT_SKIP=1\n",
         on(1, 0, 0, 0)},
        {"a long line is one line", "[DEBUG]\nCG_ALL=" + std::string(300, 'x') + "TEXT_SKIP=1\n",
         on(0, 0, 1, 0)},
        {"CR LF line ends and a BOM", "\xEF\xBB\xBF[DEBUG]\r\nDEBUG_WINDOW=NODATA\r\nCG_ALL=1\r\n",
         on(0, 0, 1, 0)},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_debug_settings(c.ini), c.expected) << c.name;
}

TEST(DebugSettings, GarbageLeavesEverythingOff) {
    std::string garbage;
    uint32_t x = 7;
    for (int i = 0; i < 5000; ++i)
        garbage.push_back(static_cast<char>((x = x * 1664525u + 1013904223u) >> 24));
    EXPECT_EQ(parse_debug_settings(garbage), DebugSettings{});
    // The explicit length 22 keeps the NUL and the text after it in the string; the flag must
    // still stay off.
    EXPECT_EQ(parse_debug_settings(std::string("[DEBUG]\n\0TEXT_SKIP=1\n", 22)), DebugSettings{});
    // Without its closing bracket, the section line opens no [DEBUG] section, so the key belongs
    // to none.
    EXPECT_EQ(parse_debug_settings("[DEBUG\nTEXT_SKIP=1"), DebugSettings{});
}

class CurrentFolder {
  public:
    // Saves the current folder before changing it, so the destructor can restore it and later
    // tests run where they started.
    explicit CurrentFolder(const std::string& path) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~CurrentFolder() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

TEST(DebugSettings, ReadsDebugIniFromTheCurrentFolderOnly) {
    TempDir program, elsewhere;
    elsewhere.write("DEBUG.INI", std::string("[DEBUG]\nTEXT_SKIP=1\n"));
    {
        // Scoped so the folder is restored before the file is written; the DEBUG.INI in the other
        // folder must not be found.
        CurrentFolder cd(program.path());
        EXPECT_EQ(read_debug_settings(), DebugSettings{}) << "no file in the program's folder";
    }
    program.write("debug.ini", std::string("[DEBUG]\nLABEL_JUMP=1\n"));
    CurrentFolder cd(program.path());
    // The file written as lower-case debug.ini is found by the same read.
    EXPECT_EQ(read_debug_settings(), on(0, 1, 0, 0)) << "the name's case does not matter";
}

TEST(IniFile, ReadValueFollowsTheProfileQuery) {
    TempDir dir;
    dir.write("a.ini", std::string("[S]\nk=value\nempty=\n"));
    IniFile none;
    std::string out = "kept";
    EXPECT_FALSE(none.read_value("S", "k", out, "def"));
    EXPECT_EQ(out, "kept") << "without a file name the text is left alone";

    IniFile ini;
    ini.set_file("a.ini", dir.path());
    EXPECT_TRUE(ini.read_value("S", "k", out, "def"));
    EXPECT_EQ(out, "value");
    EXPECT_TRUE(ini.read_value("S", "missing", out, "def"));
    EXPECT_EQ(out, "def");
    // An empty value returns false yet still clears the text, unlike a missing key, which returns
    // true with the default.
    EXPECT_FALSE(ini.read_value("S", "empty", out, "def"));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(ini.read_value("S", "k", out, "def", 4));
    EXPECT_EQ(out, "val") << "cut to the buffer, keeping room for the terminator";

    IniFile missing;
    missing.set_file("none.ini", dir.path());
    // A missing file acts like a missing key: the default is copied and true returned.
    EXPECT_TRUE(missing.read_value("S", "k", out, "NODATA"));
    EXPECT_EQ(out, "NODATA");
}

}  // namespace
}  // namespace lv::persist
