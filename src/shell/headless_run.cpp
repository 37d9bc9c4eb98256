/*
 * Runs one scripted headless session. run() reads the input script, makes the output paths
 * absolute, enters the game folder and builds the engine on the headless platform; play() then
 * ticks it, feeding each tick's answers, events and debug lines. While a dialog is open, the
 * platform calls dialog_frame instead, and it advances the same t_, so play and dialog frames
 * share one tick count. write_outputs ends every tick or dialog frame. A file that fails only
 * clears all_written_, but a script line that cannot be followed sets failed_line_ and stops the
 * ticking. finish writes the sound and state files last.
 */
#include "shell/headless_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/headless/png_writer.h"
#include "shell/message_loop.h"
#include "shell/state_dump.h"

namespace lv::shell {

namespace {

namespace fs = std::filesystem;

// Makes the folder that is to hold asked-for files, with its parents.
bool make_folder(const fs::path& folder) {
    // An empty path has nothing to create and counts as success.
    if (folder.empty()) return true;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec) return true;
    std::fprintf(stderr, "LantrnVo: cannot create folder %s: %s\n", folder.c_str(),
                 ec.message().c_str());
    return false;
}

bool write_text(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    f.close();
    // The stream's state after close covers both the write and the close, so a failure in either
    // is reported.
    if (f) return true;
    std::fprintf(stderr, "LantrnVo: cannot write %s\n", path.c_str());
    return false;
}

// A path relative to the working directory made absolute, so that it keeps its meaning
// after the game folder becomes the working directory.
std::string absolute(const std::string& p) {
    // An empty path stays empty, so an output not asked for stays off; if the working directory
    // cannot be read, the path is kept as given.
    if (p.empty() || p[0] == '/') return p;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return p;
    return std::string(cwd) + "/" + p;
}

}  // namespace

int HeadlessRun::run() {
    if (!read_input()) return kExitBadInput;
    // These must be made absolute before the chdir below changes what a relative path means.
    out_dir_ = absolute(options_.out_dir);
    state_file_ = absolute(options_.state_file);
    audio_file_ = absolute(options_.audio_out);
    // With no game folder named, the run stays in the current directory.
    if (!start_.game_dir.empty() && chdir(start_.game_dir.c_str()) != 0) {
        std::fprintf(stderr, "LantrnVo: cannot enter game folder %s\n", start_.game_dir.c_str());
        return kExitBadInput;
    }
    // A folder that cannot be made does not stop the run; it only clears all_written_.
    make_output_folders();

    EngineOptions eo;
    eo.headless = true;
    eo.soundfont = start_.soundfont;
    eo.save_folder = start_.save_folder;
    // The engine lives in an optional so it can be built here, after the chdir, from the platform
    // that was made before it.
    Engine& engine = engine_.emplace(platform_, eo);
    platform_.open_window(kWindowTitle, 640, 480);
    platform_.set_browser_available(!options_.no_browser);
    const bool started = engine.start_up();
    // The sound file is opened even when start-up failed, so finish still writes whatever was
    // mixed.
    open_sound();
    if (started) {
        engine.return_to_title();
        engine.open_debug_window();
        if (start_.new_game) engine.new_game();
    }
    // While a dialog is open, each tick is one dialog frame: the game does not tick.
    platform_.set_dialog_frame([this](platform::Dialog& dialog) { return dialog_frame(dialog); });
    if (started) play();

    int code = kExitOk;
    // The end of the run is the window being destroyed.
    if (started)
        engine.destroy_window();
    else
        code = kExitNotStarted;
    // A bad script line outranks not-started, and a missing output outranks both. For example, a
    // run that started, failed a line and lost a shot exits with kExitNotWritten.
    if (failed_line_) code = kExitBadInput;
    finish();
    return all_written_ ? code : kExitNotWritten;
}

bool HeadlessRun::read_input() {
    if (options_.input_file.empty()) return true;
    std::ifstream f(options_.input_file, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "LantrnVo: cannot read input file %s\n", options_.input_file.c_str());
        return false;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string error;
    if (!parse_input_script(ss.str(), input_, error)) {
        std::fprintf(stderr, "LantrnVo: %s: %s\n", options_.input_file.c_str(), error.c_str());
        return false;
    }
    return true;
}

