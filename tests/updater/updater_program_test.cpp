// The built update program on fixture installations, in its headless mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>

#include "old_system_data.h"
#include "persist/system_data.h"
#include "support/game_folder.h"
#include "support/state_json.h"
#include "support/temp_dir.h"
#include "text/font_list.h"
#include "updater/update_files.h"

namespace lv::updater {
namespace {

namespace fs = std::filesystem;

// Fragments of message box texts; the tests match them as substrings of the texts recorded in the
// state file.
constexpr const char* kStartQuestion = "のアップデートをします。";
constexpr const char* kFinished = "のアップデートが終了しました";
constexpr const char* kFailed = "のアップデートに失敗しました";
constexpr const char* kNoInstallInfo = "インストール情報の取得に失敗しました";
constexpr const char* kProgramMissing = "ファイルが存在していないようです";
constexpr const char* kReset = "sys_.datが壊れていたため、設定を初期値に戻しました";

// exit_code stays -1 when the process did not exit normally. state is the JSON file the headless
// run writes, and output is its merged stdout and stderr.
struct UpdaterRun {
    int exit_code = -1;
    std::string state;
    std::string output;
};

// Runs the updater with these answers; `env` goes in front of the command.
UpdaterRun run_updater(const test::TempDir& dir, const std::vector<std::string>& answers,
                       const std::string& options, const std::string& env = "") {
    // Each answer becomes one "answer <word>" line, used in order by the boxes that ask a
    // question.
    std::string input;
    for (const auto& a : answers) input += "answer " + a + "\n";
    dir.write("answers.txt", input);
    // Removing the previous state file keeps a run that writes none from being judged by an
    // earlier run's state.
    fs::remove(dir.file("state.json"));
    // The command goes through the shell, so env works as a prefix assignment such as
    // XDG_DATA_HOME='...'. Output is redirected to a file so the run is quiet.
    const std::string cmd = env + " " + LV_BIN_DIR + "/updater --headless --input '" +
                            dir.file("answers.txt") + "' --state '" + dir.file("state.json") +
                            "' " + options + " > '" + dir.file("output.txt") + "' 2>&1";
    const int status = std::system(cmd.c_str());
    UpdaterRun r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.state = test::read_file(dir.file("state.json"));
    r.output = test::read_file(dir.file("output.txt"));
    return r;
}

// The texts of the boxes shown, in order.
std::vector<std::string> boxes(const std::string& state) {
    std::vector<std::string> texts;
    // Searching again from at + 1 moves past the key just found. This yields every box text in the
    // order the state file lists them.
    for (size_t at = state.find("\"text\":"); at != std::string::npos;
         at = state.find("\"text\":", at + 1))
        texts.push_back(test::json_value(state, "text", at));
    return texts;
}

class Installation : public ::testing::Test {
  protected:
    test::TempDir dir;
    // Members initialise in declaration order, so dir already exists when install and package are
    // derived from it.
    std::string install = dir.file("install");
    std::string package = dir.file("package");
    // The old file every test starts from: the player block, then flag 0 = 5 and flag 1999 = -3.
    std::vector<uint8_t> old_sys = test::old_system_data(
        test::player_block("Not Installed Face"), test::persistent_data({{0, 5}, {1999, -3}}));

    void SetUp() override {
        // Each update file gets content naming its side and path, so later checks can tell an old
        // copy from a new one.
        for (std::string_view f : kUpdateFiles) {
            test::write_file(install + "/" + std::string(f), "old " + std::string(f));
            test::write_file(package + "/" + std::string(f), "new " + std::string(f));
        }
        write_sys(old_sys);
    }
    void write_sys(const std::vector<uint8_t>& bytes) {
        test::write_file(install + "/sys_.dat", std::string(bytes.begin(), bytes.end()));
    }
    std::string sys() { return test::read_file(install + "/sys_.dat"); }
    std::string options() { return "--package '" + package + "' --target '" + install + "'"; }

