// The picture gallery: which groups open, the pages' pictures, the buttons in every state,
// the group screen and the full picture's wipe, run in this process on the headless
// platform.
#include <gtest/gtest.h>

#include "extras_game.h"
#include "game/gallery_modes.h"
#include "game/title_modes.h"
#include "scene/gallery_screen.h"
#include "support/golden_image.h"
#include "support/sjis.h"

namespace lv::test::extras {
namespace {

// Space is the cancel input throughout these tests; every test that leaves a screen or ends a wipe
// sends it through run.key.
constexpr int kCancel = platform::vk::Space;

// The gallery looks these names up in the system archive, so they must match the fixture's
// Shift-JIS names byte for byte.
TEST(GalleryNames, AreTheExactShiftJisBytes) {
    EXPECT_EQ(scene::gallery_names::kPages, sjis("cgメニュー"));
    EXPECT_EQ(scene::gallery_names::kGroup, sjis("cg選択メニュー"));
    EXPECT_EQ(scene::gallery_names::kBackground, sjis("背景"));
}

// The row's seen key is the Shift-JIS name and part plus the any-part flag, and groups lists every
// group the row belongs to. A row in several groups, like row 0 here, makes each of them open once
// it is seen.
scene::GalleryRow row(const std::string& name, const std::string& part, bool any_part,
                      std::vector<int> groups) {
    scene::GalleryRow r;
    r.seen = {sjis(name), sjis(part), any_part};
    r.groups = std::move(groups);
    return r;
}

TEST(GalleryGroups, OpenWhenOneOfTheirPicturesWasSeenByNameAndPart) {
    // Rows: 0 (E, A) in 0 and 6; 1 (E, any part) in 0 and 1; 2 (F, B) in 2.
    const std::vector<scene::GalleryRow> rows = {
        row("E", "A", false, {0, 6}), row("E", "", true, {0, 1}), row("F", "B", false, {2})};
    // Each case gives the pairs marked seen, whether CG_ALL is on, the groups expected open in
    // ascending order, and the seen flag expected for rows 0, 1 and 2. For example, (E, Z) matches
    // only row 1, which ignores its part, so groups 0 and 1 open and group 6 stays shut.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> seen;
        bool all;
        std::vector<int> open;
        std::vector<bool> seen_rows;
    } cases[] = {
        {"nothing seen", {}, false, {}, {false, false, false}},
        {"name and part", {{"E", "A"}}, false, {0, 1, 6}, {true, true, false}},
        {"any part matches the row without one", {{"E", "Z"}}, false, {0, 1}, {false, true, false}},
        {"the part must match", {{"F", "A"}}, false, {}, {false, false, false}},
        {"the name must match", {{"G", "B"}}, false, {}, {false, false, false}},
        {"CG_ALL", {}, true, {0, 1, 2, 6}, {true, true, true}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<std::string, std::string>> seen;
        // The seen pairs are converted to Shift-JIS here because build_gallery_groups compares
        // them with the rows' Shift-JIS keys.
        for (const auto& [n, p] : c.seen) seen.emplace_back(sjis(n), sjis(p));
        // Each case gets a fresh state, so groups opened by an earlier case cannot carry over.
        scene::GalleryState state;
        scene::build_gallery_groups(state, rows, seen, c.all);
        std::vector<int> open;
        // Open groups are gathered in increasing order, so the vector compares directly with the
        // case's list.
        for (int g = 0; g < scene::kGalleryGroups; ++g)
            if (state.groups[static_cast<size_t>(g)].open) open.push_back(g);
        EXPECT_EQ(open, c.open) << c.what;
        // Group 0 holds rows 0 and 1 in table order; group 2 holds row 2.
        ASSERT_EQ(state.groups[0].pictures.size(), 2u) << c.what;
        EXPECT_EQ(state.groups[0].pictures[0].row, 0);
        EXPECT_EQ(state.groups[0].pictures[1].row, 1);
        EXPECT_EQ(state.groups[0].pictures[0].seen, c.seen_rows[0]) << c.what;
        EXPECT_EQ(state.groups[0].pictures[1].seen, c.seen_rows[1]) << c.what;
        EXPECT_EQ(state.groups[2].pictures[0].seen, c.seen_rows[2]) << c.what;
        // No row names group 4, so its list must come out empty.
        EXPECT_TRUE(state.groups[4].pictures.empty()) << "a group of no rows";
    }
}

TEST(GalleryPages, SlotsShowTheirRolePicturesAndLockedGroupsTheirLockedOne) {
    // Seeing (イベント, A) matches row 0 by name and part and row 1 by name alone.
    ExtrasRun run(make_game("pages", {.seen = {{"イベント", "A"}}}));
    ASSERT_TRUE(run.open_gallery());
    Engine& e = run.engine();
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).page, 0);
    // Page 0 shows groups 0..4: 0 and 1 are open (row 1 matches any part), 2..4 locked.
    const int normal0[5] = {37, 42, 50, 55, 60};  // 37 + 5i normal, 40 + 5i locked
    // Slot i on page 0 shows group i. Following the pattern beside the array, groups 0 and 1 are
    // open and show 37 and 42, while locked groups 2 to 4 show 40 + 5i, that is 50, 55 and 60.
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(run.screen_at(slot_rect(slot)), page_colour(normal0[slot])) << "slot " << slot;
    EXPECT_EQ(run.screen_at(kBack), page_colour(4)) << "back button normal";
    // The point (5, 5) lies outside every button, so it samples the frame drawn over the page.
    EXPECT_EQ(run.screen_at(5, 5), page_colour(66)) << "the frame over the page";
    // Tab 2 lies over tab 1 on page 0.
    EXPECT_EQ(run.screen_at(510, 20), page_colour(2));
    // The point (450, 20) is in tab 1 only: tab 1 covers x 400 to 519 and tab 2 starts at x 500.
    EXPECT_EQ(run.screen_at(450, 20), page_colour(1));

