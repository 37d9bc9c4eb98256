/*
 * Reads the headless run's input file, line by line, into ScriptedInput. Mouse, key, wheel, menu,
 * rollback and pad lines become InputEvents keyed by tick. Answer, dialog and debug lines go to
 * their own per-tick lists. parse_input_script splits each line into words, checks the leading
 * tick and picks a reader from the kVerbs table, matching one- or two-word verbs. Each reader
 * checks its operands, appends its entries and reports failures as "line N: what". Verbs that
 * press and release (click, rclick, key, pad button) put the release on the next tick. A PadStack
 * shared by the whole file numbers the connected pads and decides which pad later pad lines act
 * on.
 */
#include "shell/input_script.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "dialogs/debug_window.h"
#include "game/menu_model.h"

namespace lv::shell {

using platform::InputEvent;
namespace vk = platform::vk;

// Uppercases the name first, so "return", "Return" and "RETURN" all match. Named keys are tried
// first; then a single letter or digit maps to its own uppercase character code, so "a" gives 65.
int key_code(const std::string& raw) {
    std::string name;
    for (char c : raw) name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static const std::map<std::string, int> named = {
        {"RETURN", vk::Return}, {"ENTER", vk::Return}, {"SPACE", vk::Space},
        {"ESCAPE", vk::Escape}, {"SHIFT", vk::Shift},  {"CONTROL", vk::Control},
        {"CTRL", vk::Control},  {"ALT", vk::Menu},     {"UP", vk::Up},
        {"DOWN", vk::Down},     {"LEFT", vk::Left},    {"RIGHT", vk::Right},
        {"BACK", vk::Back},     {"PAGEUP", vk::Prior}, {"PAGEDOWN", vk::Next}};
    if (auto it = named.find(name); it != named.end()) return it->second;
    if (name.size() == 1 &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    // "F" followed by 1..12 maps onto consecutive codes from vk::F1, so F5 gives F1 + 4. "F13" and
    // "F1X" fall through to -1, while a lone "F" was already taken as the letter.
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12)
            return vk::F1 + n - 1;
    }
    return -1;
}

namespace {

// Succeeds only when the whole string is a decimal integer that fits long long. "12x", an empty
// string, a leading '+' and overflow all fail.
bool to_int(const std::string& s, long long& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size();
}

InputEvent mouse(InputEvent::Type t, int vk_code, int x, int y) {
    InputEvent e;
    e.type = t;
    e.vk = vk_code;
    e.x = x;
    e.y = y;
    return e;
}
InputEvent key(InputEvent::Type t, int vk_code) {
    InputEvent e;
    e.type = t;
    e.vk = vk_code;
    return e;
}

}  // namespace

// Everything a reader needs for one line. The references tie it to the parse's shared output, pad
// stack and error text, so a reader only returns a bool.
struct InputLine {
    // Virtual pads by id, the last connected (and still attached) on top: the pad lines
    // act on that one.
    struct PadStack {
        std::vector<int> attached;
        int next_id = 1;
    };

    const std::string& text;         // the whole line, for operands that keep their spaces
    std::vector<std::string> words;  // the tick, the verb, the operands
    int number = 0;                  // in the file
    uint64_t tick = 0;
    ScriptedInput& out;
    PadStack& pads;
    std::string& error;

    // Callers rely on parse_input_script having already checked that the line has at least two
    // words.
    const std::string& verb() const { return words[1]; }
    // The word after the verb's first, "" when there is none.
    std::string second() const { return words.size() > 2 ? words[2] : ""; }
    // The map's operator[] creates a tick's list on first use, so a new tick needs no setup.
    std::vector<InputEvent>& events() { return out.events[tick]; }
    // Releases land on tick + 1 in file order, so their place among that tick's events depends on
    // where its other lines stand in the file.
    std::vector<InputEvent>& next_events() { return out.events[tick + 1]; }
    bool fail(const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    }
};