    // The installation as the fixture made it: old files, the old sys_.dat, nothing else.
    void expect_untouched() {
        for (std::string_view f : kUpdateFiles)
            EXPECT_EQ(test::read_file(install + "/" + std::string(f)), "old " + std::string(f));
        // The persistent data with the old layout's sys_.dat must be byte for byte what the
        // fixture wrote.
        EXPECT_EQ(sys(), std::string(old_sys.begin(), old_sys.end()));
        expect_no_leftovers({});
    }
    void expect_no_leftovers(std::vector<std::string> extra) {
        std::vector<std::string> names;
        // Walks the installation with its subfolders and collects the relative paths of regular
        // files. A staged copy or backup left behind would show up as an extra name next to
        // sys_.dat and the update files.
        for (const auto& e : fs::recursive_directory_iterator(install))
            if (e.is_regular_file()) names.push_back(fs::relative(e.path(), install).string());
        std::vector<std::string> want = {"sys_.dat"};
        for (std::string_view f : kUpdateFiles) want.emplace_back(f);
        want.insert(want.end(), extra.begin(), extra.end());
        std::sort(names.begin(), names.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(names, want);
    }
};

TEST_F(Installation, UpdatesTheFilesAndConvertsSysDat) {
    ::chmod((install + "/voice/up_b.vbd").c_str(), 0444);
    // voice/up_b.vbd was just made read-only; it must still be replaced.
    const UpdaterRun r = run_updater(dir, {"yes"}, options());
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(test::json_int(r.state, "exit_code"), 0);
    const auto shown = boxes(r.state);
    // Two boxes: the start question and the finished message.
    ASSERT_EQ(shown.size(), 2u) << r.state;
    EXPECT_TRUE(test::contains(shown[0], kStartQuestion));
    EXPECT_TRUE(test::contains(shown[1], kFinished));
    EXPECT_EQ(test::json_value(r.state, "caption"), "\"Lanterne ぷらす Voice ZeRira\"");
    for (std::string_view f : kUpdateFiles)
        EXPECT_EQ(test::read_file(install + "/" + std::string(f)), "new " + std::string(f));

    const std::string converted = sys();
    const auto rest = test::persistent_data({{0, 5}, {1999, -3}});
    // The new file is 48 bytes of header, 1016 bytes of settings block, then the old persistent
    // data unchanged.
    ASSERT_EQ(converted.size(), 48 + 1016 + rest.size());
    EXPECT_EQ(converted.substr(0, 19), "Lanterne\x82\xD5\x82\xE7\x82\xB7Voice");
    EXPECT_EQ(converted.substr(48 + 1016), std::string(rest.begin(), rest.end()));
    // The old sys_.dat is kept as sys_.dat.bak, the only extra file allowed.
    EXPECT_EQ(test::read_file(install + "/sys_.dat.bak"),
              std::string(old_sys.begin(), old_sys.end()));
    expect_no_leftovers({"sys_.dat.bak"});
}

TEST_F(Installation, SaveDirConvertsTheSysDatKeptThereAndLeavesTheInstallationsCopy) {
    const std::string saves = dir.file("saves");
    // The save folder and the installation hold different old files (flags 0 and 1999 versus flag
    // 7), so the checks show which one was converted.
    test::write_file(saves + "/sys_.dat", std::string(old_sys.begin(), old_sys.end()));
    const std::vector<uint8_t> other = test::old_system_data(
        test::player_block("Not Installed Face"), test::persistent_data({{7, 1}}));
    write_sys(other);
    const UpdaterRun r = run_updater(dir, {"yes"}, options() + " --save-dir '" + saves + "'");
    EXPECT_EQ(r.exit_code, 0) << r.output;
    const std::string converted = test::read_file(saves + "/sys_.dat");
    const auto rest = test::persistent_data({{0, 5}, {1999, -3}});
    ASSERT_EQ(converted.size(), 48 + 1016 + rest.size());
    EXPECT_EQ(converted.substr(48 + 1016), std::string(rest.begin(), rest.end()));
    EXPECT_EQ(test::read_file(saves + "/sys_.dat.bak"),
              std::string(old_sys.begin(), old_sys.end()));
    // The installation's own sys_.dat stays byte for byte, while the program files there are still
    // updated.
    EXPECT_EQ(sys(), std::string(other.begin(), other.end()));
    for (std::string_view f : kUpdateFiles)
        EXPECT_EQ(test::read_file(install + "/" + std::string(f)), "new " + std::string(f));
}

TEST_F(Installation, ACurrentSysDatIsLeftByteForByte) {
    persist::SystemData data;
    data.persistent_flags[3] = 8;
    auto current = persist::serialize_system_data(data, 1);
    current.push_back(0xAB);  // a tail from an older, longer write stays too
    write_sys(current);
    const UpdaterRun r = run_updater(dir, {"yes"}, options());
    EXPECT_EQ(r.exit_code, 0) << r.output;
    // Nothing is written at all: the file is unchanged and no backup appears among the leftovers.
    EXPECT_EQ(sys(), std::string(current.begin(), current.end()));
    expect_no_leftovers({});
}

TEST_F(Installation, AnsweringNoChangesNothing) {
    const UpdaterRun r = run_updater(dir, {"no"}, options());
    // Declining exits with 1 after only the start question.
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(boxes(r.state).size(), 1u);
    expect_untouched();
    // An empty answer file declines as well.
    EXPECT_EQ(run_updater(dir, {}, options()).exit_code, 1);
    expect_untouched();
}

TEST_F(Installation, AMissingProgramIsAskedAbout) {
    // With the program gone, a second box asks whether to go on. Answering no exits with 1 and
    // leaves it missing; answering yes installs it from the package.
    fs::remove(install + "/LantrnVo");
    UpdaterRun r = run_updater(dir, {"yes", "no"}, options());
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_EQ(boxes(r.state).size(), 2u);
    EXPECT_TRUE(test::contains(boxes(r.state)[1], kProgramMissing));
    EXPECT_FALSE(fs::exists(install + "/LantrnVo"));

    r = run_updater(dir, {"yes", "yes"}, options());
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(test::read_file(install + "/LantrnVo"), "new LantrnVo");
}

TEST_F(Installation, APackageWithoutOneOfTheFilesInstallsNothing) {
    // Each file in turn is moved out of the package and put back afterwards. Every run must fail
    // with the failed box, name the missing file in its output and replace nothing.
    for (std::string_view f : kUpdateFiles) {
        const std::string path = package + "/" + std::string(f);
        fs::rename(path, path + ".away");
        const UpdaterRun r = run_updater(dir, {"yes"}, options());
        EXPECT_EQ(r.exit_code, 1) << f;
        ASSERT_EQ(boxes(r.state).size(), 2u) << f;
        EXPECT_TRUE(test::contains(boxes(r.state)[1], kFailed)) << f;
        EXPECT_TRUE(test::contains(r.output, std::string(f))) << r.output;
        expect_untouched();
        fs::rename(path + ".away", path);
    }
}

TEST_F(Installation, AFailureAtAnyFileLeavesTheOldInstallationAndSysDat) {
    // A folder in the file's place: the copy is made, the replacement fails. For sys_.dat,
    // written last, a folder where its backup goes.
    std::vector<std::string> blocked(kUpdateFiles.begin(), kUpdateFiles.end());
    // sys_.dat is written after the update files, so blocking its backup name makes the failure
    // come last, after every other replacement.
    blocked.push_back("sys_.dat.bak");
    for (const std::string& f : blocked) {
        const std::string path = install + "/" + f;
        const std::string keep = test::read_file(path);
        fs::remove(path);
        // The folder is left empty, so the fs::remove below clears it.
        fs::create_directories(path);
        // A folder in the program's place also asks whether to go on.
        const UpdaterRun r = run_updater(dir, {"yes", "yes"}, options());
        // Every blocked name ends the run with exit code 1 and the failed box last.
        EXPECT_EQ(r.exit_code, 1) << f;
        ASSERT_FALSE(boxes(r.state).empty());
        EXPECT_TRUE(test::contains(boxes(r.state).back(), kFailed)) << f << r.state;
        fs::remove(path);
        // The backup name held no file before, so only the update files get their old contents
        // back.
        if (f != "sys_.dat.bak") test::write_file(path, keep);
        // The whole installation, sys_.dat included, must be as before, so every replacement done
        // before the failing one was undone.
        expect_untouched();
    }
    // A folder missing from the installation fails before anything is replaced.
    fs::remove_all(install + "/SE");
    const UpdaterRun r = run_updater(dir, {"yes"}, options());
    EXPECT_EQ(r.exit_code, 1);
    // expect_untouched is not used here because SE's files went with the folder.
    EXPECT_EQ(test::read_file(install + "/LantrnVo"), "old LantrnVo");
    EXPECT_EQ(sys(), std::string(old_sys.begin(), old_sys.end()));
}

TEST_F(Installation, ADamagedSysDatIsKeptAsideAndWrittenAnewWithTheDefaults) {
    // 600 bytes are shorter than the 608-byte block. 608 + 4000 keeps flags 0..999 whole and loses
    // the rest.
    const std::vector<std::vector<uint8_t>> damaged = {
        std::vector<uint8_t>(old_sys.begin(), old_sys.begin() + 600),
        std::vector<uint8_t>(old_sys.begin(), old_sys.begin() + 608 + 4000)};
    std::vector<std::string> kept;
    for (const auto& bytes : damaged) {
        // The second pass writes over the replacement from the first, while sys_.dat.unreadable is
        // still there from the first pass.
        write_sys(bytes);
        const UpdaterRun r = run_updater(dir, {"yes"}, options());
        EXPECT_EQ(r.exit_code, 0) << r.output;
        // Two boxes: the start question, then the finished box, which also reports the reset.
        ASSERT_EQ(boxes(r.state).size(), 2u);
        const std::string last = boxes(r.state)[1];
        EXPECT_TRUE(test::contains(last, kFinished)) << last;
        EXPECT_TRUE(test::contains(last, kReset)) << last;
        // The second damaged file is kept beside the first, never over it.
        kept.push_back(kept.empty() ? "sys_.dat.unreadable" : "sys_.dat.unreadable-2");
        // The box and the program output both name the copy the damaged file went to.
        EXPECT_TRUE(test::contains(last, kept.back())) << last;
        EXPECT_TRUE(test::contains(r.output, kept.back())) << r.output;
        // The kept copy holds the damaged bytes exactly.
        EXPECT_EQ(test::read_file(install + "/" + kept.back()),
                  std::string(bytes.begin(), bytes.end()));
        EXPECT_EQ(test::read_file(install + "/LantrnVo"), "new LantrnVo");
        // The new file is one the runtime reads as its own, with the defaults.
        persist::SystemData read;
        const std::string now = sys();
        ASSERT_TRUE(
            persist::parse_system_data(std::vector<uint8_t>(now.begin(), now.end()), {}, read));
        // The default font face shows that the settings were reset.
        EXPECT_EQ(read.settings.font_face, persist::Settings{}.font_face);
    }
    // The second file was cut inside the flags: those before the cut were kept.
    persist::SystemData read;
    const std::string now = sys();
    ASSERT_TRUE(persist::parse_system_data(std::vector<uint8_t>(now.begin(), now.end()), {}, read));
    // Flag 0 lies within the first 4000 bytes that were kept; flag 1999, at byte 7996, was lost
    // and reads 0.
    EXPECT_EQ(read.persistent_flags[0], 5);
    EXPECT_EQ(read.persistent_flags[1999], 0);
    // Both unreadable copies remain beside sys_.dat, and nothing else.
    expect_no_leftovers(kept);
}

TEST_F(Installation, FindsTheFolderThroughTheInstallRecord) {
    // XDG_DATA_HOME points the updater at a data folder the test controls; the record is the file
    // LanterneWithVoice/UninstallString in it.
    const std::string data_home = dir.file("data");
    const std::string record = data_home + "/LanterneWithVoice/UninstallString";
    const std::string env = "XDG_DATA_HOME='" + data_home + "'";
    const std::string package_only = "--package '" + package + "'";

    // With no --target and no record, the updater reports that install information is missing.
    UpdaterRun r = run_updater(dir, {"yes"}, package_only, env);
    EXPECT_EQ(r.exit_code, 1);
    ASSERT_EQ(boxes(r.state).size(), 2u);
    EXPECT_TRUE(test::contains(boxes(r.state)[1], kNoInstallInfo));
    EXPECT_TRUE(test::contains(r.output, "no install record"));

    // Records that do not lead to the installation: an empty one, a quoted path without -f, and a
    // -f path inside a folder that does not exist.
    for (const std::string& bad : {std::string(""), "uninstall \"" + install + "/LantrnVo\"",
                                   "uninstall -f\"" + install + "/gone/LantrnVo\""}) {
        test::write_file(record, bad);
        r = run_updater(dir, {"yes"}, package_only, env);
        EXPECT_EQ(r.exit_code, 1) << bad;
        EXPECT_TRUE(test::contains(boxes(r.state).back(), kNoInstallInfo)) << bad;
    }
    expect_untouched();

    // A record whose -f path lies in the installation is accepted, even with a drive-letter
    // program path in front. The replaced SE file shows that the folder was found.
    test::write_file(record, "C:\\uninst.exe -f\"" + install + "/DeIsL1.isu\"");
    r = run_updater(dir, {"yes"}, package_only, env);
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_EQ(test::read_file(install + "/SE/SE_b.vbd"), "new SE/SE_b.vbd");
}

TEST_F(Installation, ABadAnswerFileIsRefused) {
    dir.write("bad.txt", "answer maybe\n");
    // This run passes no --state option and discards stderr.
    const std::string cmd = std::string(LV_BIN_DIR) + "/updater --headless --input '" +
                            dir.file("bad.txt") + "' " + options() + " 2>/dev/null";
    const int status = std::system(cmd.c_str());
    // Exit code 2 sets an answer file that cannot be read apart from exit code 1, which the other
    // tests get for a declined or failed update.
    EXPECT_EQ(WEXITSTATUS(status), 2);
    expect_untouched();
}

// The sample game with an old sys_.dat, updated from a package holding the runtime we
// built; the runtime then starts with the player's flags and settings.
TEST(UpdatedSampleGame, StartsWithThePlayersFlagsAndSettings) {
    const auto faces = text::list_usable_fonts();
    // The block must name a face usable on this machine so that conversion keeps the player's
    // settings.
    ASSERT_FALSE(faces.empty()) << "no Japanese face installed";
    test::TempDir dir;
    const std::string game = dir.file("game"), package = dir.file("package");
    fs::copy(LV_GAME_DIR, game, fs::copy_options::recursive);
    // The package made by the project's script, with the runtime and updater just built.
    const std::string make = std::string("bash ") + LV_SOURCE_DIR +
                             "/scripts/make-update-package.sh --runtime " + LV_BIN_DIR +
                             "/LantrnVo --updater " + LV_BIN_DIR + "/updater '" + game + "' '" +
                             package + "' > /dev/null";
    ASSERT_EQ(std::system(make.c_str()), 0);
    for (std::string_view f : kUpdateFiles) EXPECT_TRUE(fs::exists(package + "/" + std::string(f)));
    // The old sys_.dat names the first usable face, so conversion keeps the player's block.
    const auto old = test::old_system_data(test::player_block(faces.front()),
                                           test::persistent_data({{0, 5}, {1999, -3}}));
    test::write_file(game + "/sys_.dat", std::string(old.begin(), old.end()));

    // The sample folder holds no runtime program of its own: the updater asks, and goes on.
    const UpdaterRun r =
        run_updater(dir, {"yes", "yes"}, "--package '" + package + "' --target '" + game + "'");
    ASSERT_EQ(r.exit_code, 0) << r.output << r.state;
    ASSERT_TRUE(fs::exists(game + "/LantrnVo"));

    const test::HeadlessResult run = test::run_headless(game, 3);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    const std::string persistent = test::json_value(run.state, "persistent");
    // The runtime's persistent state holds exactly the two flags from the old file.
    EXPECT_EQ(persistent, "{\"0\":5,\"1999\":-3}");
    // The later lookups start from the settings key, so same-named keys earlier in the state are
    // not matched.
    const size_t settings = run.state.find("\"settings\":");
    ASSERT_NE(settings, std::string::npos);
    // These match the player block: speeds 4 and 5, antialias 4, auto-save slot 7 and the comment
    // "mine", while the new-game confirmation (1 in the old block) comes out 0.
    EXPECT_EQ(test::json_int(run.state, "message_speed", settings), 4);
    EXPECT_EQ(test::json_int(run.state, "effect_speed", settings), 5);
    EXPECT_EQ(test::json_int(run.state, "antialias_level", settings), 4);
    EXPECT_EQ(test::json_int(run.state, "auto_save_slot", settings), 7);
    EXPECT_EQ(test::json_value(run.state, "save_comment", settings), "\"mine\"");
    EXPECT_EQ(test::json_int(run.state, "confirm_new_game", settings), 0);
}

}  // namespace
}  // namespace lv::updater
