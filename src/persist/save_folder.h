#pragma once
// Where the files the game writes live: the save files, sys_.dat, and our own files beside
// them. The original keeps them in the game folder; that stays so whenever the folder can
// be written. An installed game (a system folder, a read-only medium) gets a folder of its
// own under the user's data folder instead, and the player may name one outright.
// Everything that writes or reads these files asks the one SaveFolder for the path.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lv::persist {

class SaveFolder {
  public:
    // The working directory, which the program makes the game folder at start-up.
    SaveFolder() = default;
    // `dir` empty: the working directory.
    explicit SaveFolder(std::string dir) : dir_(std::move(dir)) {}

    // The path of the file `name` (e.g. "SAVE3dat", "sys_.dat") in this folder.
    std::string path(std::string_view name) const;
    // Empty for the working directory.
    const std::string& dir() const { return dir_; }
    bool is_working_directory() const { return dir_.empty(); }

  private:
    std::string dir_;
};

// True when a file can be made in `folder`: tried by making and removing a temporary file,
// since permission bits say nothing about a read-only mount and nothing at all for root.
bool folder_is_writable(const std::string& folder);

// The name of a game's own folder under the data folder: the game folder's last name (a
// leading dot, separators and control characters made "_"; "game" when there is none),
// "-" and eight hexadecimal digits of a hash of its absolute path, so two games with the
// same folder name keep apart.
std::string per_game_folder_name(std::string_view absolute_game_dir);

struct SaveFolderRequest {
    std::string game_dir;                  // as given; made absolute here
    std::optional<std::string> save_dir;   // --save-dir: taken as it is, made if missing
    std::optional<std::string> data_home;  // the user's data folder (user_folders.h)
    std::function<bool(const std::string&)> writable = folder_is_writable;
    bool game_folder_read_only = false;  // counts as not writable whatever `writable` says
};

struct SaveFolderChoice {
    std::optional<SaveFolder> folder;  // nullopt: none could be had, `error` says why
    std::string notice;  // one line for the player when the saves leave the game folder
    std::string error;
};

// --save-dir first; else the game folder when it can be written; else
// data_home/lantrnvo/per_game_folder_name(game folder), made when missing. Nothing is
// copied into a new folder: the game starts there as on a first play.
SaveFolderChoice choose_save_folder(const SaveFolderRequest& request);

}  // namespace lv::persist
