#pragma once
// The story's part of the headless state dump.
#include "game/engine.h"
#include "persist/json_writer.h"

namespace lv::shell {

// Writes one JSON object (texts in UTF-8): the choices with their numbers, the three
// layers (shown, index, name), the composed frame, the message window's kind, the click
// icon's counter, the date overlay, text_window_flag, the special effect's arguments and
// how many rows each content table holds.
void write_story_state_json(Engine& e, persist::JsonWriter& j);

}  // namespace lv::shell
