// The settings dialog's font sample: the fill, the three lines at their places and sizes,
// and the face, level and shadow it is given.
#include "text/font_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "persist/settings.h"
#include "persist/shift_jis.h"
#include "text/font_list.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

using testing::has_ink;
using testing::matches_golden;

TEST(FontPreview, SampleTextIsTheDialogsOwn) {
    EXPECT_EQ(persist::sjis_to_utf8(kPreviewText), "Aaあぁアァ亜以宇江尾");
}

// Counts of the pixels by what they are: the fill, white ink, black shadow, or a blend.
struct Census {
    int fill = 0, white = 0, black = 0, blend = 0;
};
Census census(const graphics::Surface& s) {
    Census c;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const uint32_t p = s.at(x, y);
            if (p == kPreviewBackground)
                ++c.fill;
            else if (p == 0xFFFFFFFFu)
                ++c.white;
            else if (p == 0xFF000000u)
                ++c.black;
            else
                ++c.blend;
        }
    return c;
}

TEST(FontPreview, ThreeLinesOnTheFill) {
    TextRenderer renderer;
    graphics::Surface surface(kPreviewWidth, kPreviewHeight);
    draw_font_preview(renderer, surface, persist::kDefaultFontFace, 6, true);
    EXPECT_TRUE(matches_golden(surface, "font_preview_gray8_shadow"));
    // The slots the dialog defines, with the face it was given.
    const std::pair<int32_t, int> slots[] = {{10, 17}, {11, 23}, {12, 23}};
    for (auto [id, height] : slots) {
        const FontSlot* slot = renderer.find_slot(id);
        ASSERT_NE(slot, nullptr) << id;
        EXPECT_EQ(slot->height, height);
        EXPECT_EQ(slot->face_name, persist::kDefaultFontFace);
    }
    // Ink in each line's box, none below the last; every pixel opaque.
    EXPECT_TRUE(has_ink(surface, 5, 2, 195, 17));
    EXPECT_EQ(surface.at(kPreviewWidth - 1, kPreviewHeight - 1), kPreviewBackground);
    for (int y = 72; y < kPreviewHeight; ++y)
        for (int x = 0; x < kPreviewWidth; ++x)
            ASSERT_EQ(surface.at(x, y), kPreviewBackground) << x << "," << y;
    const Census c = census(surface);
    EXPECT_GT(c.white, 0);
    EXPECT_GT(c.black, 0);
    EXPECT_GT(c.blend, 0);
}

TEST(FontPreview, LevelAndShadowAreTheGivenOnes) {
    TextRenderer renderer;
    graphics::Surface surface(kPreviewWidth, kPreviewHeight);
    // Without anti-aliasing or shadow: white ink on the fill and nothing else.
    draw_font_preview(renderer, surface, persist::kDefaultFontFace, 1, false);
    const Census mono = census(surface);
    EXPECT_GT(mono.white, 0);
    EXPECT_EQ(mono.black, 0);
    EXPECT_EQ(mono.blend, 0);
    EXPECT_EQ(renderer.glyph_format(), 1);
    EXPECT_FALSE(renderer.shadow());
    // Another face draws other pixels; drawing again repaints the whole picture.
    const std::string mincho = persist::utf8_to_sjis("IPA明朝").value();
    draw_font_preview(renderer, surface, mincho, 1, false);
    EXPECT_TRUE(matches_golden(surface, "font_preview_mincho_mono"));
    EXPECT_EQ(renderer.find_slot(12)->face_name, mincho);
}

// Every face the dialog offers shows the whole sample on every line, with the fill still
// on the picture's right edge (200 pixels lost 尾 and cut 江 at height 23).
TEST(FontPreview, EveryOfferedFaceShowsTheWholeSample) {
    const std::vector<std::string> faces = list_usable_fonts();
    ASSERT_FALSE(faces.empty());
    for (const std::string& face : faces) {
        TextRenderer renderer;
        graphics::Surface surface(kPreviewWidth, kPreviewHeight);
        EXPECT_TRUE(draw_font_preview(renderer, surface, face, 6, true))
            << persist::sjis_to_utf8(face).value_or("?");
        for (int y = 0; y < kPreviewHeight; ++y)
            for (int x = kPreviewWidth - 3; x < kPreviewWidth; ++x)
                ASSERT_EQ(surface.at(x, y), kPreviewBackground)
                    << persist::sjis_to_utf8(face).value_or("?") << " " << x << "," << y;
    }
}

}  // namespace
}  // namespace lv::text
