#pragma once
// The interpreter's entry points on the engine. There is no interpreter loop: the
// dispatcher reads the next opcode and installs that instruction's handler as the
// engine's current mode; immediate handlers dispatch again and return false, so a run
// of them executes within one tick, and handlers that need time install a mode that
// dispatches when it is done.
#include <string>

#include "game/engine.h"
#include "script/instruction_set.h"

namespace lv::game {

// Installs the handler of the next instruction, updates line_read and may turn
// skip_read off. Always returns true.
bool dispatch_next(Engine& e);

// Marks the current position (just after the opcode) read; returns whether it was read
// before. With the TEXT_SKIP debug setting every position counts as read and the
// record does not change.
bool record_read(Engine& e);

// The interpreter's part of a game-state reset: both stacks empty, execute_flag set,
// no fault pending.
void reset_interpreter(Engine& e);

// Stops the script the way END does and tells the player once, in a "確認" box, what
// went wrong and where (the label and offset of the faulting instruction). `fault` is
// UTF-8. Returns true, so a handler can end the tick with `return stop_script(...)`.
bool stop_script(Engine& e, const std::string& fault);

}  // namespace lv::game
