#pragma once
// Runs the real engine on the headless back-end for a number of ticks with scripted
// input, writing screenshots and a state dump.
#include <cstdint>
#include <set>
#include <string>

namespace lv::shell {

struct HeadlessOptions {
    std::string game_dir;
    uint64_t ticks = 0;
    std::string input_file;
    std::set<uint64_t> shot_at;
    // Ticks after which the state is also written, as DIR/state-TICK.json.
    std::set<uint64_t> state_at;
    std::string out_dir = ".";
    std::string state_file;
    bool new_game = false;
    std::string soundfont;
};

// Returns the process exit code; errors go to stderr.
int run_headless(const HeadlessOptions& options);

}  // namespace lv::shell
