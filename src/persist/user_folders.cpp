/*
 * Finds the user's base folders for data, config and cache from the environment, each from its XDG
 * variable when that is absolute, else a fixed path under HOME.
 */
#include "persist/user_folders.h"

#include <cstdlib>

namespace lv::persist {

namespace {

std::optional<std::string> base_folder(const char* variable, const char* under_home) {
    if (const char* d = std::getenv(variable); d && d[0] == '/') return std::string(d);
    // An empty HOME counts as unset; HOME=/home/u gives /home/u/.cache for the cache.
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/" + under_home;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> user_data_home() {
    return base_folder("XDG_DATA_HOME", ".local/share");
}

std::optional<std::string> user_config_home() {
    return base_folder("XDG_CONFIG_HOME", ".config");
}

std::optional<std::string> user_cache_home() {
    return base_folder("XDG_CACHE_HOME", ".cache");
}

}  // namespace lv::persist
