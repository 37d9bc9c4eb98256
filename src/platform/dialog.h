#pragma once
// A dialog as the back-ends see it: a model that describes its controls and reacts to
// what the player does with them. The model (src/dialogs) knows nothing of the toolkit;
// the SDL back-end draws the description with Dear ImGui, the headless back-end drives
// the model from the input file. Control numbers are the game's resource numbers
// (OK 1, cancel 2, ...), so a test names a control the way the game does. They are unique
// within a dialog: where the game gives one number to controls on different pages, all
// but one take a number of their own and keep the game's as `game_number`.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lv::platform {

inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

enum class ControlKind {
    Label,     // static text
    Button,    // pressed: Notification::Pressed
    Edit,      // one line of text; changed: Notification::Changed with the text
    CheckBox,  // value 0 or 1
    Radio,     // one of a group: value 1 on the chosen one; `group` names the group
    Slider,    // value in min..max
    Spin,      // value in min..max
    Combo,     // value: index into items
    List,      // items; value: the selected entry, -1 for none
    Group,     // a frame with a caption around the following controls of its tab
    Picture,   // `pixels`, shown at their own size
};

struct ControlView {
    int id = 0;
    ControlKind kind = ControlKind::Label;
    std::string text;  // UTF-8: caption, button text or the edit's contents
    int value = 0;
    int min = 0, max = 0;
    std::vector<std::string> items;  // UTF-8: list lines or combo choices
    bool enabled = true;
    int tab = -1;            // the page it belongs to; -1 on every page
    int group = 0;           // radio group
    bool same_line = false;  // placed to the right of the previous control
    int max_bytes = 0;       // an edit's limit in bytes of the game's code page; 0 none
    bool centred = false;    // a label set in the middle of its row
    int game_number = 0;     // the game's number when `id` is one of our own; 0 none
    int buddy = 0;           // an up-down's edit: each shows what the other was set to
    // A picture's pixels, rows top-down, bytes blue, green, red, alpha (the game's own
    // surface format); picture_width x picture_height of them.
    std::vector<uint32_t> pixels;
    int picture_width = 0, picture_height = 0;
    bool operator==(const ControlView&) const = default;
};

inline ControlView make_control(int id, ControlKind kind, std::string text = {}) {
    ControlView c;
    c.id = id;
    c.kind = kind;
    c.text = std::move(text);
    return c;
}

struct DialogView {
    std::string title;              // UTF-8
    std::vector<std::string> tabs;  // empty: one page
    int tab = 0;
    std::vector<ControlView> controls;
    int width = 0;  // preferred size in picture pixels; 0: the back-end decides
    int height = 0;
    bool operator==(const DialogView&) const = default;
};

enum class Notification {
    Pressed,        // a button
    Changed,        // edit text, check box, radio, slider, spin or combo value
    Selected,       // a list entry was selected (value: the entry)
    DoubleClicked,  // a list entry was double-clicked (value: the entry)
    TabChanged,     // value: the page shown
};

class Dialog {
  public:
    virtual ~Dialog() = default;
    // What to show now. Re-read after every notification and every frame.
    virtual const DialogView& view() const = 0;
    // What the player did. `text` carries an edit's new contents (UTF-8).
    virtual void notify(int control, Notification what, int value, const std::string& text) = 0;
    // Called once per dialog frame while the dialog is open (live previews, status texts).
    virtual void frame() {}
    // Set when the dialog has ended: the code it ended with (kIdOk, kIdCancel, ...).
    virtual std::optional<int> result() const = 0;
};

}  // namespace lv::platform
