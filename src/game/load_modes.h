#pragma once
// After a save is loaded: the screen darkens, is rebuilt from the loaded state and
// brightens again, then whatever ran when the game was saved resumes.
#include <cstdint>

#include "game/engine.h"

namespace lv::game {

// Ticks of the after-load screen: 10 darkening, the rebuild, 12 brightening, the end.
inline constexpr int kAfterLoadTicks = 24;

// Whether a save may carry this mode_id: an instruction number, or one of the modes the
// after-load screen knows how to resume.
bool saveable_mode(uint8_t mode_id);

// Keeps the loaded mode_id: tints, rebuilds and resumes by it.
bool after_load(Engine& e);
// A stop shown again by rollback: the screen is rebuilt at once, without the load's fade
// (a step back is one click, not a change of game), and resumes as after a load.
bool after_rollback(Engine& e);
// mode_id 17 resumed: the message is written again at the player's speed, then the
// click wait.
bool text_redraw_after_load(Engine& e);

// The tint toward black on after-load tick a (0..22), 0 for none.
int after_load_darkness(int a);

}  // namespace lv::game
