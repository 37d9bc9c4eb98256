#pragma once
// One handler per opcode, each with the GameMode signature. They are reached only
// through their rows of the mode table (mode_table.h) and the engine's current mode.
#include "game/engine.h"

namespace lv::game {

bool op_nop(Engine& e);
bool op_unassigned(Engine& e);
// Stands for an instruction whose subsystem is not built yet: reads the operands and,
// when it would act, stops the script with a report.
bool op_not_available(Engine& e);

bool op_push(Engine& e);
bool op_drop(Engine& e);
bool op_add(Engine& e);
bool op_sub(Engine& e);
bool op_equal(Engine& e);
bool op_greater(Engine& e);
bool op_less(Engine& e);
bool op_and(Engine& e);
bool op_or(Engine& e);
bool op_not(Engine& e);
bool op_if_true(Engine& e);
bool op_if_false(Engine& e);

bool op_push_flag(Engine& e);
bool op_pop_flag(Engine& e);
bool op_push_persistent(Engine& e);
bool op_pop_persistent(Engine& e);

bool op_goto_label(Engine& e);
bool op_call_label(Engine& e);
bool op_return_label(Engine& e);
bool op_end(Engine& e);

bool op_system_call(Engine& e);

// Installed by the dispatcher for opcode bytes 39..255.
bool op_invalid(Engine& e);

}  // namespace lv::game