    // A click on tab 1 where tab 2 does not cover it: page 1, groups 6..10 (6 open).
    run.click(450, 20);
    // Clicking tab 1 from page 0 moves the gallery to page 1.
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).page, 1);
    const int normal1[5] = {12, 20, 25, 30, 35};  // 12 + 5i normal, 15 + 5i locked
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(run.screen_at(slot_rect(slot)), page_colour(normal1[slot])) << "slot " << slot;
    // On page 1 the stacking is reversed, so the overlap at x 510 shows tab 1, while x 610, inside
    // tab 2 only, shows tab 2.
    EXPECT_EQ(run.screen_at(510, 20), page_colour(1)) << "tab 1 over tab 2 on page 1";
    EXPECT_EQ(run.screen_at(610, 20), page_colour(2));
    // Left and right change the page too.
    run.key(platform::vk::Right);
    // Right from page 1 lands on page 0.
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).page, 0);
}

TEST(GalleryPages, ButtonsHighlightAndPressOnlyWhenUsable) {
    ExtrasRun run(make_game("hover", {.seen = {{"イベント", "A"}}}));
    ASSERT_TRUE(run.open_gallery());
    using T = platform::InputEvent::Type;
    // Each case gives an area, its colour while hovered and while held down, the value hovered
    // must take, and what the preview area shows meanwhile. The locked slot keeps its colour 55
    // through hover and press and reports 0, so it never reacts.
    struct Case {
        const char* what;
        platform::Rect area;
        uint32_t hovered, pressed;
        int result;
        uint32_t preview;  // at the preview area
    } cases[] = {
        {"back", kBack, page_colour(5), page_colour(6), scene::kGalleryBack, page_colour(0)},
        {"open slot 1", slot_rect(1), page_colour(43), page_colour(44),
         scene::kGalleryFirstSlot + 1, page_colour(75)},
        {"locked slot 3", slot_rect(3), page_colour(55), page_colour(55), 0, page_colour(0)},
    };
    for (const Case& c : cases) {
        run.move(mid_x(c.area), mid_y(c.area));
        EXPECT_EQ(run.screen_at(c.area), c.hovered) << c.what;
        EXPECT_EQ(game::peek_state<game::GalleryState>(run.engine().mode_state).hovered, c.result)
            << c.what;
        EXPECT_EQ(run.screen_at(kPreview), c.preview) << c.what;
        // The press is built by hand instead of with run.click, so the button can be sampled
        // between press and release.
        platform::InputEvent down;
        down.type = T::MouseDown;
        down.vk = platform::vk::LButton;
        down.x = mid_x(c.area);
        down.y = mid_y(c.area);
        run.tick({down});
        EXPECT_EQ(run.screen_at(c.area), c.pressed) << c.what;
        // Let go elsewhere: nothing is chosen.
        platform::InputEvent up = down;
        up.type = T::MouseUp;
        up.x = up.y = 2;
        // The move to (2, 2) comes before the release within the same tick, so the release lands
        // outside every button and the mode must not change.
        run.tick({mouse_event(T::MouseMove, 2, 2), up});
        EXPECT_EQ(run.engine().mode_id, game::kGalleryPagesMode) << c.what;
    }
    // A point in tab 1 only is reported as the page tab.
    run.move(450, 20);
    EXPECT_EQ(game::peek_state<game::GalleryState>(run.engine().mode_state).hovered,
              scene::kGalleryPageTab);
    // At the overlap, where tab 2 lies in front on page 0, hovered stays 0.
    run.move(510, 20);
    EXPECT_EQ(game::peek_state<game::GalleryState>(run.engine().mode_state).hovered, 0)
        << "the front tab";
}

