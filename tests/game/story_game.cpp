/*
 * Builds a throwaway game folder for the story tests and returns its path. It writes the scenario,
 * two image archives (the interface table from system_entries and the scene pictures from
 * scene_entries), sound archives that repeat one short Ogg clip under each name, an optional
 * content file, and a sys_.dat whose settings come from GameOptions. Every picture is made through
 * picture, painted or panel, so they all share format_id 0. Failures are reported through gtest
 * checks; make_game itself still goes on and returns the folder.
 */
#include "story_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "authoring/image_archive_writer.h"
#include "authoring/sound_archive_writer.h"
#include "graphics/interface_names.h"
#include "persist/system_data.h"
#include "scene/message_overlay.h"
#include "support/game_folder.h"
#include "support/sjis.h"

namespace lv::test::story {

namespace names = graphics::names;
using authoring::ImageArchiveEntry;
using graphics::PixelRect;

// Speaker names, the ones without a voice, and a balloon label mapped to a character; tests may
// append further sections to this text before passing it as content.
const char* const kDefaultContent = R"(
[speakers]
names = ["ハナ", "・ハナ・", "僕"]
unvoiced = ["僕"]
[[speakers.balloon]]
label = "？？？"
character = "ハナ"
)";

namespace {

// Same as authoring::plain_picture except format_id is forced to 0.
ImageArchiveEntry picture(std::string name, std::string part, PixelRect rect, uint32_t colour) {
    ImageArchiveEntry e = authoring::plain_picture(std::move(name), std::move(part), rect, colour);
    e.format_id = 0;
    return e;
}

// Starts from a picture of colour 0 and overwrites every pixel with colour_at(x, y) in rect-local
// coordinates, row by row with a stride of the rect's width.
template <typename F>
ImageArchiveEntry painted(std::string name, std::string part, PixelRect rect, F colour_at) {
    ImageArchiveEntry e = picture(std::move(name), std::move(part), rect, 0);
    const int w = rect.width();
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < w; ++x) e.pixels[static_cast<size_t>(y) * w + x] = colour_at(x, y);
    return e;
}

// A translucent panel with an opaque frame.
ImageArchiveEntry panel(std::string name, std::string part, PixelRect rect, uint32_t fill,
                        uint32_t frame) {
    const int w = rect.width(), h = rect.height();
    return painted(std::move(name), std::move(part), rect, [=](int x, int y) {
        // The frame is two pixels wide on each side; for the 600x140 window that is x < 2 or x >=
        // 598 and y < 2 or y >= 138.
        return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? frame : fill;
    });
}

// The returned table has 60 entries, and an entry's index is what identifies it, so the order of
// the named list below matters.
std::vector<ImageArchiveEntry> system_entries() {
    const std::string text = std::string(names::kText) + ".bmp";
    std::vector<ImageArchiveEntry> slots(60);
    std::vector<bool> fixed(60, false);
    // Rows are 30 pixels tall, so a click at y 395 falls in the second row (380 to 410).
    const int choice_top[3] = {345, 380, 415};
    const size_t highlight_entries[6] = {51, 52, 54, 55, 57, 58};
    const uint32_t highlight[2] = {0xFF80E0FFu, 0xFF2040FFu};
    // Highlights i and i + 1 share row i / 2 and alternate the two colours by i % 2, e.g. entry 54
    // (i = 2) is row 380 in the light colour.
    for (int i = 0; i < 6; ++i) {
        slots[highlight_entries[i]] =
            picture("HILI.bmp", std::to_string(i),
                    {63, choice_top[i / 2], 600, choice_top[i / 2] + 30}, highlight[i % 2]);
        fixed[highlight_entries[i]] = true;
    }
    std::vector<ImageArchiveEntry> named;
    named.push_back(panel(text, std::string(names::kWindowPlain), {20, 330, 620, 470}, 0xC0203060u,
                          0xFFF0F0F0u));
    named.push_back(painted(text, std::string(names::kWindowBalloon), {20, 300, 620, 470},
                            [](int x, int y) -> uint32_t {
                                // The balloon is 170 rows tall: below row 30 it is a body framed
                                // by rows 30–31 and 168–169 and by two-pixel sides, and above it a
                                // tail.
                                if (y >= 30)
                                    return y < 32 || y >= 168 || x < 2 || x >= 598 ? 0xFFF0F0F0u
                                                                                   : 0xC0203060u;
                                // The tail is a triangle pointing up at x = 300, one pixel wide at
                                // y 0 and 59 wide at y 29.
                                return std::abs(x - 300) <= y ? 0xC0203060u : 0u;
                            }));
    named.push_back(
        panel(text, std::string(names::kNamePlate), {30, 290, 190, 326}, 0xE0604020u, 0xFFFFD0A0u));
    named.push_back(picture(text, std::string(names::kNameText), {40, 296, 180, 322}, 0));
    named.push_back(picture(text, std::string(names::kMessageText), {40, 340, 600, 460}, 0));
    for (int i = 0; i < 3; ++i)
        named.push_back(picture(text, std::string(names::kChoice[i]),
                                {40, choice_top[i], 600, choice_top[i] + 30}, 0));
    for (int i = 0; i < scene::MessageOverlay::kClickFrames; ++i) {
        // A small square that walks round the icon's area.
        named.push_back(
            painted(std::string(names::kClick) + ".bmp", std::string(names::kClickFrames[i]),
                    {592, 444, 608, 460}, [i](int x, int y) -> uint32_t {
                        // Frame i puts a 4x4 square at column i % 4 and row i / 4 of the 16x16
                        // icon, e.g. frame 5 at (4, 4).
                        const int cx = (i % 4) * 4, cy = (i / 4) * 4;
                        return x >= cx && x < cx + 4 && y >= cy && y < cy + 4 ? 0xFFFFFF00u : 0u;
                    }));
    }
    // Free slots take the named entries in order; once they run out, the rest get a 1x1 grey
    // filler.
    size_t next = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (fixed[i]) continue;
        slots[i] = next < named.size()
                       ? std::move(named[next++])
                       : picture("FILL.bmp", std::to_string(i), {0, 0, 1, 1}, 0xFF808080u);
    }
    // Fails if there were more named entries than free slots.
    EXPECT_EQ(next, named.size());
    return slots;
}

