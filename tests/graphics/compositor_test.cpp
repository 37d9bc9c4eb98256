/*
 * Tests the scene compositor through the CompositorTest fixture: loading layers by archive name,
 * composing frames, crossfade and mask-wipe transitions, copying rectangles to the screen, and
 * saving and restoring its picture block. compose_next alternates between frames 1 and 2, so a
 * see-through background shows whatever that frame held two compositions earlier. The picture
 * block tests encode with ByteWriter and walk the bytes field by field. They then parse the block
 * back, run check_picture_block and restore it into a second compositor. Screens are compared with
 * golden PNG files or pixel for pixel with a frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "authoring/mask_writer.h"
#include "compositor_fixture.h"
#include "persist/byte_reader.h"
#include "persist/byte_writer.h"
#include "persist/save_picture_block.h"

namespace lv::graphics {
using namespace lv::scene;
namespace {

// Unknown names give index -1 and a hidden layer. A 26-letter name keeps 23 bytes.
// set_background_colour stores the packed colour and fills the picture: 2 gives white, 0 black.
TEST_F(CompositorTest, LayersLoadByNameAndRememberTheCharacter) {
    comp.set_layer(scene::kBackground, fixture::kBg1, fixture::kNoName);
    EXPECT_EQ(comp.layer(scene::kBackground).index, 0);
    EXPECT_TRUE(comp.layer(scene::kBackground).shown);

    comp.set_layer_composite(kCharacter, fixture::kCharacter, fixture::kPose, fixture::kNoName);
    EXPECT_EQ(comp.layer(kCharacter).index, 4);
    EXPECT_EQ(comp.layer(kCharacter).name, fixture::kCharacter);
    EXPECT_EQ(comp.layer(kCharacter).picture.rect(), (PixelRect{220, 60, 420, 480}));

    comp.set_layer(kEvent, "NOPE", fixture::kNoName);
    EXPECT_EQ(comp.layer(kEvent).index, -1);
    EXPECT_FALSE(comp.layer(kEvent).shown);

    comp.set_layer(kCharacter, fixture::kBg2, fixture::kNoName);
    EXPECT_EQ(comp.layer(kCharacter).name, "") << "set_layer empties the name";

    comp.set_layer_composite(kCharacter, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "P", fixture::kNoName);
    EXPECT_EQ(comp.layer(kCharacter).name, "ABCDEFGHIJKLMNOPQRSTUVW") << "at most 23 bytes kept";
    EXPECT_EQ(comp.layer(kCharacter).index, -1);

    comp.hide_layer(kCharacter);
    EXPECT_FALSE(comp.layer(kCharacter).picture.loaded());
    comp.hide_layer(scene::kBackground);
    EXPECT_TRUE(comp.layer(scene::kBackground).shown) << "only the character and event layers hide";

    comp.set_background_colour(2);
    EXPECT_EQ(comp.layer(scene::kBackground).picture.at(5, 5), 0xFFFFFFFFu);
    EXPECT_EQ(comp.layer(scene::kBackground).colour, 0x00FFFFFF);
    comp.set_background_colour(0);
    EXPECT_EQ(comp.layer(scene::kBackground).picture.at(5, 5), 0xFF000000u);
}

// Before any composition the frame number is 0 and there is no surface; after that it moves 1, 2,
// 1.
TEST_F(CompositorTest, ComposeFlipsFramesAndTheEventHidesTheRest) {
    EXPECT_EQ(comp.current_frame(), 0);
    EXPECT_EQ(comp.current_surface(), nullptr);
    compose_scene();
    EXPECT_EQ(comp.current_frame(), 1);
    EXPECT_TRUE(matches_golden(screen, golden("compose_background_character")));

    comp.set_layer(kEvent, fixture::kEvent, fixture::kNoName);
    comp.compose_next();
    EXPECT_EQ(comp.current_frame(), 2);
    const Picture& ev = comp.layer(kEvent).picture;
    EXPECT_TRUE(same_pixels(comp.current_surface()->pixels(), ev.pixels(), 640, 480))
        << "with the event shown, background and character are not drawn";
    comp.compose_next();
    EXPECT_EQ(comp.current_frame(), 1);
}

// The third composition lands on frame 1, which still holds kBg2, so the see-through half shows
// it. Red at (0, 0): (127 * 208 + 128 * 255) >> 8 = 230, 0xE6.
TEST_F(CompositorTest, SeeThroughBackgroundShowsTheFrameFromTwoCompositionsAgo) {
    comp.set_layer(scene::kBackground, fixture::kBg2, fixture::kNoName);
    comp.compose_next();  // frame 1: the checker
    comp.set_layer(scene::kBackground, fixture::kBg1, fixture::kNoName);
    comp.compose_next();  // frame 2
    comp.set_layer(scene::kBackground, fixture::kBgSeeThrough, fixture::kNoName);
    comp.compose_next();  // frame 1 again, drawn over the checker
    const Surface& f = *comp.current_surface();
    // White at alpha 128 over 0xD0C0B0: (127 * c + 128 * 255) >> 8.
    EXPECT_EQ(f.at(0, 0), 0xFFE6DED6u);
    EXPECT_EQ(f.at(400, 0), 0xFFD0C0B0u) << "the transparent half shows the old frame";
}

// crossfade_step reports true only at 256, the level that gives the new frame exactly.
TEST_F(CompositorTest, CrossfadeStepsFromTheOldFrameToTheNew) {
    comp.set_layer(scene::kBackground, fixture::kBg2, fixture::kNoName);
    comp.compose_next();
    const Surface old_frame = *comp.current_surface();
    compose_scene();
    const Surface new_frame = *comp.current_surface();

    EXPECT_FALSE(comp.crossfade_step(screen, 0));
    EXPECT_TRUE(same_pixels(screen.pixels(), old_frame.pixels(), 640, 480))
        << "level 0 is the old frame";
    for (int level : {64, 128, 192}) {
        EXPECT_FALSE(comp.crossfade_step(screen, level));
        EXPECT_TRUE(matches_golden(screen, golden("crossfade_" + std::to_string(level))));
    }
    EXPECT_TRUE(comp.crossfade_step(screen, 256));
    EXPECT_TRUE(same_pixels(screen.pixels(), new_frame.pixels(), 640, 480));
}

// The mask is built as a radial pattern, written to a temporary file and loaded. Level 0 of the
// crossfade first puts the old frame on the screen, then the wipe draws at 128.
TEST_F(CompositorTest, MaskedWipeGolden) {
    const std::string dir = fixture::temp_dir("wipe");
    const std::string mask = dir + "/mask.mst";
    {
        const auto bytes = authoring::build_mask_file(
            authoring::make_mask_pattern(authoring::MaskPattern::Radial, 640, 480));
        std::ofstream(mask, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    ASSERT_TRUE(comp.load_mask(mask));
    comp.set_layer(scene::kBackground, fixture::kBg2, fixture::kNoName);
    comp.compose_next();
    compose_scene();
    comp.crossfade_step(screen, 0);
    ASSERT_TRUE(comp.mask_wipe_step(screen, 128));
    EXPECT_TRUE(matches_golden(screen, golden("mask_wipe_radial_128")));
    std::filesystem::remove_all(dir);
}

// With no composed frame, show_frame, restore_rect, redraw_layers and draw_message_window must all
// leave the screen's fill, yet frame 1 already reads black and the window rectangle is still
// returned.
TEST_F(CompositorTest, BeforeAnyCompositionNothingReachesTheScreen) {
    screen.fill(1, 2, 3, 4);
    comp.show_frame(screen);
    comp.restore_rect(0, 0, 640, 480, screen);
    comp.redraw_layers(screen);
    EXPECT_EQ(screen.at(10, 10), 0x04010203u);
    EXPECT_EQ(comp.frame(1).at(10, 10), 0xFF000000u);
    EXPECT_EQ(comp.draw_message_window(screen, ""), comp.overlay().window_rect());
    EXPECT_EQ(screen.at(100, 400), 0x04010203u) << "no window before a frame exists";
}

// The 5x6 rectangle covers columns 10..14 and rows 20..25, so (15, 25) and (14, 26) lie just
// outside it.
TEST_F(CompositorTest, RestoreRectCopiesOnlyThatRectangle) {
    compose_scene();
    screen.fill(0, 0, 0, 0);
    comp.restore_rect(10, 20, 5, 6, screen);
    EXPECT_EQ(screen.at(10, 20), comp.current_surface()->at(10, 20));
    EXPECT_EQ(screen.at(14, 25), comp.current_surface()->at(14, 25));
    EXPECT_EQ(screen.at(15, 25), 0u);
    EXPECT_EQ(screen.at(14, 26), 0u);
}

TEST_F(CompositorTest, MapRectanglesComeFromTheirEntries) {
    // The fixture puts destination i at x = 60 i + 10, 40 wide, 30 + i high.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(comp.map_rects()[i].x, 60 * i + 10) << i;
    // The map rectangle spans all eight entries: the last ends at 60 * 7 + 10 + 40 = 470, less 10
    // gives width 460, and the tallest is 30 + 7 = 37.
    EXPECT_EQ(comp.map_rect().x, 10);
    EXPECT_EQ(comp.map_rect().w, 460);
    EXPECT_EQ(comp.map_rect().h, 37);
}

TEST_F(CompositorTest, PictureBlockBytesAndRoundTrip) {
    compose_scene();
    comp.set_layer(kEvent, fixture::kEvent, fixture::kNoName);
    comp.hide_layer(kEvent);
    comp.set_date("APR", "D01");
    comp.overlay().message_window_enabled = false;

    persist::ByteWriter w;
    persist::encode_picture_block(comp.capture_picture_block(), w);
    const std::vector<uint8_t>& block = w.bytes();
    // 156 bytes: 17 of header text, one byte, 24 skipped, three layers of 33 (shown, index, 4
    // bytes, a 24-byte name), two 4-byte lengths each with 3 bytes of text, and the message window
    // flag.
    ASSERT_EQ(block.size(), 17u + 1 + 24 + 99 + 4 + 3 + 4 + 3 + 1);
    persist::ByteReader r(block);
    EXPECT_EQ(r.read_inverted_text(17), "IMAGE_DATA_HEADER");
    EXPECT_EQ(r.read_u8(), 1);
    r.skip(24);
    EXPECT_EQ(r.read_u8(), 1);  // background shown
    EXPECT_EQ(r.read_i32(), 0);
    r.skip(4 + 24);
    EXPECT_EQ(r.read_u8(), 1);  // character
    EXPECT_EQ(r.read_i32(), 4);
    r.skip(4);
    // The name field is 24 bytes and kCharacter is followed by 20 zero bytes, so it is 4 bytes
    // long.
    EXPECT_EQ(r.read_inverted_text(24), fixture::kCharacter + std::string(20, '\0'));
    EXPECT_EQ(r.read_u8(), 0);  // event hidden
    EXPECT_EQ(r.read_i32(), -1);
    r.skip(4 + 24);
    EXPECT_EQ(r.read_u32(), 3u);
    EXPECT_EQ(r.read_inverted_text(3), "APR");
    r.skip(4 + 3);
    EXPECT_EQ(r.read_u8(), 0) << "message window hidden";

    persist::ByteReader back(block);
    persist::PictureBlock parsed;
    ASSERT_EQ(persist::parse_picture_block(back, parsed), std::nullopt);
    scene::Compositor other;
    const auto& a = fixture::archives();
    other.load_interface(640, 480, a.scene_archive, a.system_archive);
    other.reset();
    // check_picture_block returns no reason here, so the restore that follows may reload the
    // character from the same archive.
    ASSERT_EQ(other.check_picture_block(parsed), std::nullopt);
    other.restore_picture_block(parsed);
    EXPECT_EQ(other.current_frame(), 1);
    EXPECT_EQ(other.layer(kCharacter).index, 4);
    EXPECT_EQ(other.layer(kCharacter).name, fixture::kCharacter);
    EXPECT_TRUE(other.layer(kCharacter).picture.loaded());
    EXPECT_FALSE(other.layer(kEvent).shown);
    EXPECT_EQ(other.date().first(), "APR");
    EXPECT_EQ(other.date().counter(), 1);
    EXPECT_FALSE(other.overlay().message_window_enabled);
    EXPECT_EQ(other.capture_picture_block(), comp.capture_picture_block());
    // Two compositions bring the frame back to 1, which must match the golden of the original
    // scene.
    other.compose_next();
    other.compose_next();
    EXPECT_TRUE(matches_golden(*other.current_surface(), golden("compose_background_character")));
}

TEST_F(CompositorTest, CheckRefusesEntriesTheSceneArchiveDoesNotHold) {
    compose_scene();
    const persist::PictureBlock good = comp.capture_picture_block();
    const int32_t count = static_cast<int32_t>(comp.scene_archive().entry_count());
    // Only shown layers are checked, and indices from -1 to the entry count minus one pass; any
    // refusal must quote the offending index.
    struct Case {
        const char* what;
        int layer;
        bool shown;
        int32_t index;
        bool refused;
    };
    const Case cases[] = {
        {"last entry", kCharacter, true, count - 1, false},
        {"one past the last entry", kCharacter, true, count, true},
        {"no picture", kCharacter, true, -1, false},
        {"below -1", kEvent, true, -2, true},
        {"hidden layers are not reloaded", kEvent, false, count + 5, false},
        {"background past the end", scene::kBackground, true, count, true},
        {"background hidden", scene::kBackground, false, count, false},
    };
    for (const Case& c : cases) {
        persist::PictureBlock b = good;
        b.layers[static_cast<size_t>(c.layer)].shown = c.shown;
        b.layers[static_cast<size_t>(c.layer)].index = c.index;
        const auto reason = comp.check_picture_block(b);
        EXPECT_EQ(reason.has_value(), c.refused) << c.what;
        if (reason) {
            EXPECT_NE(reason->find(std::to_string(c.index)), std::string::npos) << *reason;
        }
    }
    persist::PictureBlock frame = good;
    // A current frame of 3 is also refused.
    frame.current_frame = 3;
    EXPECT_TRUE(comp.check_picture_block(frame).has_value());
    // Checking changes nothing.
    EXPECT_EQ(comp.capture_picture_block(), good);
}

TEST_F(CompositorTest, RestoreRefillsAPlainBackgroundAndDropsWhatItCannotLoad) {
    comp.set_background_colour(2);
    persist::PictureBlock block = comp.capture_picture_block();
    block.layers[scene::kBackground].colour = 0x00332211;
    scene::Compositor other;
    // Empty archive paths leave no entries, so a plain colour background restores but any picture
    // index cannot.
    other.load_interface(640, 480, "", "");
    other.reset();
    ASSERT_EQ(other.check_picture_block(block), std::nullopt);
    other.restore_picture_block(block);
    // Packed 0x00BBGGRR comes back as opaque pixels 0xAARRGGBB.
    EXPECT_EQ(other.layer(scene::kBackground).picture.at(0, 0), 0xFF112233u);

    // Without an archive the character cannot come back; unchecked, it is left empty.
    compose_scene();
    // The character now names an archive entry the second compositor lacks: check refuses it, and
    // restore keeps it shown with no picture.
    block = comp.capture_picture_block();
    EXPECT_TRUE(other.check_picture_block(block).has_value());
    other.restore_picture_block(block);
    EXPECT_TRUE(other.layer(kCharacter).shown);
    EXPECT_FALSE(other.layer(kCharacter).picture.loaded());
}

}  // namespace
}  // namespace lv::graphics
