#pragma once
// The user's base folders as the XDG base directory rules name them: an absolute
// $XDG_DATA_HOME, $XDG_CONFIG_HOME or $XDG_CACHE_HOME, else ~/.local/share, ~/.config or
// ~/.cache. A relative value is ignored, as the rules ask.
#include <optional>
#include <string>

namespace lv::persist {

// nullopt when neither the variable (absolute) nor HOME is set.
std::optional<std::string> user_data_home();
std::optional<std::string> user_config_home();
// $XDG_CACHE_HOME, else ~/.cache: files that can be made again.
std::optional<std::string> user_cache_home();

// The folder this program keeps its own files in under either base.
inline constexpr const char* kUserFolderName = "lantrnvo";

}  // namespace lv::persist
