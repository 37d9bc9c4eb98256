/*
 * Writes the map state as an empty JSON object.
 */
#include "modes/map_state_json.h"

#include "shell/engine.h"

namespace lv::modes {

void write_map_state_json(Engine&, shell::JsonWriter& j) { j.begin_object().end_object(); }

}  // namespace lv::modes
