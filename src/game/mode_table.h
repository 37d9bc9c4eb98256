#pragma once
// The modes, one row each: the number it runs as (mode_id), its function, its debug
// text, whether it paces itself and how a save that holds its number resumes. The tick,
// the dispatcher, the after-load screen and the state file take what they need from here;
// a new mode is one row (and, when it keeps anything, one struct in mode_state.h).
#include <cstdint>

#include "game/engine.h"

namespace lv::game {

// What the after-load screen does with a save that holds a mode's number.
enum class OnLoad : uint8_t {
    NotSaved,         // no save holds it, or another row with its number resumes it
    Rerun,            // the mode is installed again
    MapScreen,        // the map's pictures are rebuilt, then the mode is installed again
    Message,          // the text from its start and its voice again, then `resume_with`
    NextInstruction,  // the script goes on at the saved position
};

// The mode runs under the number the mode before it left.
inline constexpr int16_t kKeepsNumber = -1;

struct ModeRow {
    GameMode run = nullptr;
    int16_t id = kKeepsNumber;     // mode_id while it runs
    const char* status = nullptr;  // debug text (UTF-8) before each run; null: its own
    bool paces_itself = false;     // the tick adds no frame wait after it
    OnLoad on_load = OnLoad::NotSaved;
    GameMode resume_with = nullptr;  // for OnLoad::Message; null: `run`
};

// The row of instruction `opcode`; bytes beyond the instruction set get the row that
// stops the script.
const ModeRow& instruction_mode(uint8_t opcode);
// The row that runs `run`: the mode's own, or for a handler shared by several opcodes
// the first of them (the dispatcher installs those by opcode). Null: not a mode.
const ModeRow* find_mode(GameMode run);
// The row that resumes a save holding `id`; null when no save may hold it.
const ModeRow* resume_mode(uint8_t id);
// Whether the mode running as `id` waits for its frames itself.
bool paces_itself(uint8_t id);

}  // namespace lv::game
