#pragma once
// The headless run's input file: one event per line, "TICK verb operands", for example
// "12 click 300 200" or "40 dialog set 1007 IPA明朝". The verbs are the table of
// input_verbs(), each with its operands and a line of help; docs/headless.md tells them in
// full, and a test keeps its table and this one the same. `menu` takes a command number or
// a name of menu_names(): new, save, load, hide, fullscreen, exit, settings, version, skip,
// title, auto, quicksave, quickload, screenshot, clipboard, stdout, back. Blank lines and lines
// starting with '#' are ignored.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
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

// An answer for a message box and the line that gave it.
struct ScriptedAnswer {
    platform::MessageBoxResult answer = platform::MessageBoxResult::Ok;
    int line = 0;
    bool operator==(platform::MessageBoxResult r) const { return answer == r; }
};

struct ScriptedInput {
    std::map<uint64_t, std::vector<platform::InputEvent>> events;  // by tick
    std::map<uint64_t, std::vector<ScriptedAnswer>> answers;
    std::map<uint64_t, std::vector<DialogAction>> dialog;
    std::map<uint64_t, std::vector<DebugAction>> debug;
};

// One line of the file while it is read (input_script.cpp holds it).
struct InputLine;

// One kind of line: its verb ("click", or two words, "dialog set"), its operands as the
// documentation writes them, what reads it, and what it does in one line.
struct InputVerb {
    // False: an error, set through the line.
    using Reader = bool (*)(InputLine& line);
    std::string_view name;
    std::string_view operands;
    Reader read;
    std::string_view help;
};

// Every verb. The kinds of a two-word verb come in the order its error message lists them.
std::span<const InputVerb> input_verbs();

// A menu command's name in the file.
struct MenuName {
    std::string_view name;
    int command;
};
std::span<const MenuName> menu_names();

// The command number of a menu name (menu_names()) or of a number written out; -1 when
// neither.
int menu_command(const std::string& name);

// Virtual-key number of a key name (RETURN, SPACE, ESCAPE, SHIFT, CONTROL, ALT, UP,
// DOWN, LEFT, RIGHT, PAGEUP, PAGEDOWN, F1..F12, A..Z, 0..9), or -1.
int key_code(const std::string& name);

// Parses the file's text. On error returns false with "line N: what" in `error`.
bool parse_input_script(const std::string& text, ScriptedInput& out, std::string& error);

}  // namespace lv::shell
