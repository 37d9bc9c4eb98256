#pragma once
// The dialog and debug lines of the input file acted out on the open dialog and the debug
// window, through their controls as the player and the writer would.
#include <string>

#include "platform/dialog.h"
#include "shell/input_script.h"

namespace lv::shell {

// Sends one dialog line to `dialog` as the player's action.
void apply_dialog_action(const DialogAction& action, platform::Dialog& dialog);

// Sends one debug line to the debug window. False (with the reason in `error`) when the
// window does not take it: a label index outside the table.
bool apply_debug_action(const DebugAction& action, platform::Dialog& window, std::string& error);

}  // namespace lv::shell
