#include "persist/install_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace lv::persist {
namespace {

struct FolderCase {
    const char* command;
    const char* folder;
};

class UninstallFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(UninstallFolder, IsTheFArgumentCutAfterItsLastSeparator) {
    EXPECT_EQ(uninstall_folder(GetParam().command), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UninstallFolder,
    ::testing::Values(
        // Quoted and plain paths to a file in the same folder give that folder, separator
        // kept; the closing quote goes with the file name.
        FolderCase{R"(C:\WINDOWS\uninst.exe -f"C:\Games\Lx\DeIsL1.isu")", R"(C:\Games\Lx\)"},
        FolderCase{R"(C:\WINDOWS\uninst.exe -fC:\Games\Lx\DeIsL1.isu)", R"(C:\Games\Lx\)"},
        FolderCase{R"(uninstall -f"/home/me/game/LantrnVo")", "/home/me/game/"},
        FolderCase{"uninstall -f/home/me/game/LantrnVo", "/home/me/game/"},
        // Either separator; the last one counts.
        FolderCase{R"(x -f"C:\Games/Lx\a.isu")", R"(C:\Games/Lx\)"},
        // A quote inside the path is copied like any other character.
        FolderCase{R"(x -f"C:\a"b\c.isu")", R"(C:\a"b\)"},
        // A quoted path without its closing quote runs to the end.
        FolderCase{R"(x -f"/opt/game/file)", "/opt/game/"},
        // Only the first "-f" counts, even inside a word.
        FolderCase{"/usr/bin/un-fix -f/opt/game/x", "ix -f/opt/game/"},
        // A space after "-f" stays in the (plain) path.
        FolderCase{R"(x -f "/opt/game/x")", R"( "/opt/game/)"},
        // Without "-f" the command itself is the path.
        FolderCase{"/opt/game/LantrnVo", "/opt/game/"},
        // No separator: no folder.
        FolderCase{"x -fLantrnVo", ""}, FolderCase{"", ""}));

TEST(UninstallFolder, AQuotedPathIsCutTo256Characters) {
    const std::string long_dir(300, 'd');
    const std::string command = "x -f\"/" + long_dir + "/a/b\"";
    // 256 characters from after the quote: "/" and 255 of the d's, no separator after them.
    EXPECT_EQ(uninstall_folder(command), "/");
    const std::string plain = "x -f/" + long_dir + "/a";
    EXPECT_EQ(uninstall_folder(plain), "/" + long_dir + "/");
}

TEST(UninstallFolder, TheRuntimesRecordNamesItsFolder) {
    EXPECT_EQ(uninstall_folder(uninstall_string_for("/srv/games/lanterne")),
              "/srv/games/lanterne/");
}

class InstallRecordFile : public ::testing::Test {
  protected:
    test::TempDir dir;
    std::string record = dir.file("data/LanterneWithVoice/UninstallString");
    std::string game = dir.file("game");
    void SetUp() override { std::filesystem::create_directories(game); }
    void write(const std::string& text) {
        std::filesystem::create_directories(dir.file("data/LanterneWithVoice"));
        dir.write("data/LanterneWithVoice/UninstallString", text);
    }
};

TEST_F(InstallRecordFile, NamesAnExistingFolder) {
    write("uninstall -f\"" + game + "/LantrnVo\"\n");
    const InstallRecord r = read_install_record(record);
    ASSERT_TRUE(r.folder) << r.error;
    EXPECT_EQ(*r.folder, game + "/");
}

TEST_F(InstallRecordFile, BadRecordsAreRefusedWithAReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "empty"},
        {"\n", "empty"},
        {"uninstall -f\"" + game + "/" + std::string(260, 'x') + "\"", "longer than 255"},
        {"uninstall \"" + game + "/LantrnVo\"", "no -f"},
        {"uninstall -fLantrnVo", "names no folder"},
        {"uninstall -f\"" + game + "/missing/LantrnVo\"", "does not exist"},
    };
    for (const Case& c : cases) {
        write(c.text);
        const InstallRecord r = read_install_record(record);
        EXPECT_FALSE(r.folder) << c.text;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << " -> " << r.error;
    }
    std::filesystem::remove(record);
    EXPECT_NE(read_install_record(record).error.find("no install record"), std::string::npos);
}

TEST_F(InstallRecordFile, StartUpWritesItWhenMissingOrForAnotherFolder) {
    ASSERT_TRUE(record_installation(record, game));
    EXPECT_EQ(dir.read("data/LanterneWithVoice/UninstallString").size(),
              uninstall_string_for(game).size());
    EXPECT_EQ(*read_install_record(record).folder, game + "/");

    const std::string other = dir.file("other");
    std::filesystem::create_directories(other);
    ASSERT_TRUE(record_installation(record, other));
    EXPECT_EQ(*read_install_record(record).folder, other + "/");
}

TEST_F(InstallRecordFile, ARecordForThisFolderIsLeftAsWritten) {
    // A hand-written record in the installer's own form stays untouched.
    const std::string text = "C:\\uninst.exe -f" + game + "/DeIsL1.isu\n";
    write(text);
    ASSERT_TRUE(record_installation(record, game + "/"));
    const auto bytes = dir.read("data/LanterneWithVoice/UninstallString");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
}

TEST_F(InstallRecordFile, AFolderTooLongForTheRecordIsNotWritten) {
    const std::string deep = game + "/" + std::string(250, 'x');
    std::filesystem::create_directories(deep);
    EXPECT_FALSE(record_installation(record, deep));
    EXPECT_FALSE(std::filesystem::exists(record));
}

TEST(InstallRecordPath, FollowsXdgDataHomeThenHome) {
    const char* old_xdg = std::getenv("XDG_DATA_HOME");
    const char* old_home = std::getenv("HOME");
    const std::string saved_xdg = old_xdg ? old_xdg : "", saved_home = old_home ? old_home : "";
    setenv("XDG_DATA_HOME", "/data/x", 1);
    setenv("HOME", "/home/h", 1);
    EXPECT_EQ(install_record_path(), "/data/x/LanterneWithVoice/UninstallString");
    // A relative XDG_DATA_HOME is invalid and ignored.
    setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(install_record_path(), "/home/h/.local/share/LanterneWithVoice/UninstallString");
    unsetenv("XDG_DATA_HOME");
    unsetenv("HOME");
    EXPECT_EQ(install_record_path(), std::nullopt);
    if (old_xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    if (old_home) setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace lv::persist