namespace {

// click, rclick, mousedown, mouseup, move
bool read_mouse(InputLine& l) {
    const auto& w = l.words;
    const std::string& verb = l.verb();
    long long x = 0, y = 0;
    if (w.size() != 4 || !to_int(w[2], x) || !to_int(w[3], y)) return l.fail(verb + " needs X Y");
    // Every verb except rclick uses the left button; move computes it too but sends no button
    // event.
    const int b = verb == "rclick" ? vk::RButton : vk::LButton;
    const int xi = static_cast<int>(x), yi = static_cast<int>(y);
    auto& evs = l.events();
    // Every mouse line moves first, so the press or release happens at the stated point. "12 click
    // 300 200" gives a move and a press at tick 12 and a release at tick 13.
    evs.push_back(mouse(InputEvent::Type::MouseMove, 0, xi, yi));
    if (verb == "mousedown" || verb == "click" || verb == "rclick")
        evs.push_back(mouse(InputEvent::Type::MouseDown, b, xi, yi));
    if (verb == "mouseup") evs.push_back(mouse(InputEvent::Type::MouseUp, b, xi, yi));
    if (verb == "click" || verb == "rclick")
        l.next_events().push_back(mouse(InputEvent::Type::MouseUp, b, xi, yi));
    return true;
}

// key, keydown, keyup
bool read_key(InputLine& l) {
    const auto& w = l.words;
    const std::string& verb = l.verb();
    if (w.size() != 3) return l.fail(verb + " needs a key name");
    const int code = key_code(w[2]);
    if (code < 0) return l.fail("unknown key '" + w[2] + "'");
    // key and keydown press on this tick and keyup only releases; key also queues the release on
    // the next tick.
    if (verb != "keyup") l.events().push_back(key(InputEvent::Type::KeyDown, code));
    if (verb == "keyup") l.events().push_back(key(InputEvent::Type::KeyUp, code));
    if (verb == "key") l.next_events().push_back(key(InputEvent::Type::KeyUp, code));
    return true;
}

bool read_wheel(InputLine& l) {
    const auto& w = l.words;
    long long n = 0;
    // Zero steps and magnitudes over 1000 are refused; the sign gives the direction, with positive
    // meaning up.
    if (w.size() != 3 || !to_int(w[2], n) || n == 0 || n < -1000 || n > 1000)
        return l.fail("wheel needs N steps, -1000..1000 and not 0 (positive up)");
    InputEvent e;
    e.type = InputEvent::Type::MouseWheel;
    e.value = static_cast<int>(n);
    l.events().push_back(e);
    return true;
}

// Rollback: N stops back or forward, each as the 表示 menu's item (or a click at a stop
// gone back to) would take it, all before the tick.
bool read_steps(InputLine& l) {
    const auto& w = l.words;
    long long n = 0;
    if (w.size() != 3 || !to_int(w[2], n) || n < 1 || n > 1000)
        return l.fail(w[1] + " needs N stops, 1..1000");
    InputEvent e;
    e.type = InputEvent::Type::Command;
    // "back 3" pushes three RollBack commands onto the same tick, one per stop.
    e.command = w[1] == "back" ? game::cmd::RollBack : game::cmd::RollForward;
    for (long long i = 0; i < n; ++i) l.events().push_back(e);
    return true;
}

bool read_answer(InputLine& l) {
    const auto& w = l.words;
    if (w.size() != 3) return l.fail("answer needs yes, no or ok");
    platform::MessageBoxResult r;
    if (w[2] == "yes")
        r = platform::MessageBoxResult::Yes;
    else if (w[2] == "no")
        r = platform::MessageBoxResult::No;
    else if (w[2] == "ok")
        r = platform::MessageBoxResult::Ok;
    else
        return l.fail("answer needs yes, no or ok");
    // Each answer keeps its line number next to the result, in file order within its tick.
    l.out.answers[l.tick].push_back({r, l.number});
    return true;
}

bool read_menu(InputLine& l) {
    const auto& w = l.words;
    if (w.size() != 3) return l.fail("menu needs a command");
    // Accepts either a name from kMenuNames or a command number written out.
    const int command = menu_command(w[2]);
    if (command < 0) return l.fail("unknown menu command '" + w[2] + "'");
    // A pick from the bar opens its menu first, as the player's pointer does.
    InputEvent entered;
    entered.type = InputEvent::Type::MenuEntered;
    l.events().push_back(entered);
    InputEvent e;
    e.type = InputEvent::Type::Command;
    e.command = command;
    l.events().push_back(e);
    return true;
}

DialogAction dialog_action(const InputLine& l, DialogAction::Kind kind) {
    DialogAction a;
    a.kind = kind;
    a.line = l.number;
    return a;
}

// dialog select, dialog double, dialog tab
bool read_dialog_number(InputLine& l) {
    const auto& w = l.words;
    const std::string& what = w[2];
    long long n = 0;
    // w[2] exists because reader_of only matches "dialog X" when a second word is present. Any
    // kind other than select or double falls to Tab, which only "dialog tab" reaches.
    if (w.size() != 4 || !to_int(w[3], n)) return l.fail("dialog " + what + " needs N");
    DialogAction a = dialog_action(l, what == "select"   ? DialogAction::Kind::Select
                                      : what == "double" ? DialogAction::Kind::DoubleClick
                                                         : DialogAction::Kind::Tab);
    a.value = static_cast<int>(n);
    l.out.dialog[l.tick].push_back(std::move(a));
    return true;
}

bool read_dialog_press(InputLine& l) {
    const auto& w = l.words;
    if (w.size() != 4) return l.fail("dialog press needs a control");
    DialogAction a = dialog_action(l, DialogAction::Kind::Press);
    long long n = 0;
    // ok and cancel map to platform::kIdOk and kIdCancel; any other word must be a whole integer.
    if (w[3] == "ok")
        a.control = platform::kIdOk;
    else if (w[3] == "cancel")
        a.control = platform::kIdCancel;
    else if (to_int(w[3], n))
        a.control = static_cast<int>(n);
    else
        return l.fail("dialog press needs a control number, ok or cancel");
    l.out.dialog[l.tick].push_back(std::move(a));
    return true;
}

bool read_dialog_set(InputLine& l) {
    const auto& w = l.words;
    long long n = 0;
    if (w.size() < 4 || !to_int(w[3], n)) return l.fail("dialog set needs ID and a value");
    DialogAction a = dialog_action(l, DialogAction::Kind::Set);
    a.control = static_cast<int>(n);
    // The text is the rest of the line after the control number, spaces kept.
    const std::string& line = l.text;
    // Searches for the control number only after the first "set", so "40 dialog set 1007 IPA明朝"
    // gives control 1007 and text "IPA明朝".
    const size_t id_at = line.find(w[3], line.find("set") + 3);
    size_t from = id_at + w[3].size();
    // Only one separating space is dropped; any further leading spaces stay part of the text.
    if (from < line.size() && line[from] == ' ') ++from;
    a.text = from < line.size() ? line.substr(from) : "";
    // Drops the carriage return left at the end of a CRLF line.
    if (!a.text.empty() && a.text.back() == '\r') a.text.pop_back();
    long long v = 0;
    // When the whole text is an integer it also sets value, so one line serves both numeric and
    // text controls: "12" gives value 12 and text "12".
    if (to_int(a.text, v)) a.value = static_cast<int>(v);
    l.out.dialog[l.tick].push_back(std::move(a));
    return true;
}

DebugAction debug_action(const InputLine& l, DebugAction::Kind kind) {
    DebugAction a;
    a.kind = kind;
    a.line = l.number;
    return a;
}

bool read_debug_flag(InputLine& l) {
    const auto& w = l.words;
    long long n = 0, v = 0;
    // The line must be exactly "debug flag KIND N VALUE". N and VALUE must parse as integers, but
    // the original words are what goes into the window's edits.
    if (w.size() != 6 || !to_int(w[4], n) || !to_int(w[5], v))
        return l.fail("debug flag needs normal, persistent or map, N and VALUE");
    namespace id = dialogs::debug_id;
    DebugAction a = debug_action(l, DebugAction::Kind::Flag);
    a.radio = w[3] == "normal"       ? id::kNormal
              : w[3] == "persistent" ? id::kPersistent
              : w[3] == "map"        ? id::kMap
                                     : 0;
    // An unknown kind leaves radio at 0, and that is what marks it invalid.
    if (!a.radio) return l.fail("debug flag needs normal, persistent or map");
    a.number = w[4];
    a.value = w[5];
    l.out.debug[l.tick].push_back(std::move(a));
    return true;
}

bool read_debug_jump(InputLine& l) {
    const auto& w = l.words;
    long long n = 0;
    // The index only has to fit 0..65535 here; whether the table has that entry is found out when
    // the window takes it.
    if (w.size() != 4 || !to_int(w[3], n) || n < 0 || n > 0xFFFF)
        return l.fail("debug jump needs a label table index I (0-based)");
    DebugAction a = debug_action(l, DebugAction::Kind::Jump);
    a.index = static_cast<int>(n);
    l.out.debug[l.tick].push_back(std::move(a));
    return true;
}

bool read_debug_close(InputLine& l) {
    if (l.words.size() != 3) return l.fail("debug close takes nothing more");
    l.out.debug[l.tick].push_back(debug_action(l, DebugAction::Kind::Close));
    return true;
}

bool read_pad_connect(InputLine& l) {
    const auto& w = l.words;
    if (w.size() < 4) return l.fail("pad connect needs a name");
    InputEvent e;
    e.type = InputEvent::Type::PadConnected;
    // Ids count up from 1 over the whole file and are not reused after a disconnect.
    e.pad = l.pads.next_id++;
    // The name is the rest of the line, spaces kept.
    const std::string& line = l.text;
    // The name starts at the first name word found after "connect" and keeps its inner spaces;
    // trailing spaces and carriage returns are trimmed.
    e.name = line.substr(line.find(w[3], line.find("connect") + 7));
    while (!e.name.empty() && (e.name.back() == '\r' || e.name.back() == ' ')) e.name.pop_back();
    l.pads.attached.push_back(e.pad);
    l.events().push_back(std::move(e));
    return true;
}

// An event of the pad the line acts on; false when no pad is attached.
bool pad_event(InputLine& l, InputEvent& e) {
    // With no pad attached, the line is refused before its operands are checked.
    if (l.pads.attached.empty()) return l.fail("pad " + l.second() + " with no pad connected");
    e.pad = l.pads.attached.back();
    return true;
}

bool read_pad_disconnect(InputLine& l) {
    InputEvent e;
    if (!pad_event(l, e)) return false;
    if (l.words.size() != 3) return l.fail("pad disconnect takes nothing more");
    e.type = InputEvent::Type::PadDisconnected;
    // Popping the top makes the previously connected pad that is still attached the target of
    // later pad lines.
    l.pads.attached.pop_back();
    l.events().push_back(e);
    return true;
}

// pad button, pad buttondown, pad buttonup
bool read_pad_button(InputLine& l) {
    const auto& w = l.words;
    const std::string& what = w[2];
    InputEvent e;
    if (!pad_event(l, e)) return false;
    long long n = 0;
    if (w.size() != 4 || !to_int(w[3], n) || n < 0 || n > 31)
        return l.fail("pad " + what + " needs a button 0..31");
    e.button = static_cast<int>(n);
    e.type = what == "buttonup" ? InputEvent::Type::PadButtonUp : InputEvent::Type::PadButtonDown;
    l.events().push_back(e);
    // "pad button" presses now and releases the same button on the next tick.
    if (what == "button") {
        e.type = InputEvent::Type::PadButtonUp;
        l.next_events().push_back(e);
    }
    return true;
}

bool read_pad_axis(InputLine& l) {
    const auto& w = l.words;
    InputEvent e;
    if (!pad_event(l, e)) return false;
    long long x = 0, y = 0;
    if (w.size() != 5 || !to_int(w[3], x) || !to_int(w[4], y) || x < -32768 || x > 32767 ||
        y < -32768 || y > 32767)
        return l.fail("pad axis needs X Y in -32768..32767");
    e.type = InputEvent::Type::PadAxis;
    e.axis = 0;
    // The stick becomes two PadAxis events, axis 0 for X and then axis 1 for Y, each value passed
    // through platform::stick_position.
    e.value = platform::stick_position(static_cast<int>(x));
    l.events().push_back(e);
    e.axis = 1;
    e.value = platform::stick_position(static_cast<int>(y));
    l.events().push_back(e);
    return true;
}

// kinds_of lists a verb's second words in this table's order, so dialog gives "select, double,
// set, press or tab".
constexpr InputVerb kVerbs[] = {
    {"click", "X Y", read_mouse, "move there, press the left button, release it on the next tick"},
    {"rclick", "X Y", read_mouse, "the same with the right button"},
    {"mousedown", "X Y", read_mouse, "move there and press the left button"},
    {"mouseup", "X Y", read_mouse, "move there and release the left button"},
    {"move", "X Y", read_mouse, "move the mouse"},
    {"key", "NAME", read_key, "press the key, release it on the next tick"},
    {"keydown", "NAME", read_key, "press the key"},
    {"keyup", "NAME", read_key, "release the key"},
    {"wheel", "N", read_wheel, "turn the mouse wheel N steps, positive up"},
    {"answer", "yes|no|ok", read_answer, "answer the next message box"},
    {"back", "N", read_steps, "take the story N stops back"},
    {"forward", "N", read_steps, "take the story N recorded stops forward again"},
    {"menu", "ID", read_menu, "pick a menu command by number or name, as from the menu bar"},
    {"dialog select", "N", read_dialog_number, "select entry N of the open dialog's list"},
    {"dialog double", "N", read_dialog_number, "double-click entry N of the list"},
    {"dialog set", "ID TEXT", read_dialog_set, "set a control's text or value"},
    {"dialog press", "ID", read_dialog_press, "press a button; ok and cancel name 1 and 2"},
    {"dialog tab", "N", read_dialog_number, "show page N of a dialog with tabs"},
    {"debug flag", "normal|persistent|map N VALUE", read_debug_flag,
     "set a flag through the debug window"},
    {"debug jump", "I", read_debug_jump, "jump to entry I of the label table through it"},
    {"debug close", "", read_debug_close, "close the debug window"},
    {"pad connect", "NAME", read_pad_connect, "plug in a virtual pad that can vibrate"},
    {"pad disconnect", "", read_pad_disconnect, "unplug the last pad connected"},
    {"pad button", "N", read_pad_button, "press button N (0..31), release it on the next tick"},
    {"pad buttondown", "N", read_pad_button, "press button N"},
    {"pad buttonup", "N", read_pad_button, "release button N"},
    {"pad axis", "X Y", read_pad_axis, "put the stick at X Y, each -32768..32767"},
};

// "dialog needs select, double, set, press or tab": the second words of a verb's kinds.
std::string kinds_of(std::string_view first) {
    std::vector<std::string_view> kinds;
    // Keeps the second word of each entry that starts with `first` followed by a space.
    for (const InputVerb& v : kVerbs)
        if (v.name.size() > first.size() && v.name.starts_with(first) &&
            v.name[first.size()] == ' ')
            kinds.push_back(v.name.substr(first.size() + 1));
    std::string list;
    for (size_t i = 0; i < kinds.size(); ++i) {
        // Joins with commas and puts "or" before the last: three kinds give "a, b or c", and a
        // single kind gives just "a".
        if (i > 0) list += i + 1 == kinds.size() ? " or " : ", ";
        list += kinds[i];
    }
    return list;
}

// A line of a two-word verb whose second word is missing or none of its kinds.
bool read_unknown_kind(InputLine& l) {
    const std::string& verb = l.verb();
    // When a second word is given, dialog names it as unknown. For pad, an attached pad is
    // required first, so "pad foo" with no pad reports the missing pad instead.
    if (verb == "dialog" && l.words.size() >= 3)
        return l.fail("unknown dialog action '" + l.words[2] + "'");
    InputEvent e;
    if (verb == "pad" && !pad_event(l, e)) return false;
    return l.fail(verb + " needs " + kinds_of(verb));
}

// The reader of the line's verb; null for an event no verb names.
InputVerb::Reader reader_of(const InputLine& l) {
    const std::string& first = l.verb();
    // With no second word this becomes "dialog ", which matches no entry.
    const std::string both = first + " " + l.second();
    bool two_words = false;
    for (const InputVerb& v : kVerbs) {
        if (v.name == first || v.name == both) return v.read;
        // Records whether `first` begins any two-word verb, so "dialog" alone or with a bad kind
        // gets read_unknown_kind instead of null.
        two_words = two_words || v.name.starts_with(first + " ");
    }
    return two_words ? read_unknown_kind : nullptr;
}

// menu_command tries these names before numbers; "back" here is the RollBack command.
constexpr MenuName kMenuNames[] = {
    {"new", game::cmd::NewGame},
    {"save", game::cmd::Save},
    {"load", game::cmd::Load},
    {"hide", game::cmd::HideWindow},
    {"fullscreen", game::cmd::FullScreen},
    {"exit", game::cmd::Exit},
    {"settings", game::cmd::Settings},
    {"version", game::cmd::Version},
    {"skip", game::cmd::SkipRead},
    {"title", game::cmd::ReturnToTitle},
    {"auto", game::cmd::AutoAdvance},
    {"quicksave", game::cmd::QuickSave},
    {"quickload", game::cmd::QuickLoad},
    {"screenshot", game::cmd::Screenshot},
    {"clipboard", game::cmd::TextToClipboard},
    {"stdout", game::cmd::TextToStdout},
    {"back", game::cmd::RollBack},
};

}  // namespace

