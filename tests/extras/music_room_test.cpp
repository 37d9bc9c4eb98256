// The music room: its item areas, the playing mark, the music through the story's path,
// arrow-key navigation and leaving, run in this process on the headless platform.
#include <gtest/gtest.h>

#include "extras_game.h"
#include "game/music_room_modes.h"
#include "game/title_modes.h"
#include "scene/music_room_screen.h"
#include "support/sjis.h"

namespace lv::test::extras {
namespace {

// Space is the cancel input in these tests.
constexpr int kCancel = platform::vk::Space;

TEST(MusicRoomNames, AreTheExactShiftJisBytes) {
    // The room looks these names up in the system archive, so they must be the fixture's exact
    // Shift-JIS bytes.
    EXPECT_EQ(scene::music_room_names::kMenu, sjis("サウンドメニュー"));
    EXPECT_EQ(scene::music_room_names::kBackground, sjis("背景"));
    EXPECT_EQ(scene::music_room_names::kButtons, sjis("サウンドボタン"));
    EXPECT_EQ(scene::music_room_names::kBackToTitle, sjis("タイトルに戻る"));
}

TEST(MusicRoomNavigation, WalksTwoColumnsAndTheBackButton) {
    using game::Direction;
    // In each case, moving from item `from` in direction `d` must reach item `to`. Down from 24
    // reaches 25, and Down from 25 wraps to 1, while Up from 0 or 1 goes to 25. Left and Right
    // both cross to the same row of the other column, so 3 and 15 (3 + 12) swap.
    struct Case {
        int from;
        Direction d;
        int to;
    } cases[] = {
        {0, Direction::Down, 1},   {0, Direction::Up, 25},    {1, Direction::Up, 25},
        {25, Direction::Down, 1},  {12, Direction::Down, 13}, {24, Direction::Down, 25},
        {3, Direction::Right, 15}, {3, Direction::Left, 15},  {15, Direction::Left, 3},
        {0, Direction::Right, 1},  {0, Direction::Left, 25},  {25, Direction::Left, 24},
        {25, Direction::Right, 1},
    };
    // music_room_next_item is called directly, with no engine running.
    for (const Case& c : cases)
        EXPECT_EQ(game::music_room_next_item(c.from, c.d), c.to)
            << "from " << c.from << " direction " << static_cast<int>(c.d);
}

TEST(MusicRoom, ItemAreasComeFromTheirPictures) {
    ExtrasRun run(make_game("areas"));
    ASSERT_TRUE(run.open_music_room());
    // Parking the mouse at (2, 2) leaves every item unhighlighted while it is sampled.
    run.move(2, 2);
    for (int i = 0; i <= 24; ++i) {
        // The rect comes from the loaded pictures through the compositor and is compared field by
        // field with the fixture's layout.
        const platform::Rect r = scene::music_item_rect(run.engine().compositor, i);
        const platform::Rect want = music_item(i);
        EXPECT_EQ(r.x, want.x) << i;
        EXPECT_EQ(r.y, want.y) << i;
        EXPECT_EQ(r.w, want.w) << i;
        EXPECT_EQ(r.h, want.h) << i;
        // The title's piece plays on into the room and is marked from the start.
        const int picture = i == 1 ? 29 + 4 * i : 27 + 4 * i;
        EXPECT_EQ(run.screen_at(music_item(i)), music_colour(picture)) << "normal " << i;
    }
    ASSERT_TRUE(run.engine().sound.state().music_playing);
    ASSERT_EQ(run.engine().sound.state().music_index, 1);
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(run.engine().mode_state).playing_piece, 1);
    // The title area shows music_colour(1 + piece), here 2 for piece 1.
    EXPECT_EQ(run.screen_at(kMusicTitle), music_colour(1 + 1)) << "the title's piece";
}

TEST(MusicRoom, APiecePlaysOnReleaseAndStaysMarked) {
    ExtrasRun run(make_game("play"));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_music_room());
    const platform::Rect five = music_item(5);
    run.move(mid_x(five), mid_y(five));
    // The highlight picture is 28 + 4i, so item 5 shows 48.
    EXPECT_EQ(run.screen_at(five), music_colour(28 + 20)) << "highlighted";
    // For item 5, hovered reads 6, one above the item number.
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(e.mode_state).hovered, 6);
    run.click(mid_x(five), mid_y(five));
    EXPECT_EQ(e.sound.state().music_index, 5);
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(e.mode_state).playing_piece, 5);
    // Moving away drops the highlight, so the playing mark is what gets sampled.
    run.move(2, 2);
    EXPECT_EQ(run.screen_at(five), music_colour(29 + 20)) << "the playing mark";
    EXPECT_EQ(run.screen_at(kMusicTitle), music_colour(1 + 5)) << "its title";
    const platform::Rect six = music_item(6);
    // Playing item 6 returns item 5 to its normal picture, 47, and puts the mark, 29 + 24 = 53, on
    // item 6.
    run.click(mid_x(six), mid_y(six));
    run.move(2, 2);
    EXPECT_EQ(e.sound.state().music_index, 6);
    EXPECT_EQ(run.screen_at(five), music_colour(27 + 20)) << "the mark moved on";
    EXPECT_EQ(run.screen_at(six), music_colour(29 + 24));
}

