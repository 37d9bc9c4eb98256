// LantrnVo [options] [GAME_DIR]
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl_platform_factory.h"
#include "shell/engine.h"
#include "shell/headless_runner.h"
#include "shell/message_loop.h"
#include "shell/single_instance_guard.h"

namespace {

void usage() {
    std::fprintf(stderr,
                 "usage: LantrnVo [--scale N] [--new-game] [GAME_DIR]\n"
                 "       LantrnVo --headless --ticks N [--input FILE] [--shot-at T1,T2,...]\n"
                 "                [--out DIR] [--state FILE] [--new-game] GAME_DIR\n");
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
    lv::shell::HeadlessOptions headless;
    bool is_headless = false;
    int scale = 0;
    std::string game_dir;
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
            if (!parse_uint(next("--scale"), v) || v < 1 || v > 16) return usage(), 2;
            scale = static_cast<int>(v);
        } else if (a == "--ticks") {
            if (!parse_uint(next("--ticks"), v)) return usage(), 2;
            headless.ticks = v;
        } else if (a == "--input") {
            headless.input_file = next("--input");
        } else if (a == "--out") {
            headless.out_dir = next("--out");
        } else if (a == "--state") {
            headless.state_file = next("--state");
        } else if (a == "--shot-at") {
            std::string list = next("--shot-at");
            size_t pos = 0;
            while (pos <= list.size()) {
                size_t comma = list.find(',', pos);
                std::string item =
                    list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
                if (!item.empty()) {
                    if (!parse_uint(item.c_str(), v)) return usage(), 2;
                    headless.shot_at.insert(v);
                }
                if (comma == std::string::npos) break;
                pos = comma + 1;
            }
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "LantrnVo: unknown option %s\n", a.c_str());
            usage();
            return 2;
        } else {
            game_dir = a;
        }
    }
    if (game_dir.empty()) game_dir = program_folder();

    if (is_headless) {
        headless.game_dir = game_dir;
        return lv::shell::run_headless(headless);
    }

    lv::shell::SingleInstanceGuard guard;
    if (!guard.acquire("LanterneWithVoice")) return 0;
    if (chdir(game_dir.c_str()) != 0) {
        std::fprintf(stderr, "LantrnVo: cannot enter game folder %s\n", game_dir.c_str());
        return 2;
    }
    std::string error;
    auto platform = lv::platform::make_sdl_platform(scale, error);
    if (!platform) {
        std::fprintf(stderr, "LantrnVo: no display: %s\n", error.c_str());
        return 1;
    }
    if (!platform->open_window("Lanterne ぷらす Voice", 640, 480)) return 0;
    int code = 0;
    {
        lv::Engine engine(*platform);
        if (!engine.start_up()) return 1;
        engine.return_to_title();
        if (headless.new_game) engine.new_game();
        code = lv::run_message_loop(engine);
    }
    platform->close_window();
    return code;
}
