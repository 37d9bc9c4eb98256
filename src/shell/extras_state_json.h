#pragma once
// The picture gallery's and the music room's part of the headless state file.
#include "persist/json_writer.h"

namespace lv {
class Engine;
}

namespace lv::shell {

void write_extras_state_json(Engine& e, persist::JsonWriter& j);

}  // namespace lv::shell