TEST(GalleryPages, ArrowKeysSkipLockedSlotsAndEndOnTheBackButton) {
    ExtrasRun run(make_game("keys", {.seen = {{"イベント", "A"}}}));
    ASSERT_TRUE(run.open_gallery());
    // Parking the cursor off every button makes the first Down start from no selection.
    run.move(2, 2);
    // With groups 0 and 1 open and 2 to 4 locked, Down goes to slot 0, then slot 1, skips slots 2
    // to 4 to reach the back button, then wraps to slot 0.
    const platform::Rect expected[] = {slot_rect(0), slot_rect(1), kBack, slot_rect(0)};
    for (const platform::Rect& r : expected) {
        run.key(platform::vk::Down);
        // The key moves the platform cursor one pixel inside the target's top-left corner.
        EXPECT_EQ(run.platform().cursor_x(), r.x + 1);
        EXPECT_EQ(run.platform().cursor_y(), r.y + 1);
        // The mouse is moved there as well, so the next Down starts from that item.
        run.move(r.x + 1, r.y + 1);
    }
}

// Fades in and out take as many frames as the title's, at the same levels.
TEST(GalleryPages, FadesLikeTheTitleAndLeavesToTheTitle) {
    ExtrasRun run(make_game("fade"));
    Engine& e = run.engine();
    ASSERT_TRUE(run.tick_until_shown(game::kTitleScreenMode));
    // The point (200, 220) lies on the title's button 3, which opens the gallery.
    run.click(200, 220);  // title button 3
    int fade_out = 0;
    while (e.mode_id == game::kTitleScreenMode) {
        run.tick();
        ++fade_out;
    }
    EXPECT_EQ(fade_out, 7) << "six frames to black, then the tick that leaves the title";
    std::vector<int> levels;
    // The loop records the counter on each tick, from the title's last tick until the gallery's
    // counter reaches 256. The ASSERT caps it at 20 ticks, so a fade that never ends fails instead
    // of hanging.
    while (e.mode_id != game::kGalleryPagesMode || e.mode_counter < 256) {
        levels.push_back(e.mode_counter);
        run.tick();
        ASSERT_LT(levels.size(), 20u);
    }
    EXPECT_EQ(levels, (std::vector<int>{42, 84, 126, 168, 210, 252}))
        << "seven wipe frames, the first in the tick that left the title";
    // At level 252 all but the last columns show the page.
    EXPECT_EQ(run.screen_at(5, 100), page_colour(0));
    EXPECT_EQ(e.sound.state().music_index, 1) << "the title's music goes on";

    // The cancel input fades out over six frames and returns to the title without music.
    run.key(kCancel);
    int frames = 0;
    while (e.mode_id == game::kGalleryPagesMode) {
        run.tick();
        ++frames;
    }
    EXPECT_EQ(frames, 7) << "six frames to black, then the tick that leaves";
    EXPECT_TRUE(run.tick_until_shown(game::kTitleScreenMode));
}

