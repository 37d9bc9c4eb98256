// LantrnVo [options] [GAME_DIR]
#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/engine.h"
#include "persist/install_record.h"
#include "persist/json_writer.h"
#include "persist/save_folder.h"
#include "persist/user_folders.h"
#include "platform/sdl_platform_factory.h"
#include "platform/system_clock.h"
#include "shell/game_folder.h"
#include "shell/headless_runner.h"
#include "shell/memory_breakdown.h"
#include "shell/message_loop.h"
#include "shell/single_instance_guard.h"
#include "shell/thread_times.h"

namespace {

#ifndef LV_VERSION
#define LV_VERSION "unknown"
#endif

// Set to 1, the game folder counts as read-only whatever the file system says: keeps a
// folder untouched, and lets a test see the rule where root may write anywhere.
constexpr const char* kReadOnlyVariable = "LANTRNVO_GAME_READ_ONLY";

void help() {
    std::printf(
        "Usage: LantrnVo [OPTION]... [GAME_DIR]\n"
        "  or:  LantrnVo --headless --ticks N [OPTION]... [GAME_DIR]\n"
        "Plays the game in GAME_DIR. Without it: the program's own folder when it holds a\n"
        "game, else the game played last, else the installed sample game.\n"
        "\n"
        "      --scale N           window scale factor (default: the largest that fits)\n"
        "      --new-game          start the story at once, without the title screen\n"
        "      --soundfont FILE    General MIDI SoundFont for the music\n"
        "      --save-dir DIR      keep saves and sys_.dat in DIR (default: the game\n"
        "                          folder, or a folder under ~/.local/share/lantrnvo when\n"
        "                          the game folder cannot be written)\n"
        "      --measure-ticks N   run N ticks in the window, then print timing figures\n"
        "      --measure-after N   begin the figures of --measure-ticks after N ticks\n"
        "      --headless          run without a display on a virtual clock; with it:\n"
        "        --ticks N           how many ticks to run\n"
        "        --input FILE        scripted input\n"
        "        --shot-at T1,...    screenshots after these ticks, into --out\n"
        "        --shot-source window|backbuffer\n"
        "        --state-at T1,...   state dumps after these ticks, into --out\n"
        "        --out DIR           folder for shots and states (default: .)\n"
        "        --state FILE        the state at the end of the run\n"
        "        --audio-out FILE    the mixed sound as a WAV file\n"
        "  -h, --help              display this help and exit\n"
        "      --version           output version information and exit\n"
        "\n"
        "Environment: XDG_DATA_HOME, XDG_CONFIG_HOME, LANTRNVO_GAME_READ_ONLY=1 (treat the\n"
        "game folder as read-only). See LantrnVo(6).\n");
}

void version() {
    std::printf("LantrnVo (Lanterne runtime) %s\n", LV_VERSION);
}

int usage_error() {
    std::fprintf(stderr, "Try 'LantrnVo --help' for more information.\n");
    return 2;
}

int bad_value(const std::string& option) {
    std::fprintf(stderr, "LantrnVo: invalid value for %s\n", option.c_str());
    return usage_error();
}

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long resident_kib() {
    std::ifstream f("/proc/self/status");
    std::string key;
    long value = 0;
    while (f >> key) {
        if (key == "VmRSS:") {
            f >> value;
            return value;
        }
        f.ignore(4096, '\n');
    }
    return 0;
}

bool parse_uint(const char* s, uint64_t& v) {
    auto [p, ec] = std::from_chars(s, s + std::strlen(s), v);
    return ec == std::errc() && *p == 0;
}

// The folder that holds the program: the path cut at its last '/'.
std::string program_folder() {
    char buf[2048];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string path(buf);
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    // The same clock the real back-end reports, so the first frame can be timed from here.
    const uint64_t started_us = lv::platform::SystemClock().now_us();
    uint64_t measure_ticks = 0;
    uint64_t measure_after = 0;
    lv::shell::HeadlessOptions headless;
    bool is_headless = false;
    int scale = 0;
    std::string game_dir;
    std::optional<std::string> save_dir;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "LantrnVo: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        uint64_t v = 0;
        if (a == "--headless") {
            is_headless = true;
        } else if (a == "--new-game") {
            headless.new_game = true;
        } else if (a == "--scale") {
            if (!parse_uint(next("--scale"), v) || v < 1 || v > 16) return bad_value(a);
            scale = static_cast<int>(v);
        } else if (a == "--ticks") {
            if (!parse_uint(next("--ticks"), v)) return bad_value(a);
            headless.ticks = v;
        } else if (a == "--measure-ticks") {
            // Runs that many ticks in the real window, then prints timing figures.
            if (!parse_uint(next("--measure-ticks"), v) || v == 0) return bad_value(a);
            measure_ticks = v;
        } else if (a == "--measure-after") {
            // The processor time and tick period of a screen that has settled.
            if (!parse_uint(next("--measure-after"), v)) return bad_value(a);
            measure_after = v;
        } else if (a == "--soundfont") {
            headless.soundfont = next("--soundfont");
        } else if (a == "--input") {
            headless.input_file = next("--input");
        } else if (a == "--out") {
            headless.out_dir = next("--out");
        } else if (a == "--state") {
            headless.state_file = next("--state");
        } else if (a == "--audio-out") {
            headless.audio_out = next("--audio-out");
        } else if (a == "--shot-source") {
            const std::string source = next("--shot-source");
            if (source == "window")
                headless.shot_source = lv::shell::ShotSource::Window;
            else if (source == "backbuffer")
                headless.shot_source = lv::shell::ShotSource::BackBuffer;
            else
                return bad_value(a);
        } else if (a == "--shot-at" || a == "--state-at") {
            auto& ticks = a == "--shot-at" ? headless.shot_at : headless.state_at;
            std::string list = next(a.c_str());
            size_t pos = 0;
            while (pos <= list.size()) {
                size_t comma = list.find(',', pos);
                std::string item =
                    list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
                if (!item.empty()) {
                    if (!parse_uint(item.c_str(), v)) return bad_value(a);
                    ticks.insert(v);
                }
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
        } else if (a == "--save-dir") {
            save_dir = next("--save-dir");
        } else if (a == "--help" || a == "-h") {
            help();
            return 0;
        } else if (a == "--version") {
            version();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "LantrnVo: unknown option %s\n", a.c_str());
            return usage_error();
        } else {
            game_dir = a;
        }
    }
    // Headless runs (tests) never read or write what the player's runs remember.
    const std::optional<std::string> config_home =
        is_headless ? std::nullopt : lv::persist::user_config_home();
    if (game_dir.empty()) {
        std::optional<std::string> remembered;
        if (config_home)
            remembered = lv::shell::read_last_game(lv::shell::last_game_file(*config_home));
        const auto found = lv::shell::find_game_folder(program_folder(), remembered);
        if (!found) {
            std::fprintf(stderr,
                         "LantrnVo: no game found beside the program, remembered or installed; "
                         "name its folder: LantrnVo GAME_DIR\n");
            return 2;
        }
        game_dir = *found;
    }

