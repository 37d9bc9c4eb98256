// Where the files the game writes go: the game folder when it can be written, else a
// folder of the game's own under the user's data folder, or the folder named outright.
#include "persist/save_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using lv::persist::choose_save_folder;
using lv::persist::folder_is_writable;
using lv::persist::per_game_folder_name;
using lv::persist::SaveFolder;
using lv::persist::SaveFolderRequest;
using lv::test::TempDir;

// The writability check as the file system would answer it for a read-only game folder
// (a chmod does not stop root, which runs the tests in CI).
SaveFolderRequest request_in(const TempDir& home, const std::string& game, bool game_writable) {
    SaveFolderRequest r;
    r.game_dir = game;
    r.data_home = home.path();
    // Only the game folder, in its weakly canonical spelling, gets the given answer; any other
    // folder, such as the data home, is tried for real.
    r.writable = [game = fs::weakly_canonical(game).string(), game_writable](const std::string& d) {
        return d == game ? game_writable : folder_is_writable(d);
    };
    return r;
}

TEST(SaveFolder, PathsInTheWorkingDirectoryAreTheBareNames) {
    // With no folder a name is used as it stands, relative to the working directory; a trailing
    // slash on the folder is not doubled.
    EXPECT_EQ(SaveFolder().path("SAVE3dat"), "SAVE3dat");
    EXPECT_EQ(SaveFolder("/a/b").path("sys_.dat"), "/a/b/sys_.dat");
    EXPECT_EQ(SaveFolder("/a/b/").path("sys_.dat"), "/a/b/sys_.dat");
    EXPECT_TRUE(SaveFolder().is_working_directory());
}

// A writable game folder gives the working directory and no notice.
TEST(SaveFolder, AWritableGameFolderKeepsTheSaves) {
    TempDir home, game;
    const auto choice = choose_save_folder(request_in(home, game.path(), true));
    ASSERT_TRUE(choice.folder) << choice.error;
    EXPECT_TRUE(choice.folder->is_working_directory());
    EXPECT_TRUE(choice.notice.empty());
    EXPECT_TRUE(fs::is_empty(home.path())) << "nothing is made in the data folder";
}

TEST(SaveFolder, AReadOnlyGameFolderSendsTheSavesToAFolderOfItsOwn) {
    TempDir home, game;
    game.write("sys_.dat", std::string("old"));
    const auto choice = choose_save_folder(request_in(home, game.path(), false));
    ASSERT_TRUE(choice.folder) << choice.error;
    // The per-game folder is data_home/lantrnvo/ plus a name derived from the canonical game path.
    // It is created empty, and sys_.dat stays in the game folder.
    const std::string expected = home.path() + "/lantrnvo/" +
                                 per_game_folder_name(fs::weakly_canonical(game.path()).string());
    EXPECT_EQ(choice.folder->dir(), expected);
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_TRUE(fs::is_empty(expected)) << "nothing is copied from the game folder";
    // The notice names both the new folder and the reason it was chosen.
    EXPECT_NE(choice.notice.find(expected), std::string::npos) << choice.notice;
    EXPECT_NE(choice.notice.find("cannot be written"), std::string::npos) << choice.notice;
}

TEST(SaveFolder, TheReadOnlyOverrideWinsOverAWritableFolder) {
    TempDir home, game;
    auto r = request_in(home, game.path(), true);
    // game_folder_read_only forces the per-game folder even though the trial write would succeed.
    r.game_folder_read_only = true;
    const auto choice = choose_save_folder(r);
    ASSERT_TRUE(choice.folder) << choice.error;
    EXPECT_FALSE(choice.folder->is_working_directory());
    EXPECT_EQ(choice.folder->dir().rfind(home.path() + "/lantrnvo/", 0), 0u);
}