std::vector<ImageArchiveEntry> scene_entries() {
    const std::string no_name(names::kNoName);
    std::vector<ImageArchiveEntry> out;
    // Green goes from 40 at the top to 190 at y 479, and blue from 120 at the left to 240 at x
    // 639.
    out.push_back(painted(sjis(kSea) + ".bmp", no_name, {0, 0, 640, 480}, [](int x, int y) {
        return 0xFF000000u | static_cast<uint32_t>(40 + y * 150 / 479) << 8 |
               static_cast<uint32_t>(120 + x * 120 / 639);
    }));
    out.push_back(painted(sjis(kRoom) + ".bmp", no_name, {0, 0, 640, 480}, [](int x, int y) {
        // A 40-pixel checkerboard of two browns.
        return ((x / 40 + y / 40) % 2) ? 0xFF705030u : 0xFFE0D0B0u;
    }));
    out.push_back(painted(sjis(std::string(kHana) + "・笑顔") + ".bmp", no_name,
                          {220, 60, 420, 480}, [](int x, int y) -> uint32_t {
                              // An ellipse centred at (100, 210) in the 200x420 rect, with radii
                              // 95 and 205; everything outside it is fully transparent.
                              const double dx = (x - 100) / 95.0, dy = (y - 210) / 205.0;
                              return dx * dx + dy * dy < 1.0 ? 0xFFF0A0B0u : 0u;
                          }));
    out.push_back(
        painted(sjis(kEventPicture) + ".bmp", sjis("夕日"), {0, 0, 640, 480}, [](int, int y) {
            // Red falls from 255 to 96 down the screen, and green rises from 60 to 179.
            return 0xFF000000u | static_cast<uint32_t>(255 - y / 3) << 16 |
                   static_cast<uint32_t>(60 + y / 4) << 8;
        }));
    out.push_back(painted(sjis("パネル") + ".bmp", sjis(kPanelPart), {0, 0, 640, 480},
                          [](int x, int) { return (x / 80) % 2 ? 0xFF204080u : 0xFFF0F0F0u; }));
    return out;
}

// A sound archive of short Ogg Vorbis entries.
void write_sounds(const std::string& path, const std::vector<std::string>& names) {
    // Every sound entry is a copy of this one file.
    const std::string ogg = read_file(LV_TEST_DATA "/audio/short_mono.ogg");
    ASSERT_FALSE(ogg.empty());
    std::vector<authoring::SoundArchiveInput> entries;
    for (const auto& name : names)
        entries.push_back({name, std::vector<uint8_t>(ogg.begin(), ogg.end())});
    std::string error;
    const auto archive = authoring::build_sound_archive(entries, error);
    // A failure here returns only from write_sounds.
    ASSERT_FALSE(archive.empty()) << error;
    write_file(path, std::string(archive.begin(), archive.end()));
}

}  // namespace

std::string make_game(const std::string& name, const std::string& scenario,
                      const GameOptions& options) {
    const std::string dir = make_temp_dir("lv-story-" + name);
    write_scenario(dir, scenario);
    write_file(dir + "/Image/.keep", "");
    std::string error;
    EXPECT_TRUE(authoring::write_image_archive(dir + "/Image/sys_c.pcd", system_entries(), error))
        << error;
    EXPECT_TRUE(authoring::write_image_archive(dir + "/Image/image_c.pcd", scene_entries(), error))
        << error;
    // Voice names V1 to V3 match what the content may select, e.g. the dialog's voice_sample "V2".
    if (options.voices) write_sounds(dir + "/voice/sound_b.vbd", {"V1", "V2", "V3"});
    if (options.extra_voices) write_sounds(dir + "/voice/up_b.vbd", {"X1"});
    write_sounds(dir + "/SE/SE_b.vbd", {"SE1"});
    if (!options.content.empty()) write_file(dir + "/content.toml", options.content);
    persist::SystemData data;
    data.settings.message_speed = static_cast<uint8_t>(options.message_speed);
    data.settings.effect_speed = static_cast<uint8_t>(options.effect_speed);
    data.settings.confirm_exit = 0;
    // Speaker, wave, MIDI and CD volumes all go to 65535, the full value the settings test expects
    // back for speaker_volume.
    if (options.audible)
        for (int32_t* line : {&data.settings.speaker_volume, &data.settings.wave_volume,
                              &data.settings.midi_volume, &data.settings.cd_volume})
            *line = 65535;
    EXPECT_TRUE(persist::save_system_data(dir + "/" + persist::kSystemDataFileName, data, 1));
    return dir;
}

}  // namespace lv::test::story