    // Checked before the save folder is chosen: a missing game has no saves to place.
    if (std::error_code ec; !std::filesystem::is_directory(game_dir, ec)) {
        std::fprintf(stderr, "LantrnVo: cannot enter game folder %s\n", game_dir.c_str());
        return 2;
    }
    lv::persist::SaveFolderRequest request;
    request.game_dir = game_dir;
    request.save_dir = save_dir;
    request.data_home = lv::persist::user_data_home();
    if (const char* v = std::getenv(kReadOnlyVariable); v && std::strcmp(v, "1") == 0)
        request.game_folder_read_only = true;
    const lv::persist::SaveFolderChoice saves = lv::persist::choose_save_folder(request);
    if (!saves.folder) {
        std::fprintf(stderr, "LantrnVo: %s\n", saves.error.c_str());
        return 2;
    }
    if (!saves.notice.empty()) std::fprintf(stderr, "LantrnVo: %s\n", saves.notice.c_str());

    if (is_headless) {
        headless.game_dir = game_dir;
        headless.save_folder = *saves.folder;
        return lv::shell::run_headless(headless);
    }

    lv::shell::SingleInstanceGuard guard;
    if (!guard.acquire("LanterneWithVoice")) return 0;
    if (chdir(game_dir.c_str()) != 0) {
        std::fprintf(stderr, "LantrnVo: cannot enter game folder %s\n", game_dir.c_str());
        return 2;
    }
    // The updater finds the installation through this record. Headless runs (tests) leave
    // the user's data folder alone; a record that cannot be written is no concern of the game.
    if (const auto record = lv::persist::install_record_path()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) lv::persist::record_installation(*record, cwd);
    }
    // The next start without a folder named plays this game again.
    if (config_home && lv::shell::holds_game(".")) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            lv::shell::remember_last_game(lv::shell::last_game_file(*config_home), cwd);
    }
    std::string error;
    auto platform = lv::platform::make_sdl_platform(scale, error);
    if (!platform) {
        std::fprintf(stderr, "LantrnVo: no display: %s\n", error.c_str());
        return 1;
    }
    if (!platform->open_window(lv::kWindowTitle, 640, 480)) return 0;
    int code = 0;
    {
        lv::EngineOptions eo;
        eo.soundfont = headless.soundfont;
        eo.save_folder = *saves.folder;
        lv::Engine engine(*platform, eo);
        if (!engine.start_up()) return 1;
        engine.return_to_title();
        engine.open_debug_window();
        if (headless.new_game) engine.new_game();
        uint64_t t0 = platform->now_us();
        double cpu0 = cpu_seconds();
        // Only a measured run reads the threads (a first reading of /proc costs about 1 ms).
        std::vector<lv::shell::ThreadTime> threads0;
        if (measure_ticks) threads0 = lv::shell::current_thread_times();
        // Read at the end of the last tick, before the window and the music go.
        bool measured = false;
        double wall = 0, cpu = 0;
        std::map<std::string, double> by_thread;
        long rss = 0;
        lv::shell::MemoryBreakdown m;
        uint64_t first_frame_us = 0;
        const uint64_t total_ticks = measure_ticks ? measure_after + measure_ticks : 0;
        code = lv::run_message_loop(
            engine, total_ticks, &first_frame_us, measure_after,
            [&] {
                t0 = platform->now_us();
                cpu0 = cpu_seconds();
                threads0 = lv::shell::current_thread_times();
            },
            [&] {
                measured = true;
                wall = (platform->now_us() - t0) / 1e6;
                cpu = cpu_seconds() - cpu0;
                by_thread = lv::shell::time_by_name(threads0, lv::shell::current_thread_times());
                rss = resident_kib();
                m = lv::shell::current_memory_breakdown();
            });
        const double first_frame_ms = (static_cast<double>(first_frame_us) - started_us) / 1000.0;
        if (measure_ticks && !measured) {
            // The window was closed before the last tick: there are no figures to give.
            std::fprintf(stderr, "LantrnVo: the measurement ended after %llu of %llu ticks\n",
                         static_cast<unsigned long long>(engine.ticks),
                         static_cast<unsigned long long>(total_ticks));
            code = 1;
        } else if (measure_ticks) {
            std::string threads;
            for (const auto& [name, seconds] : by_thread) {
                char share[32];
                std::snprintf(share, sizeof share, "%.2f", 100.0 * seconds / wall);
                if (!threads.empty()) threads += ',';
                threads += lv::persist::JsonWriter::escape(name);
                threads += ':';
                threads += share;
            }
            std::printf(
                "{\"ticks\":%llu,\"mean_tick_ms\":%.4f,\"cpu_percent\":%.2f,"
                "\"cpu_percent_by_thread\":{%s},"
                "\"first_frame_ms\":%.1f,\"rss_kib\":%ld,\"heap_kib\":%ld,"
                "\"anonymous_kib\":%ld,\"fonts_kib\":%ld,\"shared_image_kib\":%ld,"
                "\"code_kib\":%ld,\"other_files_kib\":%ld}\n",
                static_cast<unsigned long long>(measure_ticks), wall * 1000.0 / measure_ticks,
                100.0 * cpu / wall, threads.c_str(), first_frame_ms, rss, m.heap_kib,
                m.anonymous_kib, m.fonts_kib, m.shared_image_kib, m.code_kib, m.other_files_kib);
        }
    }
    platform->close_window();
    return code;
}
