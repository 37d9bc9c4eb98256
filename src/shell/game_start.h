#pragma once
// Which game to play and where its saves go, from the command line, what the player's
// last run remembered and the file system. Both runs start the game from this.
#include <optional>
#include <string>

#include "persist/save_folder.h"
#include "shell/program_options.h"

namespace lv::shell {

struct GameStart {
    std::string game_dir;
    // Chosen before the game folder becomes the working directory.
    persist::SaveFolder save_folder;
    std::string soundfont;
    bool new_game = false;
};

struct GameStartChoice {
    std::optional<GameStart> start;  // nullopt: `error` says why (one line)
    std::string notice;              // one line for the player when the saves move away
    std::string error;
};

// `config_home`: the user's configuration folder, where the last game played is
// remembered; nullopt for runs that leave the player's files alone.
GameStartChoice choose_game_start(const ProgramOptions& options,
                                  const std::optional<std::string>& config_home);

// The folder that holds the running program.
std::string program_folder();

}  // namespace lv::shell
