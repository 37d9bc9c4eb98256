// Which game is played when none is named, and the file that remembers the last one.
#include "shell/game_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using lv::shell::find_game_folder;
using lv::shell::read_last_game;
using lv::shell::remember_last_game;
using lv::test::TempDir;

// Creates the scenario file and its parent folders under dir, which is what makes find_game_folder
// accept that folder as a game.
void make_game(const std::string& dir, const char* scenario = "system/text_data.wbc") {
    const fs::path path = fs::path(dir) / scenario;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "scenario";
}

// The lookup prefers the program's folder, then the remembered last game, then the sample in
// share/lantrnvo/game beside bin; each candidate counts only if it holds the scenario file.
TEST(GameFolder, TheProgramsFolderThenTheLastGameThenTheInstalledSample) {
    TempDir root;
    const std::string bin = root.path() + "/usr/bin";
    const std::string sample = root.path() + "/usr/share/lantrnvo/game";
    const std::string last = root.path() + "/last";
    fs::create_directories(bin);
    fs::create_directories(last);
    EXPECT_EQ(find_game_folder(bin, last), std::nullopt) << "no game anywhere";
    make_game(sample);
    EXPECT_EQ(find_game_folder(bin, last), sample) << "the remembered folder holds no game";
    EXPECT_EQ(find_game_folder(bin, std::nullopt), sample);
    make_game(last);
    EXPECT_EQ(find_game_folder(bin, last), last);
    // The scenario path is matched without regard to case.
    make_game(bin, "SYSTEM/TEXT_DATA.WBC");  // copied from a case-insensitive disk
    EXPECT_EQ(find_game_folder(bin, last), bin);
}

TEST(GameFolder, TheLastGameIsRememberedAsAnAbsolutePath) {
    TempDir config;
    const std::string file = lv::shell::last_game_file(config.path());
    EXPECT_EQ(file, config.path() + "/lantrnvo/last-game");
    EXPECT_EQ(read_last_game(file), std::nullopt);
    // A trailing slash is gone when the path is read back.
    ASSERT_TRUE(remember_last_game(file, "/games/one/"));
    EXPECT_EQ(read_last_game(file), "/games/one");
    // A second call replaces the remembered path rather than adding to it.
    ASSERT_TRUE(remember_last_game(file, "/games/two"));
    EXPECT_EQ(read_last_game(file), "/games/two");
}

TEST(GameFolder, ARememberedFileThatIsNotOneAbsolutePathIsIgnored) {
    TempDir config;
    const std::string file = config.file("last-game");
    // An empty file, a bare newline, a relative path, two paths and a 5000-character path are all
    // refused, the last even though it starts with a slash.
    const std::vector<std::string> texts = {"", "\n", "relative/game\n", "/a\n/b\n",
                                            std::string(5000, '/')};
    for (const std::string& text : texts) {
        config.write("last-game", text);
        // Only the first 20 characters go into the message so the long case stays readable.
        EXPECT_EQ(read_last_game(file), std::nullopt) << text.substr(0, 20);
    }
}

}  // namespace
