#pragma once
// Throw-away game folders for the gallery and music-room tests, and the engine run in this
// process on them. The system archive holds the title screen (buttons as the title tests
// have them), the gallery's pages and group screen and the music room, each picture a
// plain colour that names its role; the scene archive holds the full pictures.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "support/engine_run.h"

namespace lv::test::extras {

// Colours: the kind of screen in the second byte, the picture's number in the low byte.
inline constexpr uint32_t page_colour(int n) {
    return 0xFF100000u | static_cast<uint32_t>(n);
}
inline constexpr uint32_t group_colour(int n) {
    return 0xFF200000u | static_cast<uint32_t>(n);
}
// Music room: menu pictures 0..25, buttons 26..125.
inline constexpr uint32_t music_colour(int n) {
    return 0xFF300000u | static_cast<uint32_t>(n);
}
inline constexpr uint32_t kThumbA = 0xFF4000A0u, kThumbB = 0xFF4000B0u, kThumbC = 0xFF4000C0u;
inline constexpr uint32_t kUnseenThumb = 0xFF400050u;
inline constexpr uint32_t kFullA = 0xFF5000A0u, kFullB = 0xFF5000B0u;

// Areas (x, y, w, h).
inline constexpr platform::Rect kTab1{400, 10, 120, 30}, kTab2{500, 10, 120, 30};
inline constexpr platform::Rect kBack{20, 420, 100, 40};
inline constexpr platform::Rect slot_rect(int slot) {
    return {20, 60 + 60 * slot, 200, 50};
}
inline constexpr platform::Rect kPreview{300, 100, 300, 300};
inline constexpr platform::Rect kGroupNext{20, 400, 80, 40}, kGroupPrevious{120, 400, 80, 40},
    kGroupBack{220, 400, 80, 40}, kGroupView{320, 400, 80, 40}, kGroupPreview{100, 50, 320, 240};
inline constexpr platform::Rect kMusicTitle{200, 20, 240, 40};
// Music item 0 (back) and 1..24 (two columns of twelve).
inline constexpr platform::Rect music_item(int i) {
    if (i == 0) return {500, 420, 120, 40};
    const int c = (i - 1) / 12, r = (i - 1) % 12;
    return {40 + 300 * c, 80 + 28 * r, 260, 24};
}
inline int mid_x(const platform::Rect& r) {
    return r.x + r.w / 2;
}
inline int mid_y(const platform::Rect& r) {
    return r.y + r.h / 2;
}

// The content's gallery table (groups in brackets):
//   0  seen as (イベント, A) [0, 6]       thumbnail A, full A
//   1  seen as (イベント, any part) [0, 1] thumbnail B, full B
//   2  seen as (イベント, C) [2]          thumbnail C, its full picture missing
//   3  seen as (ない絵, X) [3]            nothing of it in the archives
// Group 4 and groups 7..10 have no pictures.
struct GameOptions {
    bool gallery_pictures = true;  // the pages and the group screen in the system archive
    bool music_pictures = true;
    bool cg_all = false;                                      // DEBUG.INI with CG_ALL
    std::vector<std::pair<std::string, std::string>> seen{};  // UTF-8, into sys_.dat
};
std::string make_game(const std::string& name, const GameOptions& options = {});

platform::InputEvent mouse_event(platform::InputEvent::Type type, int x, int y,
                                 int vk = platform::vk::LButton);

// The engine on the headless platform, started as the program starts (jingle, title),
// ticked by hand.
class ExtrasRun : public EngineRun {
  public:
    explicit ExtrasRun(const std::string& dir) : EngineRun(dir, "extras") {}

    // Ticks until mode_id is `mode` with its fade-in done (at most `limit` ticks), then
    // once more so its first frame after the fade-in is drawn.
    bool tick_until_shown(uint8_t mode, int limit = 200);
    // From the title: presses the title's button 3 (gallery) or 4 (music room) and ticks
    // until that screen shows.
    bool open_gallery();
    bool open_music_room();
    using EngineRun::screen_at;
    uint32_t screen_at(const platform::Rect& r) const { return screen_at(mid_x(r), mid_y(r)); }
};

}  // namespace lv::test::extras
