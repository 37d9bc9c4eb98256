#include "shell/headless_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "audio/wave_file_writer.h"
#include "game/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/png_writer.h"
#include "shell/input_script.h"
#include "shell/message_loop.h"
#include "shell/state_dump.h"

namespace lv::shell {

namespace {

namespace fs = std::filesystem;

// Makes the folder that is to hold asked-for files, with its parents.
bool make_folder(const fs::path& folder) {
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
    if (f) return true;
    std::fprintf(stderr, "LantrnVo: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int run_headless(const HeadlessOptions& options) {
    ScriptedInput input;
    if (!options.input_file.empty()) {
        std::ifstream f(options.input_file, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "LantrnVo: cannot read input file %s\n",
                         options.input_file.c_str());
            return kExitBadInput;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        std::string error;
        if (!parse_input_script(ss.str(), input, error)) {
            std::fprintf(stderr, "LantrnVo: %s: %s\n", options.input_file.c_str(), error.c_str());
            return kExitBadInput;
        }
    }
    // Output paths are taken relative to where the run was started, before the game
    // folder becomes the working directory.
    auto absolute = [](const std::string& p) {
        if (p.empty() || p[0] == '/') return p;
        char cwd[4096];
        if (!getcwd(cwd, sizeof cwd)) return p;
        return std::string(cwd) + "/" + p;
    };
    const std::string out_dir = absolute(options.out_dir);
    const std::string state_file = absolute(options.state_file);
    const std::string audio_file = absolute(options.audio_out);
    if (!options.game_dir.empty() && chdir(options.game_dir.c_str()) != 0) {
        std::fprintf(stderr, "LantrnVo: cannot enter game folder %s\n", options.game_dir.c_str());
        return kExitBadInput;
    }
    // A file that cannot be written does not stop the run: the others are still written,
    // and the exit code says that something asked for is missing.
    bool all_written = true;
    if (!options.shot_at.empty() || !options.state_at.empty())
        all_written = make_folder(out_dir) && all_written;
    if (!state_file.empty())
        all_written = make_folder(fs::path(state_file).parent_path()) && all_written;

    platform::HeadlessPlatform platform;
    int code = kExitOk;
    {
        EngineOptions eo;
        eo.headless = true;
        eo.soundfont = options.soundfont;
        eo.save_folder = options.save_folder;
        Engine engine(platform, eo);
        platform.open_window(kWindowTitle, 640, 480);
        const bool started = engine.start_up();
        audio::WaveFileWriter sound;
        if (!audio_file.empty()) {
            all_written = make_folder(fs::path(audio_file).parent_path()) && all_written;
            if (!sound.open(audio_file, platform::HeadlessPlatform::kAudioChannels,
                            platform::HeadlessPlatform::kAudioRate)) {
                std::fprintf(stderr, "LantrnVo: cannot write %s\n", audio_file.c_str());
                all_written = false;
            }
        }
        // Without a sound file nothing reads the mix: it is not kept, so a long run does not
        // carry the last ten minutes of it.
        platform.set_audio_kept(sound.is_open());
        // What was mixed since the last call goes to the sound file (start-up's too).
        auto keep_sound = [&] {
            if (!sound.is_open()) return;
            const auto samples = platform.take_audio();
            sound.write(samples);
        };
        if (started) {
            engine.return_to_title();
            engine.open_debug_window();
            if (options.new_game) engine.new_game();
        }
        uint64_t t = 0;
        bool failed_line = false;
        // Inputs given for tick t: answers first, so a box opened by an event finds them.
        const auto feed_answers = [&] {
            if (auto it = input.answers.find(t); it != input.answers.end())
                for (auto a : it->second) platform.queue_answer(a);
        };
        // Outputs asked for at the end of tick t.
        const auto write_outputs = [&] {
            if (options.state_at.count(t)) {
                const std::string path = out_dir + "/state-" + std::to_string(t) + ".json";
                all_written =
                    write_text(path, engine_state_json(engine, &platform) + "\n") && all_written;
            }
            if (options.shot_at.count(t)) {
                const std::string path = out_dir + "/shot-" + std::to_string(t) + ".png";
                const bool window = options.shot_source == ShotSource::Window;
                const bool ok =
                    window ? platform::write_png(path, platform.window_pixels().data(),
                                                 platform.window_width(), platform.window_height())
                           : platform::write_png(path, engine.screen.pixels(),
                                                 engine.screen.width(), engine.screen.height());
                if (!ok) {
                    std::fprintf(stderr, "LantrnVo: cannot write %s\n", path.c_str());
                    all_written = false;
                }
                // A picture of the open dialog (the settings' font sample) beside it.
                if (const platform::Dialog* dialog = platform.open_dialog())
                    for (const platform::ControlView& c : dialog->view().controls) {
                        if (c.kind != platform::ControlKind::Picture) continue;
                        const size_t n = static_cast<size_t>(std::max(c.picture_width, 0)) *
                                         static_cast<size_t>(std::max(c.picture_height, 0));
                        if (n == 0 || c.pixels.size() != n) continue;
                        const std::string picture = out_dir + "/shot-" + std::to_string(t) +
                                                    "-picture-" + std::to_string(c.id) + ".png";
                        if (!platform::write_png(picture, c.pixels.data(), c.picture_width,
                                                 c.picture_height)) {
                            std::fprintf(stderr, "LantrnVo: cannot write %s\n", picture.c_str());
                            all_written = false;
                        }
                    }
            }
        };
        // While a dialog is open, each tick is one dialog frame: the game does not tick.
        platform.set_dialog_frame([&](platform::Dialog& dialog) {
            // The tick that opened the dialog, or the last dialog frame, ends here; the frame
            // that closes the dialog ends with the game's tick below.
            write_outputs();
            ++t;
            if (t >= options.ticks || failed_line) return false;
            feed_answers();
            // The pad's lines reach the dialog (the settings dialog's pad page reads them).
            if (auto it = input.events.find(t); it != input.events.end())
                for (const auto& ev : it->second)
                    if (platform::is_pad_event(ev)) platform.push_event(ev);
            if (auto it = input.debug.find(t); it != input.debug.end()) {
                std::fprintf(stderr,
                             "LantrnVo: %s: line %d: the debug window takes no input while a "
                             "dialog is open (tick %llu)\n",
                             options.input_file.c_str(), it->second.front().line,
                             static_cast<unsigned long long>(t));
                failed_line = true;
                return false;
            }
            if (auto it = input.dialog.find(t); it != input.dialog.end())
                for (const DialogAction& a : it->second) {
                    if (dialog.result()) break;
                    apply_dialog_action(a, dialog);
                }
            return true;
        });
        // The debug lines of a tick, between ticks as the writer's clicks come. False: a
        // line the run cannot follow (reported).
        const auto drive_debug = [&](const std::vector<DebugAction>& actions) {
            for (const DebugAction& a : actions) {
                platform::Dialog* window = platform.tool_window();
                std::string error = "the debug window is not open";
                if (!window || window->result() || !apply_debug_action(a, *window, error)) {
                    std::fprintf(stderr, "LantrnVo: %s: line %d: %s at tick %llu\n",
                                 options.input_file.c_str(), a.line, error.c_str(),
                                 static_cast<unsigned long long>(t));
                    failed_line = true;
                    return false;
                }
            }
            return true;
        };
        for (; started && t < options.ticks && !engine.quit_requested() && !failed_line; ++t) {
            feed_answers();
            if (auto it = input.dialog.find(t); it != input.dialog.end()) {
                std::fprintf(stderr, "LantrnVo: %s: line %d: no dialog is open at tick %llu\n",
                             options.input_file.c_str(), it->second.front().line,
                             static_cast<unsigned long long>(t));
                failed_line = true;
                break;
            }
            if (auto it = input.events.find(t); it != input.events.end())
                for (const auto& ev : it->second) platform.push_event(ev);
            try {
                if (auto it = input.debug.find(t);
                    it != input.debug.end() && !drive_debug(it->second))
                    break;
                platform::InputEvent ev;
                while (!engine.quit_requested() && platform.poll_event(ev)) engine.on_event(ev);
                // A dialog may have used up the run's last ticks.
                if (t >= options.ticks) break;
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
        }
        // The end of the run is the window being destroyed.
        if (started)
            engine.destroy_window();
        else
            code = kExitNotStarted;
        if (failed_line) code = kExitBadInput;
        keep_sound();
        if (!audio_file.empty() && sound.is_open() && !sound.finish()) {
            std::fprintf(stderr, "LantrnVo: cannot write %s\n", audio_file.c_str());
            all_written = false;
        }
        if (!state_file.empty())
            all_written =
                write_text(state_file, engine_state_json(engine, &platform) + "\n") && all_written;
        platform.release_waiters();
    }
    return all_written ? code : kExitNotWritten;
}

}  // namespace lv::shell
