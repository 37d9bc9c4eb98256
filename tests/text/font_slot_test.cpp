// Font slots: defining, selecting, face resolution and the font list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "graphics/surface.h"
#include "support/sjis.h"
#include "text/font_list.h"
#include "text/text_renderer.h"
#include "text_fixture.h"

namespace lv::text {
namespace {

using lv::test::sjis;

std::optional<int32_t> current_id(const TextRenderer& r) {
    const FontSlot* slot = r.current_slot();
    return slot ? std::optional<int32_t>(slot->id) : std::nullopt;
}

TEST(FontSlots, GameSlotsHaveTheirHeights) {
    TextRenderer r;
    testing::define_game_slots(r);
    const int heights[] = {23, 23, 32, 48, 17, 14};
    for (int id = 0; id < 6; ++id) {
        r.select_font(id);
        ASSERT_EQ(current_id(r), id);
        EXPECT_EQ(r.text_metrics().height, heights[id]);
        EXPECT_EQ(r.text_extent(0x82A0).cy, heights[id]);
        // The baseline sits inside the cell, below its middle.
        EXPECT_GT(r.text_metrics().ascent, heights[id] / 2);
        EXPECT_LT(r.text_metrics().ascent, heights[id]);
    }
    EXPECT_EQ(r.slot_count(), 6u);
}

TEST(FontSlots, DefineSelectAndRebuild) {
    TextRenderer r;
    r.select_font(0);  // empty table: nothing happens
    EXPECT_EQ(r.current_slot(), nullptr);
    const std::string face = sjis("ＭＳ ゴシック");

    ASSERT_TRUE(r.define_font(23, face, 0, 10));
    ASSERT_TRUE(r.define_font(17, face, 0, 11));
    EXPECT_EQ(current_id(r), 11);  // the slot just built is current
    r.select_font(10);
    EXPECT_EQ(current_id(r), 10);
    r.select_font(99);  // unknown id keeps the current slot
    EXPECT_EQ(current_id(r), 10);

    ASSERT_TRUE(r.define_font(32, face, 0, 11));  // same id: rebuilt in place
    EXPECT_EQ(r.slot_count(), 2u);
    EXPECT_EQ(current_id(r), 11);
    EXPECT_EQ(r.text_metrics().height, 32);

    r.teardown();
    EXPECT_EQ(r.slot_count(), 0u);
    EXPECT_EQ(r.current_slot(), nullptr);
    EXPECT_EQ(r.text_extent(0x82A0).cx, 0);
}

TEST(FontSlots, FaceNamesResolveToInstalledJapaneseFaces) {
    struct Case {
        const char* name;  // UTF-8; stored as Shift-JIS like the settings do
        const char* family;
    };
    const Case cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"IPAPGothic", "IPAPGothic"},
        {"IPA P明朝", "IPAPMincho"},
        {"Nonexistent Face", "IPAGothic"},  // unknown names fall back to the gothic
        {"DejaVu Sans", "IPAGothic"},       // installed, but it does not cover Japanese
        {"", "IPAGothic"},
    };
    for (const auto& c : cases) {
        TextRenderer r;
        r.define_font(23, sjis(c.name), 0, 0);
        const FontSlot* slot = r.current_slot();
        ASSERT_NE(slot, nullptr);
        ASSERT_TRUE(slot->location.has_value()) << c.name;
        const auto& families = slot->location->families;
        EXPECT_NE(std::find(families.begin(), families.end(), c.family), families.end())
            << c.name << " resolved to " << slot->location->family;
        EXPECT_NE(slot->face, nullptr) << c.name;
    }
}

TEST(FontSlots, FaceNameIsCutAfter31BytesAndNeedsNoTerminator) {
    // The settings field can hold 31 bytes and no zero; the buffer ends right there.
    const std::string name31 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde";
    ASSERT_EQ(name31.size(), 31u);
    auto exact = std::make_unique<char[]>(31);
    std::memcpy(exact.get(), name31.data(), 31);
    TextRenderer r;
    r.define_font(23, std::string_view(exact.get(), 31), 0, 0);
    EXPECT_EQ(r.current_slot()->face_name, name31);

    r.define_font(23, name31 + "XYZ", 0, 0);  // longer names keep their first 31 bytes
    EXPECT_EQ(r.current_slot()->face_name, name31);
    r.define_font(23, std::string_view("IPA\0junk", 8), 0, 0);  // a zero ends the name
    EXPECT_EQ(r.current_slot()->face_name, "IPA");
}

TEST(FontSlots, UnusableHeightsGiveASlotThatDrawsNothing) {
    for (int height : {0, -23, TextRenderer::kMaxHeight + 1}) {
        TextRenderer r;
        EXPECT_FALSE(r.define_font(height, sjis("ＭＳ ゴシック"), 0, 0)) << height;
        ASSERT_NE(r.current_slot(), nullptr);
        graphics::Surface s(64, 64);
        r.set_target(&s);
        const std::string text = sjis("あい");
        EXPECT_EQ(r.draw_text(0, 0, 64, 64, text), text.size() + 1) << height;
        EXPECT_FALSE(testing::has_ink(s, 0, 0, 64, 64)) << height;
    }
}

TEST(FontSlots, GlyphFormatAcceptsOnlyTheFourFormats) {
    TextRenderer r;
    EXPECT_EQ(r.glyph_format(), kGray8Bitmap);
    for (int value : {kGlyphBitmap, kGray2Bitmap, kGray4Bitmap, kGray8Bitmap}) {
        r.set_glyph_format(value);
        EXPECT_EQ(r.glyph_format(), value);
    }
    for (int value : {0, 2, 3, 7, -1}) {
        r.set_glyph_format(value);
        EXPECT_EQ(r.glyph_format(), kGray8Bitmap) << value;
    }
}

TEST(FontList, OffersUsableJapaneseFacesByTheirJapaneseNames) {
    const std::vector<std::string> names = list_usable_fonts();
    for (const char* expected : {"IPAゴシック", "IPA明朝", "IPA Pゴシック", "IPA P明朝"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), sjis(expected)), 1) << expected;
    }
    for (const std::string& name : names) {
        ASSERT_FALSE(name.empty());
        EXPECT_NE(name[0], '@');
        EXPECT_NE(name[0], '$');
        EXPECT_LE(name.size(), 31u);
    }
    // DejaVu is installed but does not cover Japanese.
    EXPECT_EQ(std::count(names.begin(), names.end(), "DejaVu Sans"), 0);
    // Every offered name selects that face again.
    for (const std::string& name : names) {
        TextRenderer r;
        r.define_font(23, name, 0, 0);
        EXPECT_EQ(sjis(r.current_slot()->location->family), name);
    }
}

}  // namespace
}  // namespace lv::text
