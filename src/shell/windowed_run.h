#pragma once
// The player's run: one copy of the program at a time, in the game folder, in the real
// window until the player closes it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/platform.h"
#include "shell/game_start.h"
#include "shell/program_options.h"

namespace lv::shell {

// Makes the real back-end for a window scale (0: the largest that fits); null with the
// reason in `error`.
using PlatformFactory = std::unique_ptr<platform::Platform> (*)(int scale, std::string& error);
// The name of the single-instance lock, and of the socket beside it.
inline constexpr const char* kInstanceName = "LanterneWithVoice";
// What a second start says when the running copy could not be brought to the front.
inline constexpr const char* kAlreadyRunning = "Lanterne ぷらす Voice はすでに起動しています。";
inline constexpr const char* kRunningElsewhere =
    "Lanterne ぷらす Voice は別の画面ですでに起動しています。";

// `config_home`: where the last game played is remembered (nullopt: nowhere);
// `started_us`: the program's start on the platform's clock, for the first frame's time.
// Returns the exit code. A second start hands over to the copy running already: its
// window comes to the front and this one ends (code 0); where that cannot be done, it says
// so on stderr and in a box of a small window of its own.
int run_windowed(const WindowedOptions& options, const GameStart& start,
                 const std::optional<std::string>& config_home, uint64_t started_us,
                 PlatformFactory make_platform);

}  // namespace lv::shell
