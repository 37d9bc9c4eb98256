#pragma once
// The interpreter's part of the headless state dump.
#include "game/engine.h"
#include "persist/json_writer.h"

namespace lv::shell {

// Writes one JSON object: the script position (label and offset), execute_flag, both
// stacks (bottom first), the non-zero flags of each kind as {"index": value}, the size of
// read_map, skip_read, line_read, the last fault and the debug status text, all in UTF-8.
void write_script_state_json(const Engine& e, persist::JsonWriter& j);

}  // namespace lv::shell
