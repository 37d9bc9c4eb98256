#pragma once
// The map screens: after a map system call the last scene wipes to the map, the player
// picks one of up to eight destinations (all open, or some closed), the screen fades to
// black and the script goes on at the destination's label.
#include <array>
#include <cstdint>

#include "game/engine.h"
#include "scene/map_screen.h"

namespace lv::game {

// mode_id values of the map.
inline constexpr uint8_t kMapMode = 44;
inline constexpr uint8_t kClosedMapMode = 45;
// The kind of the free map; every other kind closes the destinations whose closed
// flag is set.
inline constexpr int32_t kFreeMapKind = 1;
// Normal flags 700..707: destination 1..8 closed when non-zero.
inline constexpr int kClosedFlagFirst = 700;
// Step of the wipe in and the fade out; above 255 they are complete.
inline constexpr int kMapFadeStep = 10;
// Where the caption of an empty destination is written.
inline constexpr platform::Rect kCaptionBox{270, 320, 200, 30};

// The map picture, buttons and the content file's faces loaded into the compositor; text
// goes to the screen surface. Also what a save loaded on the map rebuilds.
void load_map_pictures(Engine& e);

// The system calls' set-up, once map_destinations holds the destinations: map kind,
// date overlay stopped, font slot 0, the map screen loaded, the mask loaded, message
// texts emptied, save and hide-window disabled, and the wipe installed.
void start_map(Engine& e, int32_t kind);

// mode_id 44: the wipe from the last scene to the map, 27 frames.
bool map_entry(Engine& e);
// mode_id 44: every destination open (the eighth only when it was given).
bool free_map(Engine& e);
// mode_id 45: destinations with their closed flag set are neither shown nor offered.
bool closed_map(Engine& e);
// mode_id 44: the fade to black, then the script.
bool map_exit(Engine& e);

// The face number (1..14) of a destination's name in the content table, 0 when it is
// not listed.
int map_face_of(const Engine& e, std::string_view name);
// The destinations the free map offers: the first seven, and the eighth when it has a
// name or a label.
scene::MapUsable free_map_usable(const Engine& e);
// The destinations the closed map offers: those whose closed flag is 0.
scene::MapUsable closed_map_usable(const Engine& e);

// One free map frame drawn and shown; returns the hovered destination (1..8) or 0.
// `available`: whether the eighth destination exists.
int draw_map(Engine& e, int mouse_x, int mouse_y, bool available);
// The same for the closed map; closed destinations have no face and no button.
int draw_map_closed(Engine& e, int mouse_x, int mouse_y, const std::array<bool, 8>& closed);

// Arrow keys move the cursor over the usable destinations (see place_cursor.h).
void place_map_cursor(Engine& e, int mouse_x, int mouse_y, const scene::MapUsable& usable);

}  // namespace lv::game
