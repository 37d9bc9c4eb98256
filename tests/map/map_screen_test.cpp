// The map screen in the compositor, without the engine: what scene::load_map_screen leaves in
// the layers, frames and extras pictures, and the strict, last-wins hover test.
#include "scene/map_screen.h"

#include <gtest/gtest.h>

#include "authoring/image_archive_writer.h"
#include "support/game_folder.h"

namespace lv::graphics {
using namespace lv::scene;
namespace {

// Builds a one-colour archive entry covering rect, with width * height pixels all set to colour.
authoring::ImageArchiveEntry plain(std::string part, PixelRect rect, uint32_t colour) {
    authoring::ImageArchiveEntry e;
    e.name = "MAP.bmp";
    e.part_name = std::move(part);
    e.rect = rect;
    e.format_id = 0;
    e.pixels.assign(static_cast<size_t>(rect.width()) * rect.height(), colour);
    return e;
}

// Entry 0 the map; the buttons of destinations 1 and 2 overlap; 3..8 elsewhere; one
// face "F1".
class MapScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        // Forty-two 1x1 placeholder entries make every index that is set below exist, including
        // each entry in kMapButtonEntries.
        std::vector<authoring::ImageArchiveEntry> entries(42, plain("X", {0, 0, 1, 1}, 0));
        entries[0] = plain("MAP", {0, 0, 64, 48}, 0xFF102030u);
        for (size_t d = 0; d < 8; ++d) {
            // The buttons of destinations 1 and 2 share x 20..30; buttons 3 to 8 sit at x = 5d ..
            // 5d + 4 on y 30..34.
            const PixelRect r =
                d == 0   ? PixelRect{10, 10, 30, 20}
                : d == 1 ? PixelRect{20, 10, 40, 20}
                         : PixelRect{static_cast<int>(d) * 5, 30, static_cast<int>(d) * 5 + 4, 34};
            // Each destination has its grey normal picture at entry 2d and its orange lit picture
            // at entry 2d + 1, both on the same rectangle.
            entries[scene::kMapButtonEntries[2 * d]] =
                plain("N" + std::to_string(d), r, 0xFF808080u);
            entries[scene::kMapButtonEntries[2 * d + 1]] =
                plain("L" + std::to_string(d), r, 0xFFFF8000u);
        }
        entries[1] = plain("F1", {40, 36, 50, 46}, 0xFF00FF00u);
        const std::string dir = test::make_temp_dir("lv-map-screen");
        std::string error;
        ASSERT_TRUE(authoring::write_image_archive(dir + "/sys.pcd", entries, error)) << error;
        c.load_interface(64, 48, dir + "/none.pcd", dir + "/sys.pcd");
        c.reset();
    }
    Compositor c;
};

TEST_F(MapScreen, LoadsTheMapAsANewFrameWithNoLayerShown) {
    c.set_background_colour(2);
    // Frame 1 is white, so the previous surface keeps white after the map becomes frame 2.
    c.compose_next();  // frame 1 white
    const MapFacePicture faces[] = {{"MAP", "F1"}, {"MAP", "missing"}};
    EXPECT_TRUE(scene::load_map_screen(c, faces));
    EXPECT_EQ(c.current_frame(), 2);
    EXPECT_EQ(c.current_surface()->at(5, 5), 0xFF102030u);
    EXPECT_EQ(c.previous_surface()->at(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(c.layer(scene::kBackground).index, 0);
    EXPECT_FALSE(c.layer(scene::kBackground).shown);
    EXPECT_EQ(c.layer(scene::kCharacter).index, -1);
    EXPECT_FALSE(c.layer(scene::kCharacter).shown);
    EXPECT_FALSE(c.layer(scene::kEvent).shown);
    ASSERT_EQ(c.extras_pictures().size(), scene::kMapPictureCount);
    EXPECT_TRUE(c.extras_pictures()[scene::kMapFirstFace].loaded());
    EXPECT_FALSE(c.extras_pictures()[scene::kMapFirstFace + 1].loaded());
    // x = 10 and width 30 both match the union of the button rectangles, which runs from x 10 to
    // 40.
    EXPECT_EQ(c.map_rect().x, 10);
    EXPECT_EQ(c.map_rect().w, 30);
}

TEST_F(MapScreen, HoverIsStrictlyInsideAndTheLastUsableWins) {
    scene::load_map_screen(c, {});
    scene::MapUsable all;
    all.fill(true);
    // MapUsable is indexed from 0, while the hit test returns destinations numbered from 1 and 0
    // for none.
    EXPECT_EQ(scene::map_hit_test(c, all, 15, 15), 1);
    EXPECT_EQ(scene::map_hit_test(c, all, 10, 15), 0);  // on the left edge
    EXPECT_EQ(scene::map_hit_test(c, all, 15, 20), 0);  // on the bottom edge
    EXPECT_EQ(scene::map_hit_test(c, all, 25, 15), 2);  // inside both: the later one
    scene::MapUsable no_second = all;
    no_second[1] = false;
    // Only usable buttons count: with destination 2 unusable, the point inside both buttons falls
    // back to 1, and the point inside 2 alone hits nothing.
    EXPECT_EQ(scene::map_hit_test(c, no_second, 25, 15), 1);
    EXPECT_EQ(scene::map_hit_test(c, no_second, 35, 15), 0);
}

TEST_F(MapScreen, DrawsTheHoveredFaceAndOnlyUsableButtons) {
    const MapFacePicture faces[] = {{"MAP", "F1"}};
    scene::load_map_screen(c, faces);
    Surface screen(64, 48);
    scene::MapUsable usable;
    usable.fill(true);
    usable[2] = false;
    scene::MapFaces who{};
    // who[1] = 1 puts face 1, F1, at destination 2, and the last argument below hovers destination
    // 2, so its face and lit button are drawn.
    who[1] = 1;
    scene::draw_map_pictures(c, screen, who, usable, 2);
    // At (35, 15) only destination 2's button covers the pixel, so the overlap with 1 does not
    // hide the highlight.
    EXPECT_EQ(screen.at(35, 15), 0xFFFF8000u);  // destination 2 highlighted
    EXPECT_EQ(screen.at(11, 11), 0xFF808080u);  // destination 1 normal
    EXPECT_EQ(screen.at(11, 31), 0xFF102030u);  // destination 3 not usable: the map
    EXPECT_EQ(screen.at(41, 37), 0xFF00FF00u);  // the face of whoever is at 2
}

}  // namespace
}  // namespace lv::graphics
