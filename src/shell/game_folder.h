#pragma once
// Which game to play when none is named: the program's own folder when it holds a game
// (the original's layout), else the game played last, else the sample game installed
// beside the program (../share/lantrnvo/game from its bin folder, so a relocated or
// DESTDIR install finds its own).
#include <optional>
#include <string>

namespace lv::shell {

// True when `dir` holds the scenario, system/text_data.wbc (in any ASCII case).
bool holds_game(const std::string& dir);

// The installed sample game for a program in `program_folder`.
std::string installed_sample_game(const std::string& program_folder);

// The first of the program's folder, `remembered` and the installed sample game that
// holds a game; nullopt when none does.
std::optional<std::string> find_game_folder(const std::string& program_folder,
                                            const std::optional<std::string>& remembered);

// The file that remembers the last game folder: config_home/lantrnvo/last-game.
std::string last_game_file(const std::string& config_home);
// Its folder (one absolute path, a trailing newline allowed); nullopt when the file is
// missing, empty or not an absolute path.
std::optional<std::string> read_last_game(const std::string& file);
// Makes the file name `folder` (made absolute); false when it could not be written.
bool remember_last_game(const std::string& file, const std::string& folder);

}  // namespace lv::shell
