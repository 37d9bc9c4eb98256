#pragma once
// The command line: what to play, where its saves go, and how to run it (in the window,
// or headless for tests). Parsed left to right: the first option that ends the program
// (--help, --version, an error) decides.
#include <cstdint>
#include <optional>
#include <set>
#include <string>

namespace lv::shell {

// The window's run.
struct WindowedOptions {
    int scale = 0;  // 0: the largest that fits
    // With measure_ticks > 0 the run ends after measure_after + measure_ticks ticks and
    // prints timing figures of the last measure_ticks.
    uint64_t measure_ticks = 0;
    uint64_t measure_after = 0;
};

// What a screenshot shows: the window's picture as the presents left it (what the player
// sees), or the engine's screen surface, which holds what was drawn whether or not it
// was presented.
enum class ShotSource { Window, BackBuffer };

// The headless run: ticks on a virtual clock, scripted input, the files it writes.
struct HeadlessOptions {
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
    // The desktop has no browser: opening an address fails.
    bool no_browser = false;
};

struct ProgramOptions {
    bool headless = false;
    std::string game_dir;  // empty: looked for
    std::optional<std::string> save_dir;
    std::string soundfont;
    bool new_game = false;  // start the story at once, without the title screen
    WindowedOptions windowed;
    HeadlessOptions headless_run;
};

struct ParsedOptions {
    enum class Outcome { Run, Help, Version, Error };
    Outcome outcome = Outcome::Run;
    ProgramOptions options;
    std::string error;  // Error: the whole text for standard error
};

// Exit code of a command line that cannot be followed.
inline constexpr int kExitUsage = 2;

ParsedOptions parse_options(int argc, const char* const* argv);

// The texts of --help and --version.
std::string help_text();
std::string version_text(const char* version);

}  // namespace lv::shell
