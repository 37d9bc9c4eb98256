#pragma once
// A place in the scenario: a label number and the offset from the label's first
// instruction (persist/saved_position.h says why, and why the type lives there).
#include "persist/saved_position.h"

namespace lv::script {

using ScriptPosition = persist::SavedPosition;

}  // namespace lv::script
