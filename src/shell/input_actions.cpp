/*
 * Turns the parsed dialog and debug lines of the input file into notifications on a
 * platform::Dialog, so a scripted run goes through the same control handling as the player's
 * clicks. apply_dialog_action sends one notify call per action. apply_debug_action sends a
 * sequence to the debug window: it switches the tab, fills the controls and then presses the
 * action button, in that order.
 */
#include "shell/input_actions.h"

#include <algorithm>

#include "dialogs/debug_window.h"

namespace lv::shell {

void apply_dialog_action(const DialogAction& a, platform::Dialog& dialog) {
    using platform::Notification;
    const platform::DialogView& view = dialog.view();
    // Select and double-click go to the first list control in the view; when the dialog has no
    // list, id 0 is used.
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
            // The tab is switched first so that the radio, the edits and the action button act on
            // the flags page. The number and value go in as the words the file gave.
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
            // The label list answers to the range combo's number, as in the game.
            const auto list = std::find_if(controls.begin(), controls.end(), [](const auto& c) {
                return c.id == id::kRange || c.game_number == id::kRange;
            });
            // If no control answers to kRange, or it did not take a.index, the jump is refused
            // before the action button is pressed.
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

}  // namespace lv::shell