void HeadlessRun::make_output_folders() {
    if (!options_.shot_at.empty() || !options_.state_at.empty())
        all_written_ = make_folder(out_dir_) && all_written_;
    if (!state_file_.empty())
        all_written_ = make_folder(fs::path(state_file_).parent_path()) && all_written_;
}

void HeadlessRun::open_sound() {
    if (!audio_file_.empty()) {
        all_written_ = make_folder(fs::path(audio_file_).parent_path()) && all_written_;
        if (!sound_.open(audio_file_, platform::HeadlessPlatform::kAudioChannels,
                         platform::HeadlessPlatform::kAudioRate)) {
            std::fprintf(stderr, "LantrnVo: cannot write %s\n", audio_file_.c_str());
            all_written_ = false;
        }
    }
    // Without a sound file nothing reads the mix: it is not kept, so a long run does not
    // carry the last ten minutes of it.
    platform_.set_audio_kept(sound_.is_open());
}

void HeadlessRun::keep_sound() {
    if (!sound_.is_open()) return;
    const auto samples = platform_.take_audio();
    sound_.write(samples);
}

void HeadlessRun::play() {
    Engine& engine = *engine_;
    // Dialog frames inside on_event or tick also advance t_, which is why the limit is checked
    // again before the tick.
    for (; t_ < options_.ticks && !engine.quit_requested() && !failed_line_; ++t_) {
        feed_answers();
        // Dialog lines are only taken inside dialog_frame. One still found at the start of a tick
        // had no dialog open to receive it.
        if (auto it = input_.dialog.find(t_); it != input_.dialog.end()) {
            fail_line(it->second.front().line, "no dialog is open at tick " + std::to_string(t_));
            break;
        }
        if (auto it = input_.events.find(t_); it != input_.events.end())
            for (const auto& ev : it->second) platform_.push_event(ev);
        // An exception is shown as a message box, which the platform answers from the script, and
        // the window is destroyed. The tick's sound and outputs are still kept below.
        try {
            if (auto it = input_.debug.find(t_);
                it != input_.debug.end() && !drive_debug(it->second))
                break;
            platform::InputEvent ev;
            while (!engine.quit_requested() && platform_.poll_event(ev)) engine.on_event(ev);
            // A dialog may have used up the run's last ticks.
            if (t_ >= options_.ticks) break;
            if (!engine.quit_requested()) {
                engine.tick();
                engine.feed_debug_window();
            }
        } catch (const std::exception& e) {
            engine.message_box(unexpected_error_text(e.what()));
            engine.destroy_window();
        }
        keep_sound();
        write_outputs();
        // This is checked after the outputs, so the tick in which a wrong answer was taken still
        // gets its shot and state.
        if (!answers_fit()) break;
    }
}

void HeadlessRun::feed_answers() {
    // Each answer carries its script line, so a mismatch can name that line.
    if (auto it = input_.answers.find(t_); it != input_.answers.end())
        for (const ScriptedAnswer& a : it->second) platform_.queue_answer(a.answer, a.line);
}

bool HeadlessRun::answers_fit() {
    const auto& mismatch = platform_.answer_mismatch();
    // Once a line has failed, no second report is made and the ticking stops.
    if (!mismatch || failed_line_) return !failed_line_;
    const char* given = mismatch->given == platform::MessageBoxResult::Ok    ? "ok"
                        : mismatch->given == platform::MessageBoxResult::Yes ? "yes"
                                                                             : "no";
    const char* box = mismatch->box == platform::MessageBoxKind::Ok ? "an OK box" : "a question";
    fail_line(mismatch->line, std::string("answer ") + given + " was taken by " + box + " (\"" +
                                  mismatch->text + "\") at tick " + std::to_string(t_));
    return false;
}

bool HeadlessRun::dialog_frame(platform::Dialog& dialog) {
    // The tick that opened the dialog, or the last dialog frame, ends here; the frame
    // that closes the dialog ends with the game's tick.
    write_outputs();
    // Each frame counts as a tick. For example, a dialog opened at tick 5 and closed by the frame
    // at tick 7 has its outputs for 5 and 6 written here and 7 written by play, and play goes on
    // at 8.
    ++t_;
    // Returning false closes the dialog, either because the ticks are used up or because an answer
    // was taken by the wrong kind of box.
    if (t_ >= options_.ticks || !answers_fit()) return false;
    feed_answers();
    // The pad's lines reach the dialog (the settings dialog's pad page reads them).
    if (auto it = input_.events.find(t_); it != input_.events.end())
        for (const auto& ev : it->second)
            if (platform::is_pad_event(ev)) platform_.push_event(ev);
    if (auto it = input_.debug.find(t_); it != input_.debug.end()) {
        fail_line(it->second.front().line,
                  "the debug window takes no input while a dialog is open (tick " +
                      std::to_string(t_) + ")");
        return false;
    }
    if (auto it = input_.dialog.find(t_); it != input_.dialog.end())
        for (const DialogAction& a : it->second) {
            // Once an action has closed the dialog, the tick's remaining actions are not applied.
            if (dialog.result()) break;
            apply_dialog_action(a, dialog);
        }
    return true;
}