TEST(SaveFolder, TheSameGameGetsTheSameFolderHoweverItIsNamed) {
    TempDir home, game;
    const auto a = choose_save_folder(request_in(home, game.path(), false));
    // A trailing /./ names the same folder, so both spellings map to one per-game folder.
    const auto b = choose_save_folder(request_in(home, game.path() + "/./", false));
    ASSERT_TRUE(a.folder && b.folder);
    EXPECT_EQ(a.folder->dir(), b.folder->dir());
}

TEST(SaveFolder, SaveDirIsTakenOutrightAndMade) {
    TempDir home, game;
    auto r = request_in(home, game.path(), true);
    // An explicit save_dir is used even when the game folder is writable, and missing parents such
    // as mine are created.
    r.save_dir = home.path() + "/mine/saves";
    const auto choice = choose_save_folder(r);
    ASSERT_TRUE(choice.folder) << choice.error;
    EXPECT_EQ(choice.folder->dir(), home.path() + "/mine/saves");
    EXPECT_TRUE(fs::is_directory(home.path() + "/mine/saves"));
    EXPECT_TRUE(choice.notice.empty());
}

TEST(SaveFolder, RefusalsSayWhy) {
    TempDir home, game;
    game.write("file", std::string("x"));
    struct Case {
        const char* what;
        std::optional<std::string> save_dir;
        bool has_home;
        const char* error_part;
    };
    // An empty save_dir is refused rather than treated as unset. With no data home and a read-only
    // game folder, the error points to --save-dir.
    const Case cases[] = {
        {"save dir is a file", game.file("file"), true, "cannot make the save folder"},
        {"save dir is empty", std::string(), true, "empty"},
        {"no home for a read-only game", std::nullopt, false, "--save-dir"},
    };
    for (const Case& c : cases) {
        // Each case starts from a read-only game folder, so the chooser cannot fall back to the
        // game folder.
        auto r = request_in(home, game.path(), false);
        r.save_dir = c.save_dir;
        if (!c.has_home) r.data_home.reset();
        const auto choice = choose_save_folder(r);
        EXPECT_FALSE(choice.folder) << c.what;
        EXPECT_NE(choice.error.find(c.error_part), std::string::npos)
            << c.what << ": " << choice.error;
    }
}

TEST(SaveFolder, PerGameNamesKeepTheFolderNameAndTellPathsApart) {
    // A name is the last path part, a dash and 8 more characters, 13 in all for game. A trailing
    // slash makes no difference and two paths with the same last part still differ. / becomes
    // game, and a leading dot or a newline becomes an underscore.
    const std::string a = per_game_folder_name("/usr/share/lantrnvo/game");
    const std::string b = per_game_folder_name("/media/cd/game");
    EXPECT_EQ(a.rfind("game-", 0), 0u) << a;
    EXPECT_EQ(a.size(), 5u + 8u);
    EXPECT_NE(a, b);
    EXPECT_EQ(per_game_folder_name("/usr/share/lantrnvo/game/"), a);
    EXPECT_EQ(per_game_folder_name("/").substr(0, 5), "game-");
    EXPECT_EQ(per_game_folder_name("/x/.hidden").substr(0, 8), "_hidden-");
    EXPECT_EQ(per_game_folder_name("/x/a\nb").substr(0, 4), "a_b-");
}

// folder_is_writable makes and removes a trial file rather than reading mode bits. So a missing
// folder gives false, and root gets true even on mode 0555.
TEST(SaveFolder, WritabilityIsTriedNotReadFromPermissions) {
    TempDir dir;
    EXPECT_TRUE(folder_is_writable(dir.path()));
    EXPECT_TRUE(fs::is_empty(dir.path())) << "the trial file is removed";
    EXPECT_FALSE(folder_is_writable(dir.path() + "/missing"));
    // A folder without write permission refuses everyone but root.
    ::chmod(dir.path().c_str(), 0555);
    EXPECT_EQ(folder_is_writable(dir.path()), ::geteuid() == 0);
    ::chmod(dir.path().c_str(), 0755);
}

}  // namespace
