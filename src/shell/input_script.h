#pragma once
// The headless run's input file: one event per line, "TICK verb args".
//   TICK click X Y | rclick X Y     move there, press on that tick, release on the next
//   TICK mousedown X Y | mouseup X Y left button, one edge each
//   TICK move X Y
//   TICK key NAME                   press, then release on the next tick
//   TICK keydown NAME | keyup NAME
//   TICK wheel N                    the mouse wheel turned N steps (positive up)
//   TICK answer yes|no|ok           answers the next message box
//   TICK menu ID|NAME               a menu command, as if picked from the menu bar
//   TICK dialog select N | double N an entry of the open dialog's list (0-based)
//   TICK dialog set ID TEXT         an edit's text, a check box, slider, spin or combo value
//   TICK dialog press ID|ok|cancel  a button
//   TICK dialog tab N               a page of a dialog with tabs
//   TICK debug flag normal|persistent|map N VALUE   sets a flag through the debug window
//   TICK debug jump I               jumps to entry I of the label table through it
//   TICK debug close                the writer closes the debug window
//   TICK pad connect NAME           plugs in a virtual pad (it can vibrate)
//   TICK pad button N               button N (0..31) of the last connected pad: press,
//                                   then release on the next tick
//   TICK pad buttondown N | buttonup N
//   TICK pad axis X Y               its stick, each -32768..32767 (0 0 = centred)
//   TICK pad disconnect             unplugs it
// Blank lines and lines starting with '#' are ignored.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace lv::shell {

// One line that drives the open dialog.
struct DialogAction {
    enum class Kind { Select, DoubleClick, Set, Press, Tab };
    Kind kind = Kind::Press;
    int control = 0;
    int value = 0;
    std::string text;  // Set: the rest of the line (UTF-8)
    int line = 0;      // in the input file, for messages
};

// One line that drives the debug window, through its controls as the writer would.
struct DebugAction {
    enum class Kind { Flag, Jump, Close };
    Kind kind = Kind::Flag;
    int radio = 0;       // Flag: the kind's radio button
    std::string number;  // Flag: what goes into the number and value edits
    std::string value;
    int index = 0;  // Jump: the entry of the label table
    int line = 0;   // in the input file, for messages
};

struct ScriptedInput {
    std::map<uint64_t, std::vector<platform::InputEvent>> events;  // by tick
    std::map<uint64_t, std::vector<platform::MessageBoxResult>> answers;
    std::map<uint64_t, std::vector<DialogAction>> dialog;
    std::map<uint64_t, std::vector<DebugAction>> debug;
};

// The command number of a menu name (new, save, load, hide, fullscreen, exit, settings,
// version, skip, title) or of a number written out; -1 when neither.
int menu_command(const std::string& name);

// Sends one dialog line to `dialog` as the player's action.
void apply_dialog_action(const DialogAction& action, platform::Dialog& dialog);

// Sends one debug line to the debug window. False (with the reason in `error`) when the
// window does not take it: a label index outside the table.
bool apply_debug_action(const DebugAction& action, platform::Dialog& window, std::string& error);

// Virtual-key number of a key name (RETURN, SPACE, ESCAPE, SHIFT, CONTROL, ALT, UP,
// DOWN, LEFT, RIGHT, PAGEUP, PAGEDOWN, F1..F12, A..Z, 0..9), or -1.
int key_code(const std::string& name);

// Parses the file's text. On error returns false with "line N: what" in `error`.
bool parse_input_script(const std::string& text, ScriptedInput& out, std::string& error);

}  // namespace lv::shell
