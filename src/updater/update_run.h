#pragma once
// The update from start to end: the player's go-ahead, the installation folder, the four
// files and the conversion of sys_.dat. Everything is checked and written beside its
// target before anything is replaced, so an update that fails leaves the installation
// and the player's sys_.dat as they were.
#include <functional>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "updater/system_data_conversion.h"

namespace lv::updater {

// Shows a message box (UTF-8 text and caption) and returns the player's answer.
using ShowBox = std::function<platform::MessageBoxResult(
    const std::string& text, const std::string& caption, platform::MessageBoxKind kind)>;

struct UpdateOptions {
    std::string package_dir = ".";           // where the new files are
    std::optional<std::string> target;       // the installation folder; else the install record
    std::optional<std::string> record_path;  // the install record (when no target is given)
    // Where sys_.dat is converted; else where the game keeps it (persist/save_folder.h).
    std::optional<std::string> save_dir;
    ConversionInputs conversion;
};

// Exit codes.
inline constexpr int kUpdated = 0;
inline constexpr int kNotUpdated = 1;

// Runs the update; a reason for every failure also goes to stderr.
int run_update(const UpdateOptions& options, const ShowBox& show_box);

}  // namespace lv::updater
