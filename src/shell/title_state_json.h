#pragma once
// The title screens' part of the headless state file.
#include "persist/json_writer.h"

namespace lv {
class Engine;
}

namespace lv::shell {

void write_title_state_json(Engine& e, persist::JsonWriter& j);

}  // namespace lv::shell