bool HeadlessRun::drive_debug(const std::vector<DebugAction>& actions) {
    for (const DebugAction& a : actions) {
        // The window is looked up again for each action, because an earlier action may have closed
        // it.
        platform::Dialog* window = platform_.tool_window();
        std::string error = "the debug window is not open";
        if (!window || window->result() || !apply_debug_action(a, *window, error)) {
            fail_line(a.line, error + " at tick " + std::to_string(t_));
            return false;
        }
    }
    return true;
}

void HeadlessRun::fail_line(int line, const std::string& what) {
    std::fprintf(stderr, "LantrnVo: %s: line %d: %s\n", options_.input_file.c_str(), line,
                 what.c_str());
    failed_line_ = true;
}

void HeadlessRun::write_outputs() {
    if (options_.state_at.count(t_)) {
        const std::string path = out_dir_ + "/state-" + std::to_string(t_) + ".json";
        all_written_ =
            write_text(path, engine_state_json(*engine_, &platform_) + "\n") && all_written_;
    }
    if (options_.shot_at.count(t_)) write_shot(out_dir_ + "/shot-" + std::to_string(t_));
}

// `stem`.png, and beside it a picture of the open dialog (the settings' font sample) as
// `stem`-picture-ID.png.
void HeadlessRun::write_shot(const std::string& stem) {
    const std::string path = stem + ".png";
    // A window shot is the platform's whole window; otherwise the shot is the engine's own screen.
    const bool window = options_.shot_source == ShotSource::Window;
    Engine& engine = *engine_;
    const bool ok = window
                        ? platform::write_png(path, platform_.window_pixels().data(),
                                              platform_.window_width(), platform_.window_height())
                        : platform::write_png(path, engine.screen.pixels(), engine.screen.width(),
                                              engine.screen.height());
    if (!ok) {
        std::fprintf(stderr, "LantrnVo: cannot write %s\n", path.c_str());
        all_written_ = false;
    }
    const platform::Dialog* dialog = platform_.open_dialog();
    if (!dialog) return;
    for (const platform::ControlView& c : dialog->view().controls) {
        if (c.kind != platform::ControlKind::Picture) continue;
        // Negative sizes are clamped to zero, so such a picture gives n == 0 and is skipped, never
        // a huge product.
        const size_t n = static_cast<size_t>(std::max(c.picture_width, 0)) *
                         static_cast<size_t>(std::max(c.picture_height, 0));
        // A picture whose pixel buffer does not match its size is skipped rather than written.
        if (n == 0 || c.pixels.size() != n) continue;
        const std::string picture = stem + "-picture-" + std::to_string(c.id) + ".png";
        if (!platform::write_png(picture, c.pixels.data(), c.picture_width, c.picture_height)) {
            std::fprintf(stderr, "LantrnVo: cannot write %s\n", picture.c_str());
            all_written_ = false;
        }
    }
}

void HeadlessRun::finish() {
    // This takes what was mixed after the last tick, including anything from destroy_window.
    keep_sound();
    // A sound file that failed to open was already counted as unwritten, so only one that is open
    // gets finished.
    if (!audio_file_.empty() && sound_.is_open() && !sound_.finish()) {
        std::fprintf(stderr, "LantrnVo: cannot write %s\n", audio_file_.c_str());
        all_written_ = false;
    }
    // The state file is written even when start-up failed; kExitNotStarted points the reader to
    // it.
    if (!state_file_.empty())
        all_written_ =
            write_text(state_file_, engine_state_json(*engine_, &platform_) + "\n") && all_written_;
    // This runs last, after every output has been written.
    platform_.release_waiters();
}

}  // namespace lv::shell
