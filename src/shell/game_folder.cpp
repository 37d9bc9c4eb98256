/*
 * Decides which folder holds the game to play, and keeps the folder chosen in a one-line file.
 * find_game_folder tries the program's own folder, then the remembered path, then the sample
 * installed under ../share, and holds_game checks each one for the scenario file. read_last_game
 * and remember_last_game share one format: an absolute path with one trailing newline. A folder
 * written by one therefore reads back equal in the other.
 */
#include "shell/game_folder.h"

#include <filesystem>
#include <span>
#include <system_error>

#include "persist/file_contents.h"
#include "persist/path_case.h"
#include "persist/user_folders.h"

namespace lv::shell {

namespace fs = std::filesystem;

namespace {

// A longer file is not ours.
constexpr size_t kMaxRememberedBytes = 4096;

}  // namespace

bool holds_game(const std::string& dir) {
    std::error_code ec;
    return fs::is_regular_file(persist::resolve_path_ignoring_case(dir + "/system/text_data.wbc"),
                               ec);
}

std::string installed_sample_game(const std::string& program_folder) {
    return (fs::path(program_folder) / ".." / "share" / persist::kUserFolderName / "game")
        .lexically_normal()
        .string();
}

std::optional<std::string> find_game_folder(const std::string& program_folder,
                                            const std::optional<std::string>& remembered) {
    if (holds_game(program_folder)) return program_folder;
    if (remembered && holds_game(*remembered)) return remembered;
    const std::string sample = installed_sample_game(program_folder);
    if (holds_game(sample)) return sample;
    return std::nullopt;
}

std::string last_game_file(const std::string& config_home) {
    return config_home + "/" + persist::kUserFolderName + "/last-game";
}

std::optional<std::string> read_last_game(const std::string& file) {
    // Asking for one byte past the limit tells the two cases apart: a 4096-byte file is kept,
    // while a longer one comes back with 4097 bytes and is refused.
    const auto bytes = persist::read_file_contents(file, kMaxRememberedBytes + 1);
    if (!bytes || bytes->size() > kMaxRememberedBytes) return std::nullopt;
    std::string path(bytes->begin(), bytes->end());
    if (!path.empty() && path.back() == '\n') path.pop_back();
    if (path.empty() || path[0] != '/' || path.find_first_of('\n') != std::string::npos ||
        path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

bool remember_last_game(const std::string& file, const std::string& folder) {
    std::error_code ec;
    std::string absolute = fs::absolute(folder, ec).lexically_normal().string();
    if (ec) return false;
    while (absolute.size() > 1 && absolute.back() == '/') absolute.pop_back();
    // The file already names this folder, so it is not rewritten.
    if (read_last_game(file) == absolute) return true;
    fs::create_directories(fs::path(file).parent_path(), ec);
    const std::string line = absolute + "\n";
    return persist::replace_file_contents(
        file, std::span(reinterpret_cast<const uint8_t*>(line.data()), line.size()));
}

}  // namespace lv::shell
