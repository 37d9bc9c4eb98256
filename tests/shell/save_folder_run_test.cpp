// The program run headless on where it reads and writes sys_.dat and the saves: the game
// folder when it can be written, the game's own data folder when not, or --save-dir. The
// auto-save at the scenario's one jump writes SAVE99dat.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "persist/save_folder.h"
#include "persist/system_data.h"
#include "support/game_folder.h"
#include "support/state_json.h"

namespace {

namespace fs = std::filesystem;
using lv::test::contains;
using lv::test::make_temp_dir;
using lv::test::run_headless;

const char* kJumpOnce = R"(
label 0
    GOTO_LABEL 1
label 1
    END
)";

// Sets an environment variable for the programs a test starts, and takes it away again.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { ::unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
};

// A sys_.dat whose only mark is the ending flag, which the state shows.
void write_system_data(const std::string& dir, bool ending_seen) {
    fs::create_directories(dir);
    lv::persist::SystemData data;
    data.ending_seen = ending_seen ? 1 : 0;
    ASSERT_TRUE(lv::persist::save_system_data(dir + "/sys_.dat", data, 1));
}

std::string game_with_scenario(const std::string& prefix) {
    const std::string dir = make_temp_dir(prefix);
    lv::test::write_scenario(dir, kJumpOnce);
    return dir;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(SaveFolderRun, AWritableGameFolderKeepsEverything) {
    const std::string game = game_with_scenario("lv-saves-here");
    const std::string home = make_temp_dir("lv-saves-home");
    ScopedEnv data("XDG_DATA_HOME", home);
    const auto r = run_headless(game, 30, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(fs::exists(game + "/sys_.dat"));
    EXPECT_TRUE(fs::exists(game + "/SAVE99dat"));
    EXPECT_FALSE(contains(r.output, "cannot be written")) << r.output;
    EXPECT_FALSE(fs::exists(home + "/lantrnvo"));
}

TEST(SaveFolderRun, AReadOnlyGameFolderReadsAndWritesInItsDataFolderAndSaysSoOnce) {
    const std::string game = game_with_scenario("lv-saves-ro");
    const std::string home = make_temp_dir("lv-saves-home");
    // Root writes through any permission bits, so the test marks the folder read-only.
    ScopedEnv read_only("LANTRNVO_GAME_READ_ONLY", "1");
    ScopedEnv data("XDG_DATA_HOME", home);
    const std::string saves =
        home + "/lantrnvo/" + lv::persist::per_game_folder_name(fs::canonical(game).string());
    write_system_data(game, false);
    write_system_data(saves, true);
    const auto game_sys = lv::test::read_file(game + "/sys_.dat");

    const auto r = run_headless(game, 30, {}, {"--new-game"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("ending_seen":1)")) << "sys_.dat is read from " << saves;
    EXPECT_TRUE(fs::exists(saves + "/SAVE99dat"));
    EXPECT_FALSE(fs::exists(game + "/SAVE99dat"));
    EXPECT_EQ(lv::test::read_file(game + "/sys_.dat"), game_sys) << "the game's copy is untouched";
    EXPECT_EQ(count_of(r.output, "cannot be written; saves go to " + saves), 1u) << r.output;
}

TEST(SaveFolderRun, SaveDirTakesTheFilesOutright) {
    const std::string game = game_with_scenario("lv-saves-dir");
    const std::string saves = make_temp_dir("lv-saves-chosen") + "/sub";
    write_system_data(saves, true);
    const auto r = run_headless(game, 30, {}, {"--new-game", "--save-dir", "'" + saves + "'"});
    ASSERT_EQ(r.exit_code, 0) << r.output;
    EXPECT_TRUE(contains(r.state, R"("ending_seen":1)")) << r.state;
    EXPECT_TRUE(fs::exists(saves + "/SAVE99dat"));
    EXPECT_FALSE(fs::exists(game + "/SAVE99dat"));
    EXPECT_FALSE(fs::exists(game + "/sys_.dat"));
    EXPECT_FALSE(contains(r.output, "cannot be written")) << r.output;
}

TEST(SaveFolderRun, ASaveDirThatCannotBeMadeStopsTheRun) {
    const std::string game = game_with_scenario("lv-saves-bad");
    lv::test::write_file(game + "/file", "x");
    const auto r = run_headless(game, 30, {}, {"--save-dir", "'" + game + "/file'"});
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_TRUE(contains(r.output, "cannot make the save folder")) << r.output;
    EXPECT_FALSE(fs::exists(game + "/sys_.dat"));
}

}  // namespace
