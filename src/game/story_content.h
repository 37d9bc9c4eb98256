#pragma once
// Start-up step of the story: the game's content tables from content.toml in the game
// folder, and the speaker labels of the balloon window handed to the compositor.
#include "game/engine.h"

namespace lv::game {

// A missing file leaves the tables empty; a malformed one is reported in a "確認" box
// (naming the line) and the game goes on with empty tables.
void load_story_content(Engine& e);

}  // namespace lv::game