TEST(GalleryGroup, OpensWithThumbnailsAndWalksItsPictures) {
    ExtrasRun run(make_game("group", {.seen = {{"イベント", "A"}}}));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_gallery());
    // Slot 0 on page 0 is group 0, which the seen pair (イベント, A) opens.
    run.click(mid_x(slot_rect(0)), mid_y(slot_rect(0)));
    ASSERT_TRUE(run.tick_until_shown(game::kGroupViewMode));
    EXPECT_EQ(e.compositor.gallery().group, 0);
    // Group 0: row 0 and row 1, both seen.
    EXPECT_EQ(run.screen_at(kGroupPreview), kThumbA);
    EXPECT_EQ(run.screen_at(kGroupView), group_colour(17)) << "view enabled";
    // The preview case keeps thumbnail A both hovered and pressed, because it has no button
    // pictures, yet it still reports kGroupPreview.
    struct Case {
        const char* what;
        platform::Rect area;
        uint32_t hovered, pressed;
        int result;
    } cases[] = {
        {"next", kGroupNext, group_colour(3), group_colour(4), scene::kGroupNext},
        {"previous", kGroupPrevious, group_colour(8), group_colour(9), scene::kGroupPrevious},
        {"back", kGroupBack, group_colour(13), group_colour(14), scene::kGroupBack},
        {"view", kGroupView, group_colour(18), group_colour(19), scene::kGroupView},
        {"preview", kGroupPreview, kThumbA, kThumbA, scene::kGroupPreview},
    };
    for (const Case& c : cases) {
        run.move(mid_x(c.area), mid_y(c.area));
        EXPECT_EQ(run.screen_at(c.area), c.hovered) << c.what;
        EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).hovered, c.result) << c.what;
    }
    // Next moves to row 1, left and right walk with wrapping.
    run.click(mid_x(kGroupNext), mid_y(kGroupNext));
    EXPECT_EQ(e.compositor.gallery().current, 1);
    EXPECT_EQ(run.screen_at(kGroupPreview), kThumbB);
    // Right from the last of the two pictures wraps to 0, and Left from 0 wraps back to 1.
    run.key(platform::vk::Right);
    EXPECT_EQ(e.compositor.gallery().current, 0);
    run.key(platform::vk::Left);
    EXPECT_EQ(e.compositor.gallery().current, 1);
}

TEST(GalleryGroup, AnUnseenPictureShowsItsLockedThumbnailAndCannotBeViewed) {
    // Seeing (イベント, C) marks row 2 by name and part and row 1 by name alone, but not row 0, whose
    // part is A.
    ExtrasRun run(make_game("unseen", {.seen = {{"イベント", "C"}}}));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_gallery());
    // Group 6 (page 1, slot 0) holds row 0 only, whose part A was not seen; group 6 is shut.
    // Group 1 holds row 1, which any part of イベント opens.
    run.click(mid_x(slot_rect(1)), mid_y(slot_rect(1)));
    ASSERT_TRUE(run.tick_until_shown(game::kGroupViewMode));
    EXPECT_EQ(run.screen_at(kGroupPreview), kThumbB);
    // Group 0 (rows 0 and 1): leave, rebuilt from page 0, enter group 0 and step to row 0.
    run.key(kCancel);
    ASSERT_TRUE(run.tick_until_shown(game::kGalleryPagesMode));
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).page, 0);
    run.click(mid_x(slot_rect(0)), mid_y(slot_rect(0)));
    ASSERT_TRUE(run.tick_until_shown(game::kGroupViewMode));
    // Group 0 opens on its first picture, row 0, which was not seen, so the unseen thumbnail
    // shows.
    EXPECT_EQ(run.screen_at(kGroupPreview), kUnseenThumb);
    EXPECT_EQ(run.screen_at(kGroupView), group_colour(20)) << "view disabled";
    // Hovering the disabled view button leaves it on its disabled colour 20.
    run.move(mid_x(kGroupView), mid_y(kGroupView));
    EXPECT_EQ(run.screen_at(kGroupView), group_colour(20));
    // Neither the view button nor the preview starts a wipe on an unseen picture.
    run.click(mid_x(kGroupView), mid_y(kGroupView));
    run.click(mid_x(kGroupPreview), mid_y(kGroupPreview));
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).wipe_edge, 0)
        << "no full view of an unseen picture";
}

