#pragma once
// The headless run's input file: one event per line, "TICK verb args".
//   TICK click X Y | rclick X Y     move there, press on that tick, release on the next
//   TICK mousedown X Y | mouseup X Y left button, one edge each
//   TICK move X Y
//   TICK key NAME                   press, then release on the next tick
//   TICK keydown NAME | keyup NAME
//   TICK answer yes|no|ok           answers the next message box
// Blank lines and lines starting with '#' are ignored.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lv::shell {

struct ScriptedInput {
    std::map<uint64_t, std::vector<platform::InputEvent>> events;  // by tick
    std::map<uint64_t, std::vector<platform::MessageBoxResult>> answers;
};

// Virtual-key number of a key name (RETURN, SPACE, ESCAPE, SHIFT, CONTROL, ALT, UP,
// DOWN, LEFT, RIGHT, F1..F12, A..Z, 0..9), or -1.
int key_code(const std::string& name);

// Parses the file's text. On error returns false with "line N: what" in `error`.
bool parse_input_script(const std::string& text, ScriptedInput& out, std::string& error);

}  // namespace lv::shell
