#pragma once
// Throw-away game folders for the title and ending tests: a system archive holding only
// the title screen (a plain background and five buttons in a column), a left-to-right
// mask, an animation archive with a short "LOGO", ending archives, a sound-effect archive
// with the jingle, the content file naming it, the settings and the scenario.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "support/engine_run.h"
#include "support/state_json.h"

namespace lv::test::title {

// Button n (1..5): x 100..300, y 100 + 50 (n - 1) .. + 40.
platform::Rect button_rect(int n);
// A point strictly inside button n.
inline int button_x(int) {
    return 200;
}
inline int button_y(int n) {
    return 120 + 50 * (n - 1);
}

// Colours of the fixture's pictures.
inline constexpr uint32_t kBackground = 0xFF336699u;
inline constexpr uint32_t kNormal = 0xFF808080u;
inline constexpr uint32_t kHighlighted = 0xFF0000FFu;
inline constexpr uint32_t kPressed = 0xFFFF0000u;
inline constexpr uint32_t kLogo = 0xFFFFFFFFu;

struct EndingArchive {
    std::string file;                   // e.g. "00" for anime/00_c.pcd
    std::vector<uint32_t> frame_times;  // 10 ms units
    uint32_t colour = 0xFF00FF00u;      // its one part covers (0, 0)-(640, 480)
};

struct GameOptions {
    bool logo = true;  // anime/anime_c.pcd with "LOGO"
    uint32_t logo_frames = 4;
    uint32_t logo_time = 5;  // 10 ms units per frame
    bool confirm_exit = false;
    uint8_t ending_seen = 0;
    std::vector<EndingArchive> ending{};  // archives written under anime/
};

// A scenario that shows one message when started: flag 5 becomes 7 first.
extern const char* const kStartScenario;

std::string make_game(const std::string& name, const std::string& scenario,
                      const GameOptions& options = {});

// The first integer written under "key" after `section` (empty: from the start).
int64_t json_int(const std::string& json, const std::string& key, const std::string& section = "");
using test::contains;

// The engine in this process on the headless platform, started as the program starts
// without --new-game (jingle, then title), ticked by hand.
class TitleRun : public EngineRun {
  public:
    explicit TitleRun(const std::string& dir, const std::string& soundfont = {})
        : EngineRun(dir, "title", soundfont) {}
    // Ticks until the title shows its buttons (at most `limit` ticks); false if never.
    bool tick_until_menu(int limit = 100);
};

platform::InputEvent mouse_event(platform::InputEvent::Type type, int x, int y);

}  // namespace lv::test::title