TEST(GalleryGroup, TheFullPictureWipesInOverTwentyTwoFramesAndOutOverTwentyThree) {
    ExtrasRun run(make_game("wipe", {.seen = {{"イベント", "A"}}}));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_gallery());
    run.click(mid_x(slot_rect(0)), mid_y(slot_rect(0)));
    ASSERT_TRUE(run.tick_until_shown(game::kGroupViewMode));
    run.click(mid_x(kGroupView), mid_y(kGroupView));
    // The click that presses view sets the edge to 32 in that same tick.
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).wipe_edge, 32);
    int frames = 0;
    // The counts fit a step of 32 a tick: 32 + 22 × 32 = 736, the first edge above 704 and the
    // value the wipe then holds.
    while (game::peek_state<game::GalleryState>(e.mode_state).wipe_edge <= 704) {
        run.tick();
        ++frames;
        if (frames == 11) {
            // Halfway through, on tick 11, the screen is compared with a stored golden image.
            EXPECT_TRUE(matches_golden(e.screen, LV_TEST_DATA "/extras/wipe_11.png"));
        }
    }
    EXPECT_EQ(frames, 22);
    EXPECT_EQ(run.screen_at(630, 470), kFullA) << "the last edge uncovers every column";
    // Five more ticks show the edge holding at 736.
    for (int i = 0; i < 5; ++i) run.tick();
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).wipe_edge, 736)
        << "it stays until a release";
    // The cancel release starts the wipe back within its own tick, so the edge is already down to
    // 672.
    run.key(kCancel);
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).wipe_edge, 672);
    frames = 1;  // the release tick drew the first frame back
    // The loop runs while the backward wipe lasts; it must end on edge 0, still in the group mode.
    while (game::peek_state<game::GalleryState>(e.mode_state).wipe_backwards) {
        run.tick();
        ++frames;
    }
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).wipe_edge, 0);
    EXPECT_EQ(frames, 23);
    EXPECT_EQ(run.screen_at(kGroupPreview), kThumbA) << "back on the group screen";
    EXPECT_EQ(e.mode_id, game::kGroupViewMode);
}

TEST(GalleryGroup, AMissingFullPictureShowsAnEmptyBoxAndStillWipes) {
    // CG_ALL opens group 2 even though nothing was seen.
    ExtrasRun run(make_game("nofull", {.cg_all = true}));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_gallery());
    run.click(mid_x(slot_rect(2)), mid_y(slot_rect(2)));  // group 2: row 2, full C missing
    ASSERT_TRUE(run.tick_until_shown(game::kGroupViewMode));
    // Pressing view on row 2 asks for a full picture that is not in the scene archive.
    run.click(mid_x(kGroupView), mid_y(kGroupView));
    // (The fixture has no sound-effect archive: its box came at start-up.)
    const auto& boxes = run.platform().message_boxes();
    // This ASSERT guards the back() calls below.
    ASSERT_FALSE(boxes.empty());
    // The latest box has an empty text and caption.
    EXPECT_EQ(boxes.back().text, "");
    EXPECT_EQ(boxes.back().caption, "");
    // The wipe starts as usual despite the missing picture.
    EXPECT_EQ(game::peek_state<game::GalleryState>(e.mode_state).wipe_edge, 32);
}

TEST(GalleryCgAll, OpensEveryGroupThatHasPictures) {
    ExtrasRun run(make_game("cgall", {.cg_all = true}));
    ASSERT_TRUE(run.open_gallery());
    const auto& groups = run.engine().compositor.gallery().groups;
    for (int g = 0; g < scene::kGalleryGroups; ++g)
        EXPECT_EQ(groups[static_cast<size_t>(g)].open, g <= 3 || g == 6) << "group " << g;
    // Group 3's pictures are in no archive: its screen shows what it can.
    run.click(mid_x(slot_rect(3)), mid_y(slot_rect(3)));
    ASSERT_TRUE(run.tick_until_shown(game::kGroupViewMode));
    // The preview area shows the group screen's own picture, group_colour(0), since no thumbnail
    // is drawn over it.
    EXPECT_EQ(run.screen_at(kGroupPreview), group_colour(0)) << "no thumbnail drawn";
    run.key(kCancel);
    EXPECT_TRUE(run.tick_until_shown(game::kGalleryPagesMode));
}

TEST(GalleryBadInput, WithoutItsPicturesTheGalleryStillLeavesOnCancel) {
    // There are no page pictures and CG_ALL is on, so groups are open but no slot area exists.
    ExtrasRun run(make_game("nopictures", {.gallery_pictures = false, .cg_all = true}));
    ASSERT_TRUE(run.open_gallery());
    run.click(mid_x(slot_rect(0)), mid_y(slot_rect(0)));
    // The click at slot 0's place hits no button, so the mode stays on the pages.
    EXPECT_EQ(run.engine().mode_id, game::kGalleryPagesMode) << "no slot to hit";
    run.key(kCancel);
    EXPECT_TRUE(run.tick_until_shown(game::kTitleScreenMode));
}

}  // namespace
}  // namespace lv::test::extras
