/*
 * Builds throw-away game folders for the title tests, and helpers that read their results. The
 * title pictures are placed from button_rect, so the points from button_x and button_y fall inside
 * the pictures the tests read back by colour. make_game fills the folder from GameOptions: it
 * writes the scenario, the archives, the mask, the content file and the system data, then returns
 * the directory for TitleRun or the headless runner.
 */
#include "title_game.h"

#include <gtest/gtest.h>

#include "authoring/anime_archive_writer.h"
#include "authoring/image_archive_writer.h"
#include "authoring/mask_writer.h"
#include "authoring/sound_archive_writer.h"
#include "game/title_modes.h"
#include "persist/system_data.h"
#include "support/game_folder.h"
#include "support/sjis.h"
#include "support/state_json.h"

namespace lv::test::title {

using authoring::ImageArchiveEntry;
using graphics::PixelRect;

const char* const kStartScenario = R"(
label 0
    PUSH 7
    POP_FLAG 5
    TEXT "はじまり"
    CLICK_WAIT
    END
)";

// Example: n = 3 gives {100, 200, 200, 40}, spanning y 200..240.
platform::Rect button_rect(int n) {
    return {100, 100 + 50 * (n - 1), 200, 40};
}

namespace {

ImageArchiveEntry picture(const std::string& part_utf8, PixelRect rect, uint32_t colour) {
    // Part names go through sjis so their bytes match the runtime's Shift-JIS names.
    ImageArchiveEntry e =
        authoring::plain_picture(sjis("スタート画面") + ".bmp", sjis(part_utf8), rect, colour);
    e.format_id = 0;
    return e;
}

// Written in UTF-8 here on purpose: the runtime's Shift-JIS constants must match.
std::vector<ImageArchiveEntry> title_entries() {
    std::vector<ImageArchiveEntry> out;
    out.push_back(picture("レイヤー8", {0, 0, 640, 480}, kBackground));
    const char* labels[5] = {"はじめから", "つづきから", "ｃｇモード", "サウンドモード", "終了"};
    // The background plus four pictures per label makes the 21 entries, in the same order as the
    // names the tests compare.
    for (int i = 0; i < 5; ++i) {
        const platform::Rect r = button_rect(i + 1);
        // PixelRect holds right and bottom edges, not sizes: button 1's {100, 100, 200, 40}
        // becomes {100, 100, 300, 140}.
        const PixelRect p{r.x, r.y, r.x + r.w, r.y + r.h};
        const std::string l = labels[i];
        // The bare-label picture is filled with colour 0.
        out.push_back(picture(l, p, 0x00000000u));
        out.push_back(picture(l + "(通常)", p, kNormal));
        out.push_back(picture(l + "(青)", p, kHighlighted));
        out.push_back(picture(l + "(赤)", p, kPressed));
    }
    return out;
}

authoring::AnimePart full_part(PixelRect rect, uint32_t colour, size_t frames) {
    authoring::AnimePart p;
    p.rect = rect;
    // The cast to size_t comes before the multiply; a 640x480 part needs 307200 pixels.
    p.pixels.assign(static_cast<size_t>(rect.width()) * rect.height(), colour);
    // Every frame places the same part at the rect's corner, so only frame_times sets the
    // animation's length.
    p.frames.assign(frames, authoring::AnimeFrame{0, 1, rect.left, rect.top, 255});
    p.format_id = 1;
    p.level = 1;
    return p;
}

void write_anime(const std::string& path, const std::string& name, std::vector<uint32_t> times,
                 PixelRect rect, uint32_t colour) {
    authoring::AnimeEntry e;
    e.name = name;
    // times.size() is read here, before the next line moves times away.
    e.parts.push_back(full_part(rect, colour, times.size()));
    e.frame_times = std::move(times);
    std::string error;
    EXPECT_TRUE(authoring::write_anime_archive(path, {e}, error)) << error;
}

}  // namespace

std::string make_game(const std::string& name, const std::string& scenario,
                      const GameOptions& options) {
    const std::string dir = make_temp_dir("lv-title-" + name);
    write_scenario(dir, scenario);
    // anime/ gets a file even when there is no logo and no ending.
    write_file(dir + "/anime/.keep", "");
    write_file(dir + "/Image/.keep", "");
    std::string error;
    EXPECT_TRUE(authoring::write_image_archive(dir + "/Image/sys_c.pcd", title_entries(), error))
        << error;
    const auto mask = authoring::build_mask_file(
        authoring::make_mask_pattern(authoring::MaskPattern::LeftToRight, 640, 480));
    write_file(dir + "/Image/mask.mst", std::string(mask.begin(), mask.end()));
    if (options.logo)
        write_anime(dir + "/anime/anime_c.pcd", "LOGO",
                    std::vector<uint32_t>(options.logo_frames, options.logo_time),
                    {270, 190, 370, 290}, kLogo);
    for (const EndingArchive& a : options.ending)
        write_anime(dir + "/anime/" + a.file + "_c.pcd", "END", a.frame_times, {0, 0, 640, 480},
                    a.colour);

    const std::string ogg = read_file(LV_TEST_DATA "/audio/short_mono.ogg");
    EXPECT_FALSE(ogg.empty());
    const auto se = authoring::build_sound_archive(
        {{"JINGLE", std::vector<uint8_t>(ogg.begin(), ogg.end())}}, error);
    EXPECT_FALSE(se.empty()) << error;
    write_file(dir + "/SE/SE_b.vbd", std::string(se.begin(), se.end()));
    // Names the sound archive's "JINGLE" entry as the jingle.
    write_file(dir + "/content.toml", "[jingle]\nse = \"JINGLE\"\n");

    persist::SystemData data;
    data.settings.confirm_exit = options.confirm_exit ? 1 : 0;
    data.ending_seen = options.ending_seen;
    EXPECT_TRUE(persist::save_system_data(dir + "/" + persist::kSystemDataFileName, data, 1));
    return dir;
}

int64_t json_int(const std::string& json, const std::string& key, const std::string& section) {
    // With a section, the search starts at its first "section": key.
    const size_t from = section.empty() ? 0 : json.find("\"" + section + "\":");
    const std::string v = test::json_value(json, key, from);
    // A value starting with '<' becomes INT64_MIN instead of going to stoll.
    return v.starts_with("<") ? INT64_MIN : std::stoll(v);
}

platform::InputEvent mouse_event(platform::InputEvent::Type type, int x, int y) {
    return EngineRun::mouse(type, x, y);
}

bool TitleRun::tick_until_menu(int limit) {
    for (int i = 0; i < limit; ++i) {
        // The check runs before each tick. The fade counter goes 42, 84, … 294, so 256 is first
        // passed on the seventh fade frame.
        if (engine_->mode_id == game::kTitleScreenMode &&
            game::peek_state<game::TitleState>(engine_->mode_state).fade.out_level == 0 &&
            engine_->mode_counter >= 256)
            return true;
        tick();
    }
    return false;
}

}  // namespace lv::test::title
