#pragma once
// The player's run: one copy of the program at a time, in the game folder, in the real
// window until the player closes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shell/game_start.h"
#include "shell/program_options.h"

namespace lv::platform {
class Platform;
}

namespace lv::shell {

// Makes the real back-end for a window scale (0: the largest that fits); null with the
// reason in `error`.
using PlatformFactory = std::unique_ptr<platform::Platform> (*)(int scale, std::string& error);

// `config_home`: where the last game played is remembered (nullopt: nowhere);
// `started_us`: the program's start on the platform's clock, for the first frame's time.
// Returns the exit code.
int run_windowed(const WindowedOptions& options, const GameStart& start,
                 const std::optional<std::string>& config_home, uint64_t started_us,
                 PlatformFactory make_platform);

}  // namespace lv::shell
