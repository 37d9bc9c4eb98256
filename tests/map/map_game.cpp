/*
 * Builds a temporary game folder for map screen tests. It writes the scenario, a system image
 * archive and content.toml, an optional left-to-right mask and debug file, and system data with
 * exit confirmation off. The archive has 42 slots: the map picture in slot 0, each destination's
 * normal and lit button in the slots kMapButtonEntries names, and the faces in order in the slots
 * left, then 1x1 fillers. Small helpers read values from the JSON state text, starting the search
 * at its map or flags object.
 */
#include "map_game.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "authoring/image_archive_writer.h"
#include "authoring/mask_writer.h"
#include "persist/system_data.h"
#include "scene/map_screen.h"
#include "support/game_folder.h"
#include "support/sjis.h"
#include "support/state_json.h"

namespace lv::test::map {

using authoring::ImageArchiveEntry;
using graphics::PixelRect;

namespace {

constexpr PixelRect kFaceRect{260, 190, 480, 360};

template <typename F>
ImageArchiveEntry painted(std::string name, std::string part, PixelRect rect, F colour_at) {
    ImageArchiveEntry e;
    e.name = std::move(name);
    e.part_name = std::move(part);
    e.rect = rect;
    e.word0 = static_cast<uint32_t>(rect.width());
    e.word1 = static_cast<uint32_t>(rect.height());
    e.format_id = 0;
    const int w = rect.width();
    e.pixels.resize(static_cast<size_t>(w) * rect.height());
    for (int y = 0; y < rect.height(); ++y)
        for (int x = 0; x < w; ++x)
            e.pixels[static_cast<size_t>(y) * w + x] = colour_at(rect.left + x, rect.top + y);
    return e;
}

ImageArchiveEntry plain(std::string name, std::string part, PixelRect rect, uint32_t colour) {
    return painted(std::move(name), std::move(part), rect, [=](int, int) { return colour; });
}

const char* const kFaceNames[scene::kMapFaces] = {
    "ミナ", "ソラ", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11", "P12", "P13", "なし"};

std::vector<ImageArchiveEntry> system_entries() {
    // Slots taken by the map or the buttons are marked in fixed, and the faces must not go there.
    std::vector<ImageArchiveEntry> slots(42);
    std::vector<bool> fixed(slots.size(), false);
    const std::string map_name = sjis("マップ") + ".bmp";
    slots[0] = painted(map_name, sjis("地図"), {0, 0, 640, 480}, map_colour);
    fixed[0] = true;
    for (int d = 1; d <= 8; ++d) {
        const Area a = destination_area(d);
        const PixelRect r{a.left, a.top, a.right, a.bottom};
        // kMapButtonEntries lists two slots per destination, normal then lit. Index 2 × (d − 1)
        // gives the normal one, and the lit button takes the slot after it.
        const size_t normal = scene::kMapButtonEntries[static_cast<size_t>(2 * (d - 1))];
        slots[normal] = plain(map_name, "B" + std::to_string(d), r, kButton);
        slots[normal + 1] = plain(map_name, "L" + std::to_string(d), r, kButtonLit);
        fixed[normal] = fixed[normal + 1] = true;
    }
    std::vector<ImageArchiveEntry> faces;
    for (int f = 1; f <= static_cast<int>(scene::kMapFaces); ++f)
        faces.push_back(
            plain(sjis("顔") + ".bmp", sjis(kFaceNames[f - 1]), kFaceRect, face_colour(f)));
    size_t next = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (fixed[i]) continue;
        // Free slots take the faces in order first, then 1x1 fillers named after their slot index.
        slots[i] = next < faces.size() ? std::move(faces[next++])
                                       : plain("FILL.bmp", std::to_string(i), {0, 0, 1, 1}, 0);
    }
    // Checks that all faces found a slot, one for each of the kMapFaces names.
    EXPECT_EQ(next, faces.size());
    return slots;
}

std::string content_text() {
    // Eight captions, 行き先1 to 行き先8, then one [[map.face]] table per face. Each names the 顔 picture
    // and the face's own part.
    std::string t = "[map]\ncaptions = [";
    for (int d = 1; d <= 8; ++d)
        t += std::string(d > 1 ? ", " : "") + "\"行き先" + std::to_string(d) + "\"";
    t += "]\n";
    for (const char* n : kFaceNames)
        t += "[[map.face]]\nname = \"" + std::string(n) + "\"\npicture = \"顔\"\npart = \"" + n +
             "\"\n";
    return t;
}

std::string value_after(const std::string& json, size_t from, const std::string& key) {
    return json_value(json, key, from);
}

int flag_in(const std::string& object, int index) {
    const std::string v = value_after(object, 0, std::to_string(index));
    // A value starting with < reads as 0, any other value goes through atoi.
    return v.starts_with("<") ? 0 : std::atoi(v.c_str());
}

}  // namespace

Area destination_area(int d) {
    // Four buttons per row, 155 pixels apart, each 120x40, with the rows at top 40 and 400.
    // Destination 6 gives i = 5, left 175, top 400, so {175, 400, 295, 440}.
    const int i = d - 1;
    const int left = 20 + (i % 4) * 155;
    const int top = i < 4 ? 40 : 400;
    return {left, top, left + 120, top + 40};
}

uint32_t face_colour(int f) {
    // Red rises and green falls with f: face 1 is 0xFF11BF30, face 14 is 0xFFEE4A30, and both stay
    // within a byte.
    return 0xFF000000u | static_cast<uint32_t>(f * 17) << 16 |
           static_cast<uint32_t>(200 - f * 9) << 8 | 0x30u;
}

uint32_t map_colour(int x, int y) {
    // Red runs from 0 at x = 0 to 255 at x = 639, and green likewise down the rows. Blue
    // alternates 0x20 and 0x60 in 20-column bands, so neighbouring columns can be told apart.
    return 0xFF000000u | static_cast<uint32_t>(x * 255 / 639) << 16 |
           static_cast<uint32_t>(y * 255 / 479) << 8 | ((x / 20) % 2 ? 0x60u : 0x20u);
}

std::string make_map_game(const std::string& name, const std::string& scenario,
                          const MapOptions& options) {
    const std::string dir = make_temp_dir("lv-map-" + name);
    write_scenario(dir, scenario);
    std::string error;
    write_file(dir + "/Image/.keep", "");
    EXPECT_TRUE(authoring::write_image_archive(dir + "/Image/sys_c.pcd", system_entries(), error))
        << error;
    if (options.mask) {
        // A left-to-right pattern of 640 × 480 bytes, saved only when options.mask asks for it.
        const auto mask = authoring::build_mask_file(
            authoring::make_mask_pattern(authoring::MaskPattern::LeftToRight, 640, 480));
        write_file(dir + "/Image/mask.mst", std::string(mask.begin(), mask.end()));
    }
    if (options.label_jump) write_file(dir + "/DEBUG.INI", "[DEBUG]\nLABEL_JUMP=1\n");
    write_file(dir + "/content.toml", content_text());
    persist::SystemData data;
    data.settings.confirm_exit = 0;
    EXPECT_TRUE(persist::save_system_data(dir + "/" + persist::kSystemDataFileName, data, 1));
    return dir;
}

std::string map_call(int sub, std::initializer_list<std::pair<const char*, int>> pairs) {
    // Builds a SYSTEM_CALL line from the sub number and each name and label pair. An empty name is
    // written as the escape \x00. map_call(3, {{"A", 10}}) gives SYSTEM_CALL "3", "A", "10".
    std::string s = "SYSTEM_CALL \"" + std::to_string(sub) + "\"";
    for (const auto& [name, label] : pairs) {
        s += ", \"" + (std::string(name).empty() ? std::string("\\x00") : std::string(name)) + "\"";
        s += ", \"" + std::to_string(label) + "\"";
    }
    return s;
}

std::string map_value(const std::string& state, const std::string& key) {
    // Searches from the "map":{"phase" object, so a key of the same name earlier in the state is
    // skipped.
    return value_after(state, state.find("\"map\":{\"phase\""), key);
}

std::string value_of(const std::string& state, const std::string& key) {
    return value_after(state, 0, key);
}

int normal_flag(const std::string& state, int index) {
    return flag_in(value_after(state, state.find("\"flags\":{"), "normal"), index);
}

int map_flag(const std::string& state, int index) {
    const size_t flags = state.find("\"flags\":{");
    // With no flags object the result is −1, distinct from the 0 that flag_in gives.
    if (flags == std::string::npos) return -1;
    return flag_in(value_after(state, state.find("\"persistent\":", flags), "map"), index);
}

}  // namespace lv::test::map
