#include "shell/headless_runner.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "game/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/headless/png_writer.h"
#include "shell/input_script.h"
#include "shell/message_loop.h"
#include "shell/state_dump.h"

namespace lv::shell {

int run_headless(const HeadlessOptions& options) {
    ScriptedInput input;
    if (!options.input_file.empty()) {
        std::ifstream f(options.input_file, std::ios::binary);
        if (!f) {
            std::fprintf(stderr, "LantrnVo: cannot read input file %s\n",
                         options.input_file.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << f.rdbuf();
        std::string error;
        if (!parse_input_script(ss.str(), input, error)) {
            std::fprintf(stderr, "LantrnVo: %s: %s\n", options.input_file.c_str(), error.c_str());
            return 2;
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
    if (!options.game_dir.empty() && chdir(options.game_dir.c_str()) != 0) {
        std::fprintf(stderr, "LantrnVo: cannot enter game folder %s\n", options.game_dir.c_str());
        return 2;
    }

    platform::HeadlessPlatform platform;
    int code = 0;
    {
        EngineOptions eo;
        eo.headless = true;
        eo.soundfont = options.soundfont;
        Engine engine(platform, eo);
        platform.open_window("Lanterne ぷらす Voice", 640, 480);
        const bool started = engine.start_up();
        if (started) {
            engine.return_to_title();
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
                std::ofstream f(path, std::ios::binary);
                f << engine_state_json(engine, &platform) << "\n";
                if (!f) std::fprintf(stderr, "LantrnVo: cannot write %s\n", path.c_str());
            }
            if (options.shot_at.count(t)) {
                const std::string path = out_dir + "/shot-" + std::to_string(t) + ".png";
                if (!platform::write_png(path, engine.screen.pixels(), engine.screen.width(),
                                         engine.screen.height()))
                    std::fprintf(stderr, "LantrnVo: cannot write %s\n", path.c_str());
            }
        };
        // While a dialog is open, each tick is one dialog frame: the game does not tick.
        platform.set_dialog_frame([&](platform::Dialog& dialog) {
            // The tick that opened the dialog (or the last dialog frame) ends here.
            write_outputs();
            ++t;
            if (t >= options.ticks || failed_line) return false;
            feed_answers();
            if (auto it = input.dialog.find(t); it != input.dialog.end())
                for (const DialogAction& a : it->second) {
                    if (dialog.result()) break;
                    apply_dialog_action(a, dialog);
                }
            write_outputs();
            return true;
        });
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
                platform::InputEvent ev;
                while (!engine.quit_requested() && platform.poll_event(ev)) engine.on_event(ev);
                // A dialog may have used up the run's last ticks.
                if (t >= options.ticks) break;
                if (!engine.quit_requested()) engine.tick();
            } catch (const std::exception& e) {
                engine.message_box(unexpected_error_text(e.what()));
                engine.destroy_window();
            }
            write_outputs();
        }
        // The end of the run is the window being destroyed.
        if (started)
            engine.destroy_window();
        else
            code = 1;
        if (failed_line) code = 2;
        if (!state_file.empty()) {
            std::ofstream f(state_file, std::ios::binary);
            f << engine_state_json(engine, &platform) << "\n";
            if (!f) {
                std::fprintf(stderr, "LantrnVo: cannot write %s\n", state_file.c_str());
                code = 2;
            }
        }
        platform.release_waiters();
    }
    return code;
}

}  // namespace lv::shell
