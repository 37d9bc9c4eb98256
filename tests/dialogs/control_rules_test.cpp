// The rules every dialog's controls follow: values kept to what a control can hold, radio
// groups, buddies, disabled controls, and the game's numbers that name controls on a page.
#include "dialogs/control_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lv::dialogs {
namespace {

using platform::ControlKind;
using platform::ControlView;
using platform::DialogView;
using platform::Notification;

// Control ids for the sample page; kOwnNumber and kShadowed sit apart from the rest so their game
// numbers can be tested without clashing with ids.
constexpr int kCheck = 10, kSlider = 11, kSpin = 12, kEdit = 13, kCombo = 14, kRadioA = 15,
              kRadioB = 16, kOtherRadio = 17, kButton = 18, kDisabled = 19, kSigned = 20,
              kSignedEdit = 21, kOwnNumber = 30, kShadowed = 31, kList = 32;
// The game's number of kOwnNumber.
constexpr int kGameNumber = 1001;

// One page with one control of each kind: a 0–5 slider at 2, a 0–99 up-down with its edit, a
// two-entry combo, radios A (chosen) and B in group 1, a chosen radio alone in group 2, a disabled
// slider, a −100–100 up-down with its edit, and a three-entry list with nothing selected.
DialogView sample_page() {
    DialogView v;
    v.tabs = {"one", "two"};
    // The returned reference is only used before the next push_back, because growing the vector
    // may move its elements and leave an earlier reference dangling.
    const auto add = [&v](int id, ControlKind kind) -> ControlView& {
        v.controls.push_back(platform::make_control(id, kind));
        return v.controls.back();
    };
    add(kCheck, ControlKind::CheckBox);
    ControlView& slider = add(kSlider, ControlKind::Slider);
    slider.min = 0;
    slider.max = 5;
    slider.value = 2;
    ControlView& spin = add(kSpin, ControlKind::Spin);
    spin.min = 0;
    spin.max = 99;
    spin.buddy = kEdit;
    add(kEdit, ControlKind::Edit).text = "0";
    ControlView& combo = add(kCombo, ControlKind::Combo);
    combo.items = {"IPAゴシック", "IPA明朝"};
    ControlView& chosen = add(kRadioA, ControlKind::Radio);
    chosen.group = 1;
    chosen.value = 1;
    add(kRadioB, ControlKind::Radio).group = 1;
    ControlView& other = add(kOtherRadio, ControlKind::Radio);
    other.group = 2;
    other.value = 1;
    add(kButton, ControlKind::Button);
    ControlView& off = add(kDisabled, ControlKind::Slider);
    off.max = 10;
    off.enabled = false;
    ControlView& signed_spin = add(kSigned, ControlKind::Spin);
    signed_spin.min = -100;
    signed_spin.max = 100;
    signed_spin.buddy = kSignedEdit;
    add(kSignedEdit, ControlKind::Edit);
    // Reaching this button through 1001 shows that a notification may name a control by its game
    // number instead of its id.
    add(kOwnNumber, ControlKind::Button).game_number = kGameNumber;
    // Carries a game's number that is also another control's id: the id wins.
    add(kShadowed, ControlKind::Button).game_number = kButton;
    ControlView& list = add(kList, ControlKind::List);
    list.items = {"a", "b", "c"};
    list.value = -1;
    return v;
}

// Dereferences the lookup, so it is only for ids that are known to be on the page.
int value_of(DialogView& v, int id) {
    return find_control(v, id)->value;
}

// One notification to apply and the state of a single control to check afterwards.
struct Case {
    const char* name;
    int control;
    Notification what;
    int value;
    std::string text;
    int changed;  // the control returned, 0 for none
    int check;    // a control to look at after
    int expected_value;
    std::string expected_text;  // for an edit: its text after
};

TEST(ControlRules, EachKindTakesOnlyWhatItCanHold) {
    // Traces: check box 7 is stored as 1; slider 9 becomes 5 and −3 becomes 0; up-down 150 clamps
    // to 99 and writes "99" into its edit; edit " 42 " sets the up-down to 42, "500" to 99, and
    // "-5" to 0 because that up-down is unsigned; the signed edit's "-150" clamps to −100; a combo
    // takes an index or an item's text, and an index it lacks returns no control.
    const Case cases[] = {
        {"check box holds 0 or 1", kCheck, Notification::Changed, 7, "", kCheck, kCheck, 1, ""},
        {"check box off", kCheck, Notification::Changed, 0, "", kCheck, kCheck, 0, ""},
        {"slider above", kSlider, Notification::Changed, 9, "", kSlider, kSlider, 5, ""},
        {"slider below", kSlider, Notification::Changed, -3, "", kSlider, kSlider, 0, ""},
        {"up-down writes its edit", kSpin, Notification::Changed, 150, "", kSpin, kEdit, 0, "99"},
        {"edit moves its up-down", kEdit, Notification::Changed, 0, " 42 ", kEdit, kSpin, 42, ""},
        {"edit beyond the range", kEdit, Notification::Changed, 0, "500", kEdit, kSpin, 99, ""},
        {"a negative number in an unsigned edit", kEdit, Notification::Changed, 0, "-5", kEdit,
         kSpin, 0, ""},
        {"a signed up-down reads a sign", kSignedEdit, Notification::Changed, 0, "-150",
         kSignedEdit, kSigned, -100, ""},
        {"combo by entry", kCombo, Notification::Changed, 1, "", kCombo, kCombo, 1, ""},
        {"combo by its text", kCombo, Notification::Changed, 0, "IPA明朝", kCombo, kCombo, 1, ""},
        {"combo entry it lacks", kCombo, Notification::Changed, 2, "", 0, kCombo, 0, ""},
        {"radio chosen clears its group", kRadioB, Notification::Changed, 1, "", kRadioB, kRadioA,
         0, ""},
        {"radio of another group stays", kRadioB, Notification::Changed, 1, "", kRadioB,
         kOtherRadio, 1, ""},
        {"radio is never unchosen", kRadioA, Notification::Changed, 0, "", 0, kRadioA, 1, ""},
        {"button pressed", kButton, Notification::Pressed, 0, "", kButton, kButton, 0, ""},
        {"a button does not change", kButton, Notification::Changed, 1, "", 0, kButton, 0, ""},
        {"a check box is not pressed", kCheck, Notification::Pressed, 0, "", 0, kCheck, 0, ""},
        {"a disabled control takes nothing", kDisabled, Notification::Changed, 4, "", 0, kDisabled,
         0, ""},
        {"list entry selected", kList, Notification::Selected, 2, "", kList, kList, 2, ""},
        {"list entry double-clicked", kList, Notification::DoubleClicked, 0, "", kList, kList, 0,
         ""},
        {"list entry it lacks", kList, Notification::Selected, 3, "", 0, kList, -1, ""},
        {"a list is not set", kList, Notification::Changed, 1, "", 0, kList, -1, ""},
        {"no such control", 999, Notification::Changed, 1, "", 0, kCheck, 0, ""},
        {"the game's number names a control", kGameNumber, Notification::Pressed, 0, "", kOwnNumber,
         kOwnNumber, 0, ""},
        {"an id before a game's number", kButton, Notification::Pressed, 0, "", kButton, kButton, 0,
         ""},
    };
    // Each case starts from a freshly built page, so no case sees another's changes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DialogView v = sample_page();
        // apply_change returns the control it changed, or null when nothing was taken; null is
        // compared as id 0.
        const ControlView* changed = apply_change(v, c.control, c.what, c.value, c.text);
        EXPECT_EQ(changed ? changed->id : 0, c.changed);
        const ControlView* checked = find_control(v, c.check);
        ASSERT_NE(checked, nullptr);
        // An edit is checked by its text and every other kind by its value, so expected_text only
        // matters for edit checks.
        if (checked->kind == ControlKind::Edit)
            EXPECT_EQ(checked->text, c.expected_text);
        else
            EXPECT_EQ(checked->value, c.expected_value);
    }
}

// The up-down re-reads its edit on every change: "12" gives 12, and "12x" is not a number, so it
// gives 0.
TEST(ControlRules, AnUpDownFollowsItsEditAsItIsTyped) {
    DialogView v = sample_page();
    apply_change(v, kEdit, Notification::Changed, 0, "12");
    EXPECT_EQ(value_of(v, kSpin), 12);
    apply_change(v, kEdit, Notification::Changed, 0, "12x");  // no number: 0
    EXPECT_EQ(value_of(v, kSpin), 0);
    EXPECT_EQ(find_control(v, kEdit)->text, "12x");  // what was typed stays
}

// Only a tab index that exists and is not the current one counts: with two tabs and tab 1 showing,
// 0 is true, 1 is the current tab, and 2 and −1 are out of range.
TEST(ControlRules, ATabChangesThePageOnlyToAnotherTabItHas) {
    DialogView v = sample_page();
    v.tab = 1;
    EXPECT_TRUE(is_other_tab(v, 0));
    EXPECT_FALSE(is_other_tab(v, 1));
    EXPECT_FALSE(is_other_tab(v, 2));
    EXPECT_FALSE(is_other_tab(v, -1));
}

}  // namespace
}  // namespace lv::dialogs
