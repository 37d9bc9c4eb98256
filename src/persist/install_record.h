#pragma once
// Where the game is installed, as the update program finds it: a small text file in the
// user's data directory ($XDG_DATA_HOME, default ~/.local/share, folder LanterneWithVoice)
// that holds an uninstall command in the installer's form, e.g.
//     uninstall -f"/home/me/games/lanterne/LantrnVo"
// The folder is the "-f" argument cut after its last separator. The runtime writes the
// file at start-up; nothing ever runs the command.
#include <optional>
#include <string>
#include <string_view>

namespace lv::persist {

// The longest command the record may hold, in bytes (the installer's value buffer).
inline constexpr size_t kMaxUninstallStringBytes = 255;

// The folder named by an uninstall command, separator ("\" or "/") included, read the
// installer's way: from the first "-f" (within 256 characters) on, a path that is quoted
// when a double quote follows at once (it then runs to the end of the command, 256
// characters at most, the closing quote cut off with the file name), else a plain path to
// the end; without "-f" the first 256 characters are the path. Empty when the path holds
// no separator.
std::string uninstall_folder(std::string_view command);

// The command the runtime records for the game in `folder` (absolute, no trailing "/").
std::string uninstall_string_for(std::string_view folder);

// The record's path; nullopt when neither XDG_DATA_HOME (absolute) nor HOME is set.
std::optional<std::string> install_record_path();

struct InstallRecord {
    std::optional<std::string> folder;  // absolute, with the trailing separator
    std::string error;                  // why there is none (English, one line)
};

// Reads the record at `path` and the folder it names: refused when it is missing, empty,
// longer than kMaxUninstallStringBytes, holds no "-f", names no separator or a folder that
// does not exist. A single trailing newline (a hand-edited file) is ignored.
InstallRecord read_install_record(const std::string& path);

// Start-up of the runtime: makes the record name `folder` when it is missing or names
// another folder. Returns whether the record names `folder` afterwards; a failure changes
// nothing and the caller says nothing about it.
bool record_installation(const std::string& record_path, const std::string& folder);

}  // namespace lv::persist
