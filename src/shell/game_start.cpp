#include "shell/game_start.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "audio/default_soundfont.h"
#include "persist/user_folders.h"
#include "shell/game_folder.h"

namespace lv::shell {

namespace {
// Set to 1, the game folder counts as read-only whatever the file system says: keeps a
// folder untouched, and lets a test see the rule where root may write anywhere.
constexpr const char* kReadOnlyVariable = "LANTRNVO_GAME_READ_ONLY";
}  // namespace

// The path cut at its last '/'.
std::string program_folder() {
    char buf[2048];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string path(buf);
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

GameStartChoice choose_game_start(const ProgramOptions& options,
                                  const std::optional<std::string>& config_home) {
    GameStartChoice choice;
    std::string game_dir = options.game_dir;
    if (game_dir.empty()) {
        std::optional<std::string> remembered;
        if (config_home) remembered = read_last_game(last_game_file(*config_home));
        const auto found = find_game_folder(program_folder(), remembered);
        if (!found) {
            choice.error =
                "no game found beside the program, remembered or installed; name its folder: "
                "LantrnVo GAME_DIR";
            return choice;
        }
        game_dir = *found;
    }
    // Checked before the save folder is chosen: a missing game has no saves to place.
    if (std::error_code ec; !std::filesystem::is_directory(game_dir, ec)) {
        choice.error = "cannot enter game folder " + game_dir;
        return choice;
    }
    persist::SaveFolderRequest request;
    request.game_dir = game_dir;
    request.save_dir = options.save_dir;
    request.data_home = persist::user_data_home();
    if (const char* v = std::getenv(kReadOnlyVariable); v && std::strcmp(v, "1") == 0)
        request.game_folder_read_only = true;
    const persist::SaveFolderChoice saves = persist::choose_save_folder(request);
    if (!saves.folder) {
        choice.error = saves.error;
        return choice;
    }
    choice.notice = saves.notice;
    // A headless run keeps the package's bank, so its sound is the same on every machine
    // whichever bank the system's General MIDI default names.
    std::string soundfont = options.soundfont;
    if (soundfont.empty())
        soundfont = options.headless ? audio::FluidSynthesizer::kDefaultSoundFont
                                     : audio::default_soundfont();
    choice.start = GameStart{game_dir, *saves.folder, soundfont, options.new_game};
    return choice;
}

}  // namespace lv::shell
