// The message window, click icon, choices and date overlay over a composed scene.
#include <gtest/gtest.h>

#include "compositor_fixture.h"
#include "graphics/interface_names.h"

namespace lv::graphics {
using namespace lv::scene;
namespace {

// A std::string copy of the name mark, so it can be joined to speaker names with +.
const std::string kMark(names::kNameMark);

// These rectangles come from the fixture's interface parts, adjusted by the offsets the messages
// name. The click rectangle spans x 580 to 608 and y 444 to 460 because frame 12 sits 12 pixels
// left of the others.
TEST_F(CompositorTest, TextRectanglesComeFromTheTextParts) {
    const MessageOverlay& o = comp.overlay();
    EXPECT_EQ(o.name_text_rect(), (platform::Rect{40, 296, 140, 24}));
    EXPECT_EQ(o.message_text_rect(), (platform::Rect{40, 350, 560, 120})) << "moved down by 10";
    EXPECT_EQ(o.choice_rects()[1], (platform::Rect{63, 380, 560, 30})) << "moved right by 23";
    EXPECT_EQ(o.window_rect(), (platform::Rect{20, 290, 600, 180})) << "union of the three";
    EXPECT_EQ(o.click_rect(), (platform::Rect{580, 444, 28, 16})) << "union of all thirteen";
    EXPECT_EQ(comp.first_choice_point(), (PixelPoint{63, 345}));
}

// The window kind depends on the speaker. Empty is Plain. A name found among the shown characters,
// directly or through an alias, is a Balloon. Any other name is PlainNamed, and a shown event
// picture also forces PlainNamed. Name marks are stripped only when one leads the name.
TEST_F(CompositorTest, WindowKindFollowsTheSpeaker) {
    compose_scene();  // HANA is on the character layer
    comp.overlay().set_speaker_aliases({{"GIRL", "HANA"}});
    struct Case {
        std::string speaker;
        bool event_shown;
        WindowKind expected;
    };
    const Case cases[] = {
        {"", false, WindowKind::Plain},
        {"HANA", false, WindowKind::Balloon},
        {kMark + "HANA" + kMark, false, WindowKind::Balloon},
        {kMark + "HANA", false, WindowKind::Balloon},
        {"HANA" + kMark, false, WindowKind::PlainNamed},  // only a leading mark opens the pair
        {"GIRL", false, WindowKind::Balloon},             // through the content table
        {"MIKA", false, WindowKind::PlainNamed},
        {"HANA", true, WindowKind::PlainNamed},  // not while an event picture is shown
    };
    for (const auto& c : cases) {
        if (c.event_shown)
            comp.set_layer(kEvent, fixture::kEvent, fixture::kNoName);
        else
            comp.hide_layer(kEvent);
        // Whatever the kind, draw_message_window returns the full window rectangle.
        EXPECT_EQ(comp.draw_message_window(screen, c.speaker), comp.overlay().window_rect());
        EXPECT_EQ(comp.overlay().window_kind(), c.expected) << c.speaker;
    }
    comp.hide_layer(kCharacter);
    comp.draw_message_window(screen, "HANA");
    EXPECT_EQ(comp.overlay().window_kind(), WindowKind::PlainNamed) << "character not shown";
}

// show_frame restores the composed frame before each redraw, so each golden holds one window and
// none stacked on an earlier one.
TEST_F(CompositorTest, MessageWindowGoldens) {
    compose_scene();
    comp.draw_message_window(screen, "");
    EXPECT_TRUE(matches_golden(screen, golden("window_narration")));
    comp.show_frame(screen);
    comp.draw_message_window(screen, kMark + "HANA" + kMark);
    EXPECT_TRUE(matches_golden(screen, golden("window_balloon_name_plate")));
    comp.show_frame(screen);
    comp.draw_message_window(screen, "MIKA");
    EXPECT_TRUE(matches_golden(screen, golden("window_plain_name_plate")));

    comp.show_frame(screen);
    comp.overlay().message_window_enabled = false;
    comp.draw_message_window(screen, "MIKA");
    // With message_window_enabled off, the screen stays pixel for pixel equal to the current
    // composed surface.
    EXPECT_TRUE(same_pixels(screen.pixels(), comp.current_surface()->pixels(), 640, 480))
        << "a hidden window is not drawn";
}

// The counter runs tick % 36, and the frame shown is counter / 3, so 12 frames last 3 ticks each
// and the cycle repeats after tick 36. Since counter / 3 never exceeds 11, frame 12 must never be
// the one found.
TEST_F(CompositorTest, ClickIconCyclesTwelveFramesThreeTicksEach) {
    compose_scene();
    comp.draw_message_window(screen, "");
    const platform::Rect r = comp.overlay().click_rect();
    // Each frame has its own square; find which one shows after each tick.
    auto shown_frame = [&]() {
        // Frame i is painted 0xFFFFFFFF − i × 0x101010, four squares per row, 3 pixels apart.
        // Frame 5, for example, is probed at (598, 450) and must read 0xFFAFAFAF.
        int found = -1;
        for (int i = 0; i < MessageOverlay::kClickFrames; ++i) {
            const int left = i == 12 ? 580 : 592;
            const int cx = left + 2 + (i % 4) * 3, cy = 444 + 2 + (i / 4) * 3;
            if (screen.at(cx + 1, cy + 1) == 0xFFFFFFFFu - i * 0x00101010u) found = i;
        }
        return found;
    };
    Surface strip(r.w * 12, r.h);
    for (int tick = 1; tick <= 72; ++tick) {
        EXPECT_EQ(comp.draw_click_icon(screen), r);
        const int counter = tick % 36;
        EXPECT_EQ(comp.overlay().click_counter(), counter);
        EXPECT_EQ(shown_frame(), counter / 3) << "tick " << tick;
        // The strip is filled during the first cycle only, at counters 3 through 33 and at 0 on
        // tick 36, one column per frame.
        if (tick <= 36 && counter % 3 == 0)
            screen.copy_region_to(r.w * (counter / 3), 0, r.w, r.h, strip, r.x, r.y, false);
    }
    EXPECT_TRUE(matches_golden(strip, golden("click_icon_frames")));
}

// draw_choices returns the 1-based number of the choice strictly under the pointer, with 0 for
// none. A point on the left edge or on the bottom line is outside. With a count of 1, only the
// first choice can answer.
TEST_F(CompositorTest, ChoicesHighlightTheOneUnderTheMouse) {
    compose_scene();
    const platform::Rect c2 = comp.overlay().choice_rects()[1];
    struct Case {
        int x, y, count;
        bool pressed;
        int expected;
        const char* golden;
    };
    const Case cases[] = {
        {c2.x + 10, c2.y + 10, 3, false, 2, "choice_2_highlight"},
        {c2.x + 10, c2.y + 10, 3, true, 2, "choice_2_pressed"},
        {c2.x, c2.y + 10, 3, false, 0, nullptr},  // on the edge: not strictly inside
        {c2.x + 10, c2.y + c2.h, 3, false, 0, nullptr},
        {c2.x + 10, c2.y + 10, 1, false, 0, nullptr},  // only one choice offered
        {5, 5, 3, false, 0, "choices_none"},
    };
    for (const auto& c : cases) {
        comp.show_frame(screen);
        // The window is drawn first so that each golden shows the choice area replacing it.
        comp.draw_message_window(screen, "HANA");  // replaced by the choice area
        EXPECT_EQ(comp.draw_choices(screen, c.x, c.y, c.count, c.pressed), c.expected)
            << c.x << "," << c.y;
        if (c.golden) {
            EXPECT_TRUE(matches_golden(screen, golden(c.golden)));
        }
    }
}

// set_date starts the counter at 1, and each draw_date advances it. The six sampled ticks cover
// the fade-in, full display from tick 16, and the fade-out. The 91st draw ends the overlay: it
// restores the icon area from the composed surface, returns the icon rectangle one last time, and
// later draws return an empty rectangle.
TEST_F(CompositorTest, DateOverlayFadesInStaysAndFadesOut) {
    compose_scene();
    comp.set_date("APR", "D01");
    ASSERT_EQ(comp.date().counter(), 1);
    const platform::Rect icon{470, 10, 160, 60};
    Surface strip(icon.w * 6, icon.h);
    int column = 0;
    for (int c = 1; c <= 90; ++c) {
        comp.show_frame(screen);
        EXPECT_EQ(comp.draw_date(screen, true), icon) << c;
        if (c == 1 || c == 8 || c == 15 || c == 16 || c == 80 || c == 89)
            screen.copy_region_to(icon.w * column++, 0, icon.w, icon.h, strip, icon.x, icon.y,
                                  false);
        if (c == 16) {
            EXPECT_EQ(screen.at(500, 30), 0xFFE02020u) << "drawn alpha-over while it stays";
        }
    }
    EXPECT_TRUE(matches_golden(strip, golden("date_overlay_fade")));
    EXPECT_EQ(comp.date().counter(), 91);
    screen.fill(0, 0, 0, 0);
    EXPECT_EQ(comp.draw_date(screen, true), icon);
    EXPECT_EQ(comp.date().counter(), 0) << "ends after 90 ticks";
    EXPECT_EQ(screen.at(500, 30), comp.current_surface()->at(500, 30)) << "restored, nothing drawn";
    EXPECT_EQ(comp.draw_date(screen, true), (platform::Rect{}));
}

// draw_date advances the counter with false as well, so five draws take it from 1 to 6.
TEST_F(CompositorTest, SetDateRules) {
    compose_scene();
    comp.set_date("APR", "D01");
    for (int i = 0; i < 5; ++i) comp.draw_date(screen, false);
    EXPECT_EQ(comp.date().counter(), 6);
    comp.set_date("APR", "D01");
    EXPECT_EQ(comp.date().counter(), 6) << "the date showing is not restarted";
    comp.set_date("APR", "D02");
    EXPECT_EQ(comp.date().counter(), 6) << "a new date continues the fade";
    // When the first text is nullopt, the whole call is ignored, including its second text.
    comp.set_date(std::nullopt, "D01");
    EXPECT_EQ(comp.date().second(), "D02") << "a missing text does nothing";

    for (int i = 0; i < 90; ++i) comp.draw_date(screen, false);
    EXPECT_EQ(comp.date().counter(), 0);
    // Once the counter is back at 0, even the same date starts again at 1.
    comp.set_date("APR", "D02");
    EXPECT_EQ(comp.date().counter(), 1) << "the same date after the end shows again";

    // An empty second text stops the overlay at once and it never draws.
    comp.set_date("APR", "");
    EXPECT_EQ(comp.date().counter(), 0);
    EXPECT_EQ(comp.draw_date(screen, true), (platform::Rect{})) << "an empty text never shows";
}

}  // namespace
}  // namespace lv::graphics
