#pragma once
// Rollback: the player takes the story back to an earlier stop (click wait, choice or map)
// and forward again through the stops recorded since, each shown as a load of a save
// taken there would show it. Going forward replays the recorded stops without running the
// script between them; a choice or map answered in the past, or the newest stop clicked
// past, runs the story on live from there. Persistent flags, the read-text record and
// sys_.dat never go back: nothing here touches them.
#include <cstddef>

#include "game/engine.h"

namespace lv::game {

// A stop mode runs: records the stop when the story has moved since the last one.
void note_stop(Engine& e);
// The script goes on: the next stop is a new one, and a stop shown from the past loses its
// recorded future.
void note_story_moves(Engine& e);
// A new game, the title or a load: nothing recorded before is a stop of this story.
void forget_stops(Engine& e);

// Whether the story may go back now: the option is on, a story scene runs (not the title,
// the gallery, the music room or the ending), no modal dialog is open and an earlier stop
// is kept.
bool can_roll_back(const Engine& e);
// `steps` stops back or forward (as many as there are); false: nothing happened.
bool roll_back(Engine& e, int steps);
bool roll_forward(Engine& e, int steps);
// Back to the stop that showed message_log entry `entry` (the backlog's double click).
bool roll_back_to_entry(Engine& e, std::size_t entry);
// The 表示 menu's item follows can_roll_back.
void update_rollback_menu(Engine& e);

}  // namespace lv::game
