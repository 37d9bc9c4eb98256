/*
 * Builds a temporary game folder for the extras tests and gives ExtrasRun ways to reach the
 * gallery and the music room. make_game writes a one-line scenario, a system image archive and a
 * scene image archive, a left-to-right mask, content.toml, six copies of a test tune and sys_.dat.
 * Each of those files holds only what GameOptions asks for. The system archive always holds the
 * title screen; the gallery and music pictures go in only when their options are set. The
 * ExtrasRun helpers first tick until the title is fully shown, then click a title button, then
 * tick until the chosen screen has faded in.
 */
#include "extras_game.h"

#include <gtest/gtest.h>

#include <variant>

#include "authoring/image_archive_writer.h"
#include "authoring/mask_writer.h"
#include "game/gallery_modes.h"
#include "game/music_room_modes.h"
#include "game/title_modes.h"
#include "persist/system_data.h"
#include "support/game_folder.h"
#include "support/sjis.h"

namespace lv::test::extras {

using authoring::ImageArchiveEntry;
using graphics::PixelRect;
using T = platform::InputEvent::Type;

namespace {

// Title button n (1..5), as the title tests have them.
platform::Rect title_button(int n) {
    // Buttons are stacked 50 pixels apart, so button 3 is {100, 200, 200, 40}.
    return {100, 100 + 50 * (n - 1), 200, 40};
}

PixelRect pixel_rect(const platform::Rect& r) {
    // Turns x, y, width and height into edge coordinates, so kSpare {630, 470, 10, 10} becomes
    // {630, 470, 640, 480}.
    return {r.x, r.y, r.x + r.w, r.y + r.h};
}

// Every picture without a place of its own goes into this 10x10 corner at the bottom right of the
// 640x480 canvas.
constexpr platform::Rect kSpare{630, 470, 10, 10};
constexpr platform::Rect kCanvas{0, 0, 640, 480};

void add(std::vector<ImageArchiveEntry>& out, const std::string& name_utf8,
         const std::string& part_utf8, const platform::Rect& r, uint32_t colour) {
    // The name and part are converted to Shift-JIS, and ".bmp" is added to the name only.
    ImageArchiveEntry e =
        authoring::plain_picture(sjis(name_utf8) + ".bmp", sjis(part_utf8), pixel_rect(r), colour);
    e.format_id = 0;
    out.push_back(std::move(e));
}

void add_title(std::vector<ImageArchiveEntry>& out) {
    add(out, "スタート画面", "レイヤー8", kCanvas, 0xFF336699u);
    const char* labels[5] = {"はじめから", "つづきから", "ｃｇモード", "サウンドモード", "終了"};
    // Each label gets a picture in colour 0 and three suffixed variants in grey, blue and red, all
    // on the same button rectangle.
    for (int i = 0; i < 5; ++i) {
        const std::string l = labels[i];
        add(out, "スタート画面", l, title_button(i + 1), 0);
        add(out, "スタート画面", l + "(通常)", title_button(i + 1), 0xFF808080u);
        add(out, "スタート画面", l + "(青)", title_button(i + 1), 0xFF0000FFu);
        add(out, "スタート画面", l + "(赤)", title_button(i + 1), 0xFFFF0000u);
    }
}

platform::Rect page_picture_rect(int n) {
    if (n == 0) return kCanvas;
    if (n == 1) return kTab1;
    if (n == 2) return kTab2;
    if (n >= 4 && n <= 6) return kBack;
    // Both ranges map five pictures to each slot, so p17 and p41 both land in slot_rect(1).
    if (n >= 11 && n <= 35) return slot_rect((n - 11) / 5);
    if (n >= 36 && n <= 60) return slot_rect((n - 36) / 5);
    if (n == 66) return {0, 0, 10, 10};
    if (n >= 68 && n <= 78) return kPreview;
    return kSpare;
}

platform::Rect group_picture_rect(int n) {
    if (n == 0) return kCanvas;
    if (n >= 1 && n <= 4) return kGroupNext;
    if (n >= 6 && n <= 9) return kGroupPrevious;
    if (n >= 11 && n <= 14) return kGroupBack;
    if (n >= 16 && n <= 20) return kGroupView;
    if (n == 21) return kGroupPreview;
    return kSpare;
}

void add_gallery(std::vector<ImageArchiveEntry>& out) {
    // Index 0 is the background of each screen, so the page has p1 to p79 and the group screen has
    // g1 to g21.
    for (int n = 0; n < 80; ++n)
        add(out, "cgメニュー", n == 0 ? "背景" : "p" + std::to_string(n), page_picture_rect(n),
            page_colour(n));
    for (int n = 0; n < 22; ++n)
        add(out, "cg選択メニュー", n == 0 ? "背景" : "g" + std::to_string(n), group_picture_rect(n),
            group_colour(n));
    // Thumbnails are placed anywhere: the group screen shows them in its preview area.
    const platform::Rect thumb{0, 0, 320, 240};
    add(out, "サムネイル", "A", thumb, kThumbA);
    add(out, "サムネイル", "B", thumb, kThumbB);
    add(out, "サムネイル", "C", thumb, kThumbC);
    add(out, "サムネイル", "未見", thumb, kUnseenThumb);
}

void add_music_room(std::vector<ImageArchiveEntry>& out) {
    add(out, "サウンドメニュー", "背景", kCanvas, music_colour(0));
    for (int n = 1; n < 26; ++n)
        add(out, "サウンドメニュー", "t" + std::to_string(n), kMusicTitle, music_colour(n));
    for (int n = 26; n < 126; ++n) {
        // Four buttons share each item, so n = 26 to 29 gives item 0 and n = 125 gives item 24. n
        // = 26 takes the back-to-title name instead of a numbered one.
        const int item = (n - 26) / 4;
        add(out, "サウンドボタン", n == 26 ? "タイトルに戻る" : "b" + std::to_string(n),
            music_item(item), music_colour(n));
    }
}

// The second picture names no part for its seen picture. The third picture's part C and every
// picture of the fourth are absent from the scene archive that make_game writes.
const char* const kContent = R"(
[gallery]
groups = ["g0", "g1", "g2", "g3", "g4", "g5", "g6", "g7", "g8", "g9", "g10"]

[[gallery.picture]]
seen = { name = "イベント", part = "A" }
thumbnail = { name = "サムネイル", part = "A" }
locked = { name = "サムネイル", part = "未見" }
full = { name = "イベント", part = "A" }
groups = [0, 6]

[[gallery.picture]]
seen = { name = "イベント" }
thumbnail = { name = "サムネイル", part = "B" }
locked = { name = "サムネイル", part = "未見" }
full = { name = "イベント", part = "B" }
groups = [0, 1]

[[gallery.picture]]
seen = { name = "イベント", part = "C" }
thumbnail = { name = "サムネイル", part = "C" }
locked = { name = "サムネイル", part = "未見" }
full = { name = "イベント", part = "C" }
groups = [2]

[[gallery.picture]]
seen = { name = "ない絵", part = "X" }
thumbnail = { name = "ない絵", part = "X" }
locked = { name = "ない絵", part = "未見" }
full = { name = "ない絵", part = "X" }
groups = [3]
)";

}  // namespace

