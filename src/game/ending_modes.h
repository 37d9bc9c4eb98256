#pragma once
// The ending: a chain of animation archives played over the ending music, a fade to
// black, and back to the logo jingle and the title.
#include <array>
#include <cstdint>
#include <string_view>

#include "game/engine.h"

namespace lv::game {

inline constexpr uint8_t kEndingSetUpMode = 56;
inline constexpr uint8_t kEndingPlayingMode = 57;
inline constexpr uint8_t kAfterEndingMode = 58;

// The ending's archives in playing order; animation number 1 of each is played.
inline constexpr std::array<std::string_view, 19> kEndingArchives = {
    "anime/00_c.pcd", "anime/01_c.pcd", "anime/02_c.pcd", "anime/03_c.pcd",  "anime/04_c.pcd",
    "anime/05_c.pcd", "anime/06_c.pcd", "anime/07_c.pcd", "anime/09_c.pcd",  "anime/10_c.pcd",
    "anime/11_c.pcd", "anime/12_c.pcd", "anime/13_c.pcd", "anime/14_c.pcd",  "anime/14_2_c.pcd",
    "anime/15_c.pcd", "anime/20_c.pcd", "anime/21_c.pcd", "anime/last_c.pcd"};

// What the script's ending call does once its arguments are checked: read-text skipping
// off, the date overlay stopped, save, hide-window and skip disabled, and the ending
// set-up installed with `music`, the piece the ending plays, in the ending's state.
void start_ending(Engine& e, int32_t music);

// mode_id 56: opens the first archive and loads its animation.
bool ending_set_up(Engine& e);
// mode_id 57: fades the screen to black, starts the music, then plays the chain at
// most one frame per tick of 100 ms (+ 20 ms); once ending_seen is set a click ends it.
bool ending_playing(Engine& e);
// mode_id 58: fades the last picture to black, records the ending as seen, writes the
// system data file and goes back to the logo jingle.
bool after_ending(Engine& e);

}  // namespace lv::game
