#pragma once
// Runs the real engine on the headless back-end for a number of ticks with scripted
// input, writing screenshots, state files and the sound it mixed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/wave_file_writer.h"
#include "game/engine.h"
#include "platform/headless/headless_platform.h"
#include "shell/game_start.h"
#include "shell/input_actions.h"
#include "shell/input_script.h"
#include "shell/program_options.h"

namespace lv::shell {

// Exit codes of the headless run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitNotStarted = 1;  // the game could not start (see the state file)
inline constexpr int kExitBadInput = 2;    // bad options, input file or game folder
inline constexpr int kExitNotWritten = 3;  // an asked-for shot, state or sound file is missing

// One run; run() is called once.
class HeadlessRun {
  public:
    HeadlessRun(const HeadlessOptions& options, const GameStart& start)
        : options_(options), start_(start) {}
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Returns the process exit code; errors go to stderr.
    int run();

  private:
    bool read_input();
    // Makes the folders of the asked-for files before the game starts.
    void make_output_folders();
    void open_sound();
    // What was mixed since the last call goes to the sound file (start-up's too).
    void keep_sound();
    // Ticks until the run's ticks are used up, the game quits or an input line fails.
    void play();
    // Inputs given for the tick: answers first, so a box opened by an event finds them.
    void feed_answers();
    // False (and the run fails naming the line) once an answer was taken by a box of the
    // other kind: "ok" for a question, "yes" or "no" for an OK box.
    bool answers_fit();
    // One frame of an open dialog, which takes the place of a tick. False: close it.
    bool dialog_frame(platform::Dialog& dialog);
    // The debug lines of a tick, between ticks as the writer's clicks come. False: a line
    // the run cannot follow (reported).
    bool drive_debug(const std::vector<DebugAction>& actions);
    // Reports an input line that the run cannot follow; the run ends with kExitBadInput.
    void fail_line(int line, const std::string& what);
    // The outputs asked for at the end of the tick.
    void write_outputs();
    void write_shot(const std::string& path);
    void finish();

    const HeadlessOptions options_;
    const GameStart start_;
    ScriptedInput input_;
    // Output paths, taken relative to where the run was started.
    std::string out_dir_;
    std::string state_file_;
    std::string audio_file_;
    uint64_t t_ = 0;  // the tick running
    bool failed_line_ = false;
    // A file that cannot be written does not stop the run: the others are still written,
    // and the exit code says that something asked for is missing.
    bool all_written_ = true;
    // Made in this order: the platform, the engine, the sound file; they go in reverse.
    platform::HeadlessPlatform platform_;
    std::optional<Engine> engine_;
    audio::WaveFileWriter sound_;
};

}  // namespace lv::shell
