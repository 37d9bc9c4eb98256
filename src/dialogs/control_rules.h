#pragma once
// What the common controls do with a change, the same in every dialog: a check box holds 0
// or 1, a trackbar or up-down stays within its range and moves its buddy edit, an edit
// moves its buddy up-down, a combo takes only an entry it has (by number or by its text),
// choosing a radio button clears the others of its group, a list selects only an entry it
// has, and a button is pressed. A
// disabled control, or one not on the page shown, takes nothing. A dialog applies these
// first and keeps only what its own controls mean.
#include <cstdint>
#include <string>

#include "platform/dialog.h"

namespace lv::dialogs {

// The control of the page shown that `number` names: its id, or else the game's number it
// carries (ControlView::game_number). nullptr when there is none.
platform::ControlView* find_control(platform::DialogView& view, int number);

// Applies a notification to control `number` by the rules above. Returns the control it
// changed or pressed, or nullptr when it did nothing (no such control, a disabled one, a
// value or notification the control does not take). Page changes are the dialog's own:
// see is_other_tab.
platform::ControlView* apply_change(platform::DialogView& view, int number,
                                    platform::Notification what, int value,
                                    const std::string& text);

// Whether showing tab `tab` changes the page: a tab the dialog has, other than the one shown.
bool is_other_tab(const platform::DialogView& view, int tab);

// A number typed into an edit, read the way the game reads a dialog item as a number:
// optional blanks, a '-' only when `is_signed`, digits, optional blanks. Anything else,
// or a number beyond 32 bits, reads as 0.
int64_t dialog_item_number(const std::string& text, bool is_signed);

}  // namespace lv::dialogs
