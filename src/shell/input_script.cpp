#include "shell/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

#include "dialogs/debug_window.h"
#include "game/menu_model.h"

namespace lv::shell {

using platform::InputEvent;
namespace vk = platform::vk;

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
    if (name.size() >= 2 && name[0] == 'F') {
        int n = 0;
        auto [p, ec] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
        if (ec == std::errc() && p == name.data() + name.size() && n >= 1 && n <= 12)
            return vk::F1 + n - 1;
    }
    return -1;
}

namespace {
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

namespace {
// Virtual pads by id, the last connected (and still attached) on top: the pad lines
// act on that one.
struct PadStack {
    std::vector<int> attached;
    int next_id = 1;
};

template <typename Fail>
bool parse_pad_line(const std::vector<std::string>& w, const std::string& line, uint64_t t,
                    ScriptedInput& out, PadStack& pads, Fail& fail) {
    const std::string what = w.size() > 2 ? w[2] : "";
    auto& evs = out.events[t];
    InputEvent e;
    if (what == "connect") {
        if (w.size() < 4) return fail("pad connect needs a name");
        e.type = InputEvent::Type::PadConnected;
        e.pad = pads.next_id++;
        // The name is the rest of the line, spaces kept.
        e.name = line.substr(line.find(w[3], line.find("connect") + 7));
        while (!e.name.empty() && (e.name.back() == '\r' || e.name.back() == ' '))
            e.name.pop_back();
        pads.attached.push_back(e.pad);
        evs.push_back(std::move(e));
        return true;
    }
    if (pads.attached.empty()) return fail("pad " + what + " with no pad connected");
    e.pad = pads.attached.back();
    long long n = 0, x = 0, y = 0;
    if (what == "disconnect") {
        if (w.size() != 3) return fail("pad disconnect takes nothing more");
        e.type = InputEvent::Type::PadDisconnected;
        pads.attached.pop_back();
        evs.push_back(e);
    } else if (what == "button" || what == "buttondown" || what == "buttonup") {
        if (w.size() != 4 || !to_int(w[3], n) || n < 0 || n > 31)
            return fail("pad " + what + " needs a button 0..31");
        e.button = static_cast<int>(n);
        e.type =
            what == "buttonup" ? InputEvent::Type::PadButtonUp : InputEvent::Type::PadButtonDown;
        evs.push_back(e);
        if (what == "button") {
            e.type = InputEvent::Type::PadButtonUp;
            out.events[t + 1].push_back(e);
        }
    } else if (what == "axis") {
        if (w.size() != 5 || !to_int(w[3], x) || !to_int(w[4], y) || x < -32768 || x > 32767 ||
            y < -32768 || y > 32767)
            return fail("pad axis needs X Y in -32768..32767");
        e.type = InputEvent::Type::PadAxis;
        e.axis = 0;
        e.value = platform::stick_position(static_cast<int>(x));
        evs.push_back(e);
        e.axis = 1;
        e.value = platform::stick_position(static_cast<int>(y));
        evs.push_back(e);
    } else {
        return fail("pad needs connect, disconnect, button, buttondown, buttonup or axis");
    }
    return true;
}
}  // namespace

int menu_command(const std::string& name) {
    static const std::pair<const char*, int> names[] = {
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
        {"quicksave", game::cmd::QuickSave},
        {"quickload", game::cmd::QuickLoad},
        {"screenshot", game::cmd::Screenshot},
        {"clipboard", game::cmd::TextToClipboard},
        {"stdout", game::cmd::TextToStdout},
        {"auto", game::cmd::AutoAdvance},
    };
    for (const auto& [n, c] : names)
        if (name == n) return c;
    long long v = 0;
    if (to_int(name, v) && v > 0 && v < 65536) return static_cast<int>(v);
    return -1;
}

void apply_dialog_action(const DialogAction& a, platform::Dialog& dialog) {
    using platform::Notification;
    const platform::DialogView& view = dialog.view();
    const auto list_id = [&view] {
        for (const auto& c : view.controls)
            if (c.kind == platform::ControlKind::List) return c.id;
        return 0;
    };
    switch (a.kind) {
        case DialogAction::Kind::Select:
            dialog.notify(list_id(), Notification::Selected, a.value, "");
            break;
        case DialogAction::Kind::DoubleClick:
            dialog.notify(list_id(), Notification::DoubleClicked, a.value, "");
            break;
        case DialogAction::Kind::Set:
            dialog.notify(a.control, Notification::Changed, a.value, a.text);
            break;
        case DialogAction::Kind::Press:
            dialog.notify(a.control, Notification::Pressed, 0, "");
            break;
        case DialogAction::Kind::Tab:
            dialog.notify(0, Notification::TabChanged, a.value, "");
            break;
    }
}

bool apply_debug_action(const DebugAction& a, platform::Dialog& window, std::string& error) {
    using platform::Notification;
    namespace id = dialogs::debug_id;
    switch (a.kind) {
        case DebugAction::Kind::Flag:
            window.notify(id::kTabs, Notification::TabChanged, dialogs::DebugWindow::kFlags, "");
            window.notify(a.radio, Notification::Changed, 1, "");
            window.notify(id::kNumber, Notification::Changed, 0, a.number);
            window.notify(id::kValue, Notification::Changed, 0, a.value);
            window.notify(id::kAction, Notification::Pressed, 0, "");
            return true;
        case DebugAction::Kind::Jump: {
            window.notify(id::kTabs, Notification::TabChanged, dialogs::DebugWindow::kLabels, "");
            window.notify(id::kRange, Notification::Changed, a.index, "");
            const auto& controls = window.view().controls;
            const auto list = std::find_if(controls.begin(), controls.end(),
                                           [](const auto& c) { return c.id == id::kRange; });
            if (list == controls.end() || list->value != a.index) {
                error = "the label table has no entry " + std::to_string(a.index);
                return false;
            }
            window.notify(id::kAction, Notification::Pressed, 0, "");
            return true;
        }
        case DebugAction::Kind::Close:
            window.notify(platform::kIdCancel, Notification::Pressed, 0, "");
            return true;
    }
    return true;
}

bool parse_input_script(const std::string& text, ScriptedInput& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    PadStack pads;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        long long tick = 0;
        if (!to_int(w[0], tick) || tick < 0)
            return fail("expected a tick number, got '" + w[0] + "'");
        if (w.size() < 2) return fail("missing event");
        const std::string& verb = w[1];
        const uint64_t t = static_cast<uint64_t>(tick);
        auto& evs = out.events[t];
        if (verb == "click" || verb == "rclick" || verb == "mousedown" || verb == "mouseup" ||
            verb == "move") {
            long long x = 0, y = 0;
            if (w.size() != 4 || !to_int(w[2], x) || !to_int(w[3], y))
                return fail(verb + " needs X Y");
            const int b = verb == "rclick" ? vk::RButton : vk::LButton;
            const int xi = static_cast<int>(x), yi = static_cast<int>(y);
            if (verb == "move") {
                evs.push_back(mouse(InputEvent::Type::MouseMove, 0, xi, yi));
            } else if (verb == "mousedown") {
                evs.push_back(mouse(InputEvent::Type::MouseMove, 0, xi, yi));
                evs.push_back(mouse(InputEvent::Type::MouseDown, b, xi, yi));
            } else if (verb == "mouseup") {
                evs.push_back(mouse(InputEvent::Type::MouseMove, 0, xi, yi));
                evs.push_back(mouse(InputEvent::Type::MouseUp, b, xi, yi));
            } else {
                evs.push_back(mouse(InputEvent::Type::MouseMove, 0, xi, yi));
                evs.push_back(mouse(InputEvent::Type::MouseDown, b, xi, yi));
                out.events[t + 1].push_back(mouse(InputEvent::Type::MouseUp, b, xi, yi));
            }
        } else if (verb == "key" || verb == "keydown" || verb == "keyup") {
            if (w.size() != 3) return fail(verb + " needs a key name");
            const int code = key_code(w[2]);
            if (code < 0) return fail("unknown key '" + w[2] + "'");
            if (verb != "keyup") evs.push_back(key(InputEvent::Type::KeyDown, code));
            if (verb == "keyup") evs.push_back(key(InputEvent::Type::KeyUp, code));
            if (verb == "key") out.events[t + 1].push_back(key(InputEvent::Type::KeyUp, code));
        } else if (verb == "wheel") {
            long long n = 0;
            if (w.size() != 3 || !to_int(w[2], n) || n == 0 || n < -1000 || n > 1000)
                return fail("wheel needs N steps, -1000..1000 and not 0 (positive up)");
            InputEvent e;
            e.type = InputEvent::Type::MouseWheel;
            e.value = static_cast<int>(n);
            evs.push_back(e);
        } else if (verb == "pad") {
            if (!parse_pad_line(w, line, t, out, pads, fail)) return false;
        } else if (verb == "answer") {
            if (w.size() != 3) return fail("answer needs yes, no or ok");
            platform::MessageBoxResult r;
            if (w[2] == "yes")
                r = platform::MessageBoxResult::Yes;
            else if (w[2] == "no")
                r = platform::MessageBoxResult::No;
            else if (w[2] == "ok")
                r = platform::MessageBoxResult::Ok;
            else
                return fail("answer needs yes, no or ok");
            out.answers[t].push_back(r);
        } else if (verb == "menu") {
            if (w.size() != 3) return fail("menu needs a command");
            const int command = menu_command(w[2]);
            if (command < 0) return fail("unknown menu command '" + w[2] + "'");
            // A pick from the bar opens its menu first, as the player's pointer does.
            InputEvent entered;
            entered.type = InputEvent::Type::MenuEntered;
            evs.push_back(entered);
            InputEvent e;
            e.type = InputEvent::Type::Command;
            e.command = command;
            evs.push_back(e);
        } else if (verb == "dialog") {
            if (w.size() < 3) return fail("dialog needs select, double, set, press or tab");
            DialogAction a;
            a.line = number;
            const std::string& what = w[2];
            long long n = 0;
            if (what == "select" || what == "double" || what == "tab") {
                if (w.size() != 4 || !to_int(w[3], n)) return fail("dialog " + what + " needs N");
                a.kind = what == "select"   ? DialogAction::Kind::Select
                         : what == "double" ? DialogAction::Kind::DoubleClick
                                            : DialogAction::Kind::Tab;
                a.value = static_cast<int>(n);
            } else if (what == "press") {
                if (w.size() != 4) return fail("dialog press needs a control");
                a.kind = DialogAction::Kind::Press;
                if (w[3] == "ok")
                    a.control = platform::kIdOk;
                else if (w[3] == "cancel")
                    a.control = platform::kIdCancel;
                else if (to_int(w[3], n))
                    a.control = static_cast<int>(n);
                else
                    return fail("dialog press needs a control number, ok or cancel");
            } else if (what == "set") {
                if (w.size() < 4 || !to_int(w[3], n))
                    return fail("dialog set needs ID and a value");
                a.kind = DialogAction::Kind::Set;
                a.control = static_cast<int>(n);
                // The text is the rest of the line after the control number, spaces kept.
                const size_t id_at = line.find(w[3], line.find("set") + 3);
                size_t from = id_at + w[3].size();
                if (from < line.size() && line[from] == ' ') ++from;
                a.text = from < line.size() ? line.substr(from) : "";
                if (!a.text.empty() && a.text.back() == '\r') a.text.pop_back();
                long long v = 0;
                if (to_int(a.text, v)) a.value = static_cast<int>(v);
            } else {
                return fail("unknown dialog action '" + what + "'");
            }
            out.dialog[t].push_back(std::move(a));
        } else if (verb == "debug") {
            DebugAction a;
            a.line = number;
            long long n = 0, v = 0;
            const std::string what = w.size() > 2 ? w[2] : "";
            if (what == "flag") {
                if (w.size() != 6 || !to_int(w[4], n) || !to_int(w[5], v))
                    return fail("debug flag needs normal, persistent or map, N and VALUE");
                namespace id = dialogs::debug_id;
                a.kind = DebugAction::Kind::Flag;
                a.radio = w[3] == "normal"       ? id::kNormal
                          : w[3] == "persistent" ? id::kPersistent
                          : w[3] == "map"        ? id::kMap
                                                 : 0;
                if (!a.radio) return fail("debug flag needs normal, persistent or map");
                a.number = w[4];
                a.value = w[5];
            } else if (what == "jump") {
                if (w.size() != 4 || !to_int(w[3], n) || n < 0 || n > 0xFFFF)
                    return fail("debug jump needs a label table index I (0-based)");
                a.kind = DebugAction::Kind::Jump;
                a.index = static_cast<int>(n);
            } else if (what == "close") {
                if (w.size() != 3) return fail("debug close takes nothing more");
                a.kind = DebugAction::Kind::Close;
            } else {
                return fail("debug needs flag, jump or close");
            }
            out.debug[t].push_back(std::move(a));
        } else {
            return fail("unknown event '" + verb + "'");
        }
    }
    return true;
}

}  // namespace lv::shell
