#pragma once
// The music room, opened from the title: 24 pieces played through the story's music path
// and a button back to the title.
#include <cstdint>

#include "game/engine.h"
#include "game/place_cursor.h"

namespace lv::game {

inline constexpr uint8_t kMusicRoomSetUpMode = 65;
inline constexpr uint8_t kMusicRoomMode = 66;
inline constexpr uint8_t kMusicRoomLeavingMode = 67;

// mode_id 65: loads the music room's pictures and the mask.
bool music_room_set_up(Engine& e);
// mode_id 66: a piece plays on release over it and stays marked; the back button stops the music
// and fades out, the cancel input fades out.
bool music_room(Engine& e);
// mode_id 67: stops the music, back to the title set-up.
bool music_room_leaving(Engine& e);

// Arrow-key navigation of the music room: from `current` (1..24 pieces, 25 the back
// button, 0 none) to the item the direction goes to.
int music_room_next_item(int current, Direction d);

}  // namespace lv::game
