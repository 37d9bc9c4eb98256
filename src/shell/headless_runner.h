#pragma once
// Runs the real engine on the headless back-end for a number of ticks with scripted
// input, writing screenshots, state files and the sound it mixed.
#include <cstdint>
#include <set>
#include <string>

#include "persist/save_folder.h"

namespace lv::shell {

// What a screenshot shows: the window's picture as the presents left it (what the player
// sees), or the engine's screen surface, which holds what was drawn whether or not it
// was presented.
enum class ShotSource { Window, BackBuffer };

struct HeadlessOptions {
    std::string game_dir;
    uint64_t ticks = 0;
    std::string input_file;
    std::set<uint64_t> shot_at;
    ShotSource shot_source = ShotSource::Window;
    // Ticks after which the state is also written, as DIR/state-TICK.json.
    std::set<uint64_t> state_at;
    std::string out_dir = ".";
    std::string state_file;
    // The whole run's mixed sound as a 16-bit PCM WAV file.
    std::string audio_out;
    bool new_game = false;
    std::string soundfont;
    // Chosen before the game folder becomes the working directory.
    persist::SaveFolder save_folder;
};

// Exit codes of the headless run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNotStarted = 1;  // the game could not start (see the state file)
inline constexpr int kExitBadInput = 2;    // bad options, input file or game folder
inline constexpr int kExitNotWritten = 3;  // an asked-for shot, state or sound file is missing

// Returns the process exit code; errors go to stderr.
int run_headless(const HeadlessOptions& options);

}  // namespace lv::shell
