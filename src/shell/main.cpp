// LantrnVo [options] [GAME_DIR]
#include <cstdio>
#include <optional>
#include <string>

#include "persist/pending_replacements.h"
#include "persist/user_folders.h"
#include "platform/program_end.h"
#include "platform/sdl_platform_factory.h"
#include "platform/system_clock.h"
#include "shell/game_start.h"
#include "shell/headless_run.h"
#include "shell/program_options.h"
#include "shell/windowed_run.h"

#ifndef LV_VERSION
#define LV_VERSION "unknown"
#endif

int main(int argc, char** argv) {
    // The same clock the real back-end reports, so the first frame can be timed from here.
    const uint64_t started_us = lv::platform::SystemClock().now_us();
    using Outcome = lv::shell::ParsedOptions::Outcome;
    const lv::shell::ParsedOptions parsed = lv::shell::parse_options(argc, argv);
    switch (parsed.outcome) {
        case Outcome::Help:
            std::fputs(lv::shell::help_text().c_str(), stdout);
            return 0;
        case Outcome::Version:
            std::fputs(lv::shell::version_text(LV_VERSION).c_str(), stdout);
            return 0;
        case Outcome::Error:
            std::fputs(parsed.error.c_str(), stderr);
            return lv::shell::kExitUsage;
        case Outcome::Run:
            break;
    }
    const lv::shell::ProgramOptions& options = parsed.options;
    // Headless runs (tests) never read or write what the player's runs remember.
    const std::optional<std::string> config_home =
        options.headless ? std::nullopt : lv::persist::user_config_home();
    const lv::shell::GameStartChoice choice = lv::shell::choose_game_start(options, config_home);
    if (!choice.start) {
        std::fprintf(stderr, "LantrnVo: %s\n", choice.error.c_str());
        return lv::shell::kExitUsage;
    }
    if (!choice.notice.empty()) std::fprintf(stderr, "LantrnVo: %s\n", choice.notice.c_str());
    // The game's tick does not wait for the device: a replaced file's flushes finish on
    // later ticks, and before the program ends.
    lv::persist::defer_replacements(true);
    if (options.headless) return lv::shell::HeadlessRun(options.headless_run, *choice.start).run();
    return lv::platform::end_program(lv::shell::run_windowed(
        options.windowed, *choice.start, config_home, started_us, lv::platform::make_sdl_platform));
}
