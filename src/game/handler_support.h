#pragma once
// What every instruction handler shares: the end of the handler protocol, the debug
// status text from the instruction table, and the checks that turn bad script data
// into a stopped script instead of a wrong result.
#include <cstdint>
#include <string>

#include "game/dispatcher.h"
#include "game/engine.h"
#include "script/flag_store.h"

namespace lv::game {

// Formats the instruction's debug text (printf-style, from the instruction table) into
// debug_status while the debug window is on. String arguments are Shift-JIS.
void write_debug_text(Engine& e, uint8_t opcode, ...);

// True when the operands just read ran past the end of the code; the script has then
// been stopped.
bool operands_overran(Engine& e);

// The last step of an immediate instruction: set the execute flag, fetch the next one.
inline bool continue_script(Engine& e) {
    e.execute_flag = true;
    dispatch_next(e);
    return false;
}

// A flag index from the script; outside 0..1999 the script is stopped.
bool check_flag_index(Engine& e, int64_t index, const char* what);

// "ラベル L : オフセット k" for fault messages.
std::string position_text(const script::ScriptPosition& p);

}  // namespace lv::game
