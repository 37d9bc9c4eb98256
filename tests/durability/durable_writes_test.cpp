// The game's save, quick save, sys_.dat, LantrnVo.ini and screenshot writes and the
// updater's update, each recorded and replayed up to every state a power cut may leave.
// In each state the player's files must be the old ones or the new ones, whole (byte for
// byte, and accepted by `lvtool check-save` / `check-sys`); the game must start on it and
// keep every save; an update cut short must be completed by a second run. Without the
// writers' syncs the same replay must find states that lose a file: the checker can fail.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <functional>
#include <map>

#include "crash_states.h"
#include "game/engine.h"
#include "old_system_data.h"
#include "persist/comfort_settings.h"
#include "persist/save_file.h"
#include "persist/system_data.h"
#include "played_game.h"
#include "support/engine_run.h"
#include "support/game_folder.h"
#include "support/temp_dir.h"
#include "updater/system_inputs.h"
#include "updater/update_files.h"
#include "updater/update_run.h"

namespace lv::test {
namespace {

namespace fs = std::filesystem;

bool is_temporary(const std::string& path) {
    return path.find(".tmp") != std::string::npos || path.find(".update-") != std::string::npos;
}

std::optional<std::string> bytes_at(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    return read_file(path);
}

std::string describe(const std::optional<std::string>& bytes) {
    return bytes ? std::to_string(bytes->size()) + " bytes" : "no file";
}

// Whether `lvtool COMMAND` accepts these bytes (written to `path`); each distinct file is
// asked once.
bool lvtool_accepts(const std::string& command, const std::string& bytes, const std::string& path) {
    static std::map<std::pair<std::string, std::string>, bool> answers;
    const auto key = std::make_pair(command, bytes);
    if (auto found = answers.find(key); found != answers.end()) return found->second;
    write_file(path, bytes);
    const std::string cmd =
        std::string(LV_BIN_DIR) + "/lvtool " + command + " '" + path + "' > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    return answers[key] = WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The checks of the built programs on one crash state in `folder`: a failure, or "".
using ProgramCheck = std::function<std::string(const std::string& folder, const FileState&)>;

struct Replay {
    size_t states = 0;
    size_t checked = 0;  // states the programs passed
    std::vector<std::string> losses;
};

// What the programs can tell apart in a state: they never read a temporary file, so its
// bytes do not count. Its name counts where `names_count` (the updater removes or reuses
// what an earlier run of its own left); the game's start-up leaves alone the temporary
// files of a writer that still runs (this test), so for it they do not count at all.
FileState seen_by_programs(const FileState& state, bool names_count) {
    FileState seen;
    for (const auto& [path, bytes] : state)
        if (!is_temporary(path))
            seen[path] = bytes;
        else if (names_count)
            seen[path] = bytes ? std::optional<std::string>(std::string()) : std::nullopt;
    return seen;
}

// Every file under `folder`, by its path relative to it.
FileState files_in(const std::string& folder) {
    FileState files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = read_file(e.path().string());
    return files;
}

// Runs `write` on `dir` under a recorder and checks every crash state it may leave.
Replay replay_crashes(const std::string& dir, const std::function<void()>& write, bool syncs,
                      const ProgramCheck& programs, bool temporary_names_count = false) {
    const std::string before = dir + ".before";
    const std::string crashed = dir + ".crashed";
    fs::remove_all(before);
    fs::copy(dir, before, fs::copy_options::recursive);
    std::vector<persist::FileOperation> operations;
    {
        OperationRecorder recorder(syncs);
        write();
        operations = recorder.operations();
    }
    // The old file, the new one, or one written whole on the way (a save replaced twice).
    Versions whole = whole_versions(dir, before, operations);
    FileState old_files, new_files;
    for (auto& [path, versions] : whole) {
        old_files[path] = bytes_at(before + "/" + path);
        new_files[path] = bytes_at(dir + "/" + path);
        versions.insert(new_files[path]);
    }
    Replay r;
    std::map<FileState, std::string> program_verdicts;
    // Across the replays of one folder: a crash state the folder was already in (the state
    // before a write is the one after the write before it), its same files checked.
    static std::map<std::pair<std::string, FileState>, std::string> folder_verdicts;
    for_each_crash_state(dir, before, operations, [&](const FileState& state) {
        ++r.states;
        std::string loss;
        for (const auto& [path, bytes] : state)
            if (!is_temporary(path) && !whole[path].count(bytes))
                loss += path + " holds " + describe(bytes) + ", was " + describe(old_files[path]) +
                        ", written " + describe(new_files[path]) + "; ";
        if (loss.empty() && programs) {
            const FileState key = seen_by_programs(state, temporary_names_count);
            auto verdict = program_verdicts.find(key);
            if (verdict == program_verdicts.end()) {
                materialize(state, before, crashed);
                FileState folder_key = seen_by_programs(files_in(crashed), temporary_names_count);
                for (const auto& [path, bytes] : key) folder_key["checked:" + path];
                auto known = folder_verdicts.find({dir, folder_key});
                if (known == folder_verdicts.end())
                    known = folder_verdicts
                                .emplace(std::make_pair(dir, std::move(folder_key)),
                                         programs(crashed, state))
                                .first;
                verdict = program_verdicts.emplace(key, known->second).first;
            }
            loss = verdict->second;
            if (loss.empty()) ++r.checked;
        }
        if (!loss.empty()) r.losses.push_back(loss);
    });
    fs::remove_all(before);
    fs::remove_all(crashed);
    fs::remove(crashed + ".probe");
    return r;
}

std::string file_name(const std::string& path) {
    return fs::path(path).filename().string();
}

// The player's files of a game folder, by name.
std::map<std::string, std::string> saves_in(const std::string& folder) {
    std::map<std::string, std::string> saves;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("SAVE", 0) == 0 && !is_temporary(name)) saves[name] = read_file(e.path());
    }
    return saves;
}

// The readers on the files the write touched, then the game's start-up: it must start
// and leave every save as it was and sys_.dat whole.
std::string check_game_state(const std::string& folder, const FileState& state) {
    for (const auto& [path, bytes] : state) {
        if (!bytes || is_temporary(path)) continue;
        const std::string name = file_name(path);
        const char* command = name == persist::kSystemDataFileName ? "check-sys"
                              : name.rfind("SAVE", 0) == 0         ? "check-save"
                                                                   : nullptr;
        if (command && !lvtool_accepts(command, *bytes, folder + ".probe"))
            return path + ": lvtool " + command + " refuses it";
    }
    const auto saves = saves_in(folder);
    const HeadlessResult run = run_headless(folder, 5);
    if (run.exit_code != 0) return "the game did not start: " + run.output;
    if (saves_in(folder) != saves) return "the start-up changed or lost a save";
    const auto system_data = bytes_at(folder + "/" + persist::kSystemDataFileName);
    if (system_data && !lvtool_accepts("check-sys", *system_data, folder + ".probe"))
        return "sys_.dat is not whole after the start-up";
    return {};
}

struct GameWrite {
    const char* name;
    std::function<void(Engine&)> write;
};

void save_slot_0(Engine& e) {
    EXPECT_TRUE(e.save_game(e.save_path("SAVE0dat"), 1));
}

const GameWrite kGameWrites[] = {
    {"a save into slot 0", save_slot_0},
    {"a save into slot 0 replaced by another before it lands",
     [](Engine& e) {
         save_slot_0(e);
         e.flags.normal_flags()[0] ^= 1;
         save_slot_0(e);
     }},
    {"a quick save", [](Engine& e) { e.quick_save(); }},
    {"sys_.dat", [](Engine& e) { e.save_system_data(); }},
    {"LantrnVo.ini",
     [](Engine& e) {
         persist::ComfortSettings next = e.comfort;
         next.print_text = !next.print_text;
         e.change_comfort_settings(next);
     }},
    {"a screenshot", [](Engine& e) { e.take_screenshot(); }},
};

// The game's writes as the program makes them (every step before the write returns, or the
// flushes and the rename on the ticks after it), finished.
void write_and_settle(Engine& e, const GameWrite& w) {
    w.write(e);
    settle_writes(e);
}

constexpr bool kDeferring[] = {false, true};

TEST(DurableWrites, GameWritesSurviveEveryCrashState) {
    const std::string dir = PlayedGame::make("durable");
    PlayedGame game(dir);
    for (const bool deferred : kDeferring) {
        Deferring deferring(deferred);
        for (const GameWrite& w : kGameWrites) {
            SCOPED_TRACE(std::string(w.name) + (deferred ? ", finished on later ticks" : ""));
            const Replay r = replay_crashes(
                dir, [&] { write_and_settle(game.engine(), w); }, true, check_game_state);
            EXPECT_GT(r.states, 2u) << "the write was not recorded";
            EXPECT_EQ(r.checked, r.states);
            EXPECT_TRUE(r.losses.empty()) << r.losses.front();
        }
    }
}

// An installation with old files and an old-layout sys_.dat, and a package of new files.
struct Installation {
    TempDir dir;
    std::string install = dir.file("install");
    std::string package = dir.file("package");
    Installation() {
        for (std::string_view f : updater::kUpdateFiles) {
            write_file(install + "/" + std::string(f), "old " + std::string(f));
            write_file(package + "/" + std::string(f), "new " + std::string(f));
        }
        const auto sys = old_system_data(player_block("Not Installed Face"),
                                         persistent_data({{0, 5}, {1999, -3}}));
        write_file(install + "/sys_.dat", std::string(sys.begin(), sys.end()));
    }
    int update(const std::string& target) const {
        updater::UpdateOptions o;
        o.package_dir = package;
        o.target = target;
        o.conversion = updater::system_conversion_inputs();
        return updater::run_update(
            o, [](const std::string&, const std::string&, platform::MessageBoxKind) {
                return platform::MessageBoxResult::Yes;
            });
    }
};

// A second update on the crash state completes it: every file new, sys_.dat whole.
std::string check_update_state(const Installation& installation, const std::string& folder,
                               const FileState& state) {
    const auto sys = state.at("sys_.dat");
    const auto old_sys = bytes_at(installation.dir.file("install.before/sys_.dat"));
    if (sys && sys != old_sys && !lvtool_accepts("check-sys", *sys, folder + ".probe"))
        return "sys_.dat: lvtool check-sys refuses it";
    if (installation.update(folder) != updater::kUpdated) return "a second update failed";
    for (std::string_view f : updater::kUpdateFiles)
        if (read_file(folder + "/" + std::string(f)) != "new " + std::string(f))
            return std::string(f) + " is not new after a second update";
    const auto converted = bytes_at(folder + "/sys_.dat");
    if (!converted || !lvtool_accepts("check-sys", *converted, folder + ".probe"))
        return "sys_.dat is not whole after a second update";
    return {};
}

TEST(DurableWrites, AnUpdateSurvivesEveryCrashState) {
    Installation installation;
    const Replay r = replay_crashes(
        installation.install, [&] { EXPECT_EQ(installation.update(installation.install), 0); },
        true,
        [&](const std::string& folder, const FileState& state) {
            return check_update_state(installation, folder, state);
        },
        true);
    EXPECT_GT(r.states, 2u) << "the update was not recorded";
    EXPECT_EQ(r.checked, r.states);
    EXPECT_TRUE(r.losses.empty()) << r.losses.front();
}

// The game's writes with the syncs taken out: the replay finds a state that loses a file.
TEST(DurableWrites, WithoutSyncsTheCheckerFindsLosses) {
    const std::string dir = PlayedGame::make("unsynced");
    PlayedGame game(dir);
    for (const bool deferred : kDeferring) {
        Deferring deferring(deferred);
        for (const GameWrite& w : kGameWrites) {
            SCOPED_TRACE(std::string(w.name) + (deferred ? ", finished on later ticks" : ""));
            const Replay r = replay_crashes(
                dir, [&] { write_and_settle(game.engine(), w); }, false, nullptr);
            EXPECT_FALSE(r.losses.empty()) << r.states << " states, none lost a file";
        }
    }
}

// The update with the syncs taken out: every staged file and every rename stays unsynced to
// the end, so its states multiply (tens of thousands); each is checked byte for byte.
TEST(DurableWrites, WithoutSyncsTheCheckerFindsLossesInAnUpdate) {
    Installation installation;
    const Replay r = replay_crashes(
        installation.install, [&] { EXPECT_EQ(installation.update(installation.install), 0); },
        false, nullptr);
    EXPECT_FALSE(r.losses.empty()) << r.states << " states, none lost a file";
}

}  // namespace
}  // namespace lv::test