TEST(MusicRoom, TheBackButtonStopsTheMusicAtOnce) {
    ExtrasRun run(make_game("back"));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_music_room());
    run.click(mid_x(music_item(3)), mid_y(music_item(3)));
    ASSERT_TRUE(e.sound.state().music_playing);
    EXPECT_EQ(e.sound.state().music_index, 3);
    // The back item starts the fade out at level 42 and stops the music within the same click.
    run.click(mid_x(music_item(0)), mid_y(music_item(0)));
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(e.mode_state).fade.out_level, 42)
        << "fading out";
    EXPECT_FALSE(e.sound.state().music_playing);
    EXPECT_TRUE(run.tick_until_shown(game::kTitleScreenMode));
}

TEST(MusicRoom, TheCancelInputStopsTheMusicAtTheEndOfTheFade) {
    ExtrasRun run(make_game("cancel"));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_music_room());
    run.click(mid_x(music_item(3)), mid_y(music_item(3)));
    // Cancel starts the same fade, but the chosen piece keeps playing until the room is left.
    run.key(kCancel);
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(e.mode_state).fade.out_level, 42);
    EXPECT_EQ(e.sound.state().music_index, 3);
    EXPECT_TRUE(e.sound.state().music_playing) << "the piece plays on during the fade";
    int frames = 0;
    while (e.mode_id == game::kMusicRoomMode) {
        run.tick();
        ++frames;
    }
    EXPECT_EQ(frames, 7) << "six frames to black, then the tick that leaves";
    EXPECT_EQ(e.mode_id, game::kTitleScreenMode);
    // The music index is 1 because returning to the title starts the title's piece.
    EXPECT_EQ(e.sound.state().music_index, 1) << "the title set-up starts its own music";
}

TEST(MusicRoomBadInput, WithoutItsPicturesOnlyTheCancelInputLeaves) {
    ExtrasRun run(make_game("nomusic", {.music_pictures = false}));
    Engine& e = run.engine();
    ASSERT_TRUE(run.open_music_room());
    // The title's piece plays on and is marked; clicks on items without pictures change
    // nothing.
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(e.mode_state).playing_piece, 1);
    // Items whose pictures are missing have no areas, so neither click starts a fade or changes
    // the playing piece.
    run.click(mid_x(music_item(0)), mid_y(music_item(0)));
    run.click(mid_x(music_item(4)), mid_y(music_item(4)));
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(e.mode_state).fade.out_level, 0);
    EXPECT_EQ(game::peek_state<game::MusicRoomState>(e.mode_state).playing_piece, 1);
    // Cancel needs no picture, so it still leaves.
    run.key(kCancel);
    EXPECT_TRUE(run.tick_until_shown(game::kTitleScreenMode));
}

}  // namespace
}  // namespace lv::test::extras