platform::InputEvent mouse_event(T type, int x, int y, int vk) {
    // Builds a mouse event through EngineRun and adds the virtual key code that the event should
    // carry.
    platform::InputEvent ev = EngineRun::mouse(type, x, y);
    ev.vk = vk;
    return ev;
}

std::string make_game(const std::string& name, const GameOptions& options) {
    const std::string dir = make_temp_dir("lv-extras-" + name);
    // The story shows one message, waits for a click and ends, so the game soon returns to the
    // title.
    write_scenario(dir, "label 0\n    TEXT \"はじまり\"\n    CLICK_WAIT\n    END\n");
    write_file(dir + "/Image/.keep", "");
    std::vector<ImageArchiveEntry> sys;
    add_title(sys);
    if (options.gallery_pictures) add_gallery(sys);
    if (options.music_pictures) add_music_room(sys);
    std::string error;
    EXPECT_TRUE(authoring::write_image_archive(dir + "/Image/sys_c.pcd", sys, error)) << error;
    std::vector<ImageArchiveEntry> scene;
    add(scene, "イベント", "A", kCanvas, kFullA);
    add(scene, "イベント", "B", kCanvas, kFullB);
    EXPECT_TRUE(authoring::write_image_archive(dir + "/Image/image_c.pcd", scene, error)) << error;
    const auto mask = authoring::build_mask_file(
        authoring::make_mask_pattern(authoring::MaskPattern::LeftToRight, 640, 480));
    write_file(dir + "/Image/mask.mst", std::string(mask.begin(), mask.end()));
    write_file(dir + "/content.toml", kContent);
    // A few pieces, so the music room has something to play and stop.
    const std::string tune = read_file(LV_TEST_DATA "/audio/tune.mid");
    EXPECT_FALSE(tune.empty());
    for (int n = 1; n <= 6; ++n) write_file(dir + "/midi/M0" + std::to_string(n) + ".mid", tune);
    if (options.cg_all) write_file(dir + "/DEBUG.INI", "[DEBUG]\nCG_ALL=1\n");
    persist::SystemData data;
    // Exit confirmation is turned off, and the seen pictures from the options are stored as
    // Shift-JIS name and part pairs.
    data.settings.confirm_exit = 0;
    for (const auto& [n, p] : options.seen) data.seen_pictures.emplace_back(sjis(n), sjis(p));
    EXPECT_TRUE(persist::save_system_data(dir + "/" + persist::kSystemDataFileName, data, 1));
    return dir;
}

namespace {
// The fade-out level of the screen running (the title, the gallery or the music room).
int fade_out_level(const Engine& e) {
    // Only screen states that have a fade member report its out level; every other state counts as
    // level 0.
    return std::visit(
        [](const auto& s) {
            if constexpr (requires { s.fade; })
                return s.fade.out_level;
            else
                return 0;
        },
        e.mode_state);
}
}  // namespace

// The screen counts as shown once the mode matches, no fade-out is running and mode_counter has
// reached 256. One more tick is needed for the first frame, and the mode is checked again after
// it. The call returns false if this does not happen within limit ticks.
bool ExtrasRun::tick_until_shown(uint8_t mode, int limit) {
    for (int i = 0; i < limit; ++i) {
        if (engine_->mode_id == mode && fade_out_level(*engine_) == 0 &&
            engine_->mode_counter >= 256) {
            tick();  // the screen's first frame after the fade-in
            return engine_->mode_id == mode;
        }
        tick();
    }
    return false;
}

bool ExtrasRun::open_gallery() {
    if (!tick_until_shown(game::kTitleScreenMode)) return false;
    const platform::Rect b = title_button(3);
    // The click lands in the middle of title button 3, so the title screen must be shown before
    // it.
    click(mid_x(b), mid_y(b));
    return tick_until_shown(game::kGalleryPagesMode);
}

bool ExtrasRun::open_music_room() {
    if (!tick_until_shown(game::kTitleScreenMode)) return false;
    const platform::Rect b = title_button(4);
    click(mid_x(b), mid_y(b));
    return tick_until_shown(game::kMusicRoomMode);
}

}  // namespace lv::test::extras
