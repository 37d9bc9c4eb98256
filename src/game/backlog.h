#pragma once
// The backlog: at a click wait the wheel turned up (or Page Up) shows the last messages
// over the picture. The wheel, the Up and Down keys and Page Up / Page Down scroll it, one
// entry or one screen at a time; a click on a voiced entry plays its voice again; the wheel
// turned down past the newest entry, a right click (any cancel input) or Escape closes it,
// and the picture comes back as it was. A double click or Enter on an entry takes the story
// back to that message (rollback.h). While it is open the game does not go on.
#include <optional>

#include "game/engine.h"

namespace lv::game {

// Opens the backlog over the screen as it is now, the newest entry at the bottom or, given
// `top`, that entry first (as far as the log scrolls); false (nothing happens) while it is
// open or when the log is empty.
bool open_backlog(Engine& e, std::optional<int> top = std::nullopt);
// One tick while it is open: scrolling, replay and closing.
void backlog_tick(Engine& e);
// Closes it: the picture comes back and the voice channel is where it was.
void close_backlog(Engine& e);
// The game is being replaced (reset, load): it just goes, nothing is restored.
void discard_backlog(Engine& e);

}  // namespace lv::game