std::span<const InputVerb> input_verbs() {
    return kVerbs;
}

std::span<const MenuName> menu_names() {
    return kMenuNames;
}

int menu_command(const std::string& name) {
    for (const MenuName& m : kMenuNames)
        if (name == m.name) return m.command;
    long long v = 0;
    // Numbers count only in 1..65535; 0, negatives and larger values give -1.
    if (to_int(name, v) && v > 0 && v < 65536) return static_cast<int>(v);
    return -1;
}

bool parse_input_script(const std::string& text, ScriptedInput& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    InputLine::PadStack pads;
    while (std::getline(in, line)) {
        ++number;
        // Each line gets a fresh InputLine, while out, pads and error are shared, so pad state
        // carries from line to line.
        InputLine l{line, {}, number, 0, out, pads, error};
        std::istringstream words(line);
        for (std::string s; words >> s;) l.words.push_back(s);
        // Skips a line when it is blank or its first word starts with '#'; a '#' later in the line
        // is not a comment.
        if (l.words.empty() || l.words[0][0] == '#') continue;
        long long tick = 0;
        // Ticks need not be in order in the file; entries gather into the per-tick maps wherever
        // they appear.
        if (!to_int(l.words[0], tick) || tick < 0)
            return l.fail("expected a tick number, got '" + l.words[0] + "'");
        if (l.words.size() < 2) return l.fail("missing event");
        l.tick = static_cast<uint64_t>(tick);
        const auto read = reader_of(l);
        if (!read) return l.fail("unknown event '" + l.verb() + "'");
        // Parsing stops at the first failing line, and entries already added to out stay there.
        if (!read(l)) return false;
    }
    return true;
}

}  // namespace lv::shell
