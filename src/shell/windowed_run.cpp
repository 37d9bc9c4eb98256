#include "shell/windowed_run.h"

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "game/engine.h"
#include "persist/install_record.h"
#include "platform/front_request.h"
#include "shell/game_folder.h"
#include "shell/message_loop.h"
#include "shell/single_instance_guard.h"
#include "shell/tick_measurement.h"

namespace lv::shell {

namespace {

// What the player's runs leave for the programs after them; headless runs (tests) leave
// the user's folders alone.
void record_game_folder(const std::optional<std::string>& config_home) {
    // The updater finds the installation through this record. A record that cannot be
    // written is no concern of the game.
    if (const auto record = persist::install_record_path()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) persist::record_installation(*record, cwd);
    }
    // The next start without a folder named plays this game again.
    if (config_home && holds_game(".")) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) remember_last_game(last_game_file(*config_home), cwd);
    }
}

// The window that holds the box of a second start.
constexpr int kBoxWindowWidth = 480;
constexpr int kBoxWindowHeight = 160;

// A second start: the player wants the game, so the running copy comes to the front. The
// original ends without a word here, which reads as a game that does not start.
int hand_over(PlatformFactory make_platform) {
    const std::string display = platform::current_display();
    const platform::FrontAnswer answer = platform::ask_running_copy_to_front(
        SingleInstanceGuard::file_path(kInstanceName, ".sock"), display);
    if (answer == platform::FrontAnswer::Raised) return 0;
    const bool elsewhere = answer == platform::FrontAnswer::OtherDisplay;
    std::fprintf(stderr, "LantrnVo: the game is already running%s\n",
                 elsewhere ? " on another display" : "");
    // The box is the game's own, in a small window: the system's boxes cannot show
    // Japanese where the X server has no Japanese fonts of its own.
    std::string error;
    auto p = make_platform(1, error);  // at its own size: it holds only the box
    if (!p || !p->open_window(kWindowTitle, kBoxWindowWidth, kBoxWindowHeight)) return 0;
    const std::vector<uint32_t> black(static_cast<size_t>(kBoxWindowWidth) * kBoxWindowHeight,
                                      0xFF000000u);
    p->present(black.data(), kBoxWindowWidth, kBoxWindowHeight,
               platform::Rect{0, 0, kBoxWindowWidth, kBoxWindowHeight});
    p->message_box(elsewhere ? kRunningElsewhere : kAlreadyRunning, kWindowTitle,
                   platform::MessageBoxKind::Ok);
    p->close_window();
    return 0;
}

}  // namespace

int run_windowed(const WindowedOptions& options, const GameStart& start,
                 const std::optional<std::string>& config_home, uint64_t started_us,
                 PlatformFactory make_platform) {
    SingleInstanceGuard guard;
    if (!guard.acquire(kInstanceName)) return hand_over(make_platform);
    // Without the socket the game still runs; a second start then says it is running.
    platform::FrontRequestListener front_requests;
    front_requests.listen(SingleInstanceGuard::file_path(kInstanceName, ".sock"),
                          platform::current_display());
    if (chdir(start.game_dir.c_str()) != 0) {
        std::fprintf(stderr, "LantrnVo: cannot enter game folder %s\n", start.game_dir.c_str());
        return kExitUsage;
    }
    record_game_folder(config_home);
    std::string error;
    auto platform = make_platform(options.scale, error);
    if (!platform) {
        std::fprintf(stderr, "LantrnVo: no display: %s\n", error.c_str());
        return 1;
    }
    if (!platform->open_window(kWindowTitle, 640, 480)) return 0;
    platform->watch_front_requests(&front_requests);
    int code = 0;
    {
        EngineOptions eo;
        eo.soundfont = start.soundfont;
        eo.save_folder = start.save_folder;
        Engine engine(*platform, eo);
        if (!engine.start_up()) return 1;
        engine.return_to_title();
        engine.open_debug_window();
        if (start.new_game) engine.new_game();
        // Only a measured run reads the threads (a first reading of /proc costs about 1 ms).
        if (options.measure_ticks) {
            TickMeasurement measurement(*platform, started_us, options);
            code = run_message_loop(engine, &measurement);
            if (const int failed = measurement.report(engine)) code = failed;
        } else {
            code = run_message_loop(engine);
        }
    }
    platform->close_window();
    return code;
}

}  // namespace lv::shell
