/*
 * Runs the save and load dialogs over one control list that the constructor builds once: the slot
 * list first, then the comment label and edit, OK and cancel. Choosing a slot only marks it (and
 * shows its comment when loading). The saving or loading happens on OK or a double click, through
 * the hooks, and a save records the slot in both settings copies. result_ is set once the dialog
 * must close, and every later notification is ignored. Text crosses between the dialog's UTF-8 and
 * the game's code page through to_utf8 and to_sjis.
 */
#include "dialogs/save_load_dialog.h"

#include <algorithm>
#include <utility>

#include "dialogs/control_rules.h"
#include "persist/shift_jis.h"

namespace lv::dialogs {

using platform::ControlKind;
using platform::ControlView;
using platform::Notification;

std::string cut_comment(const std::string& sjis) {
    return std::string(persist::sjis_prefix(sjis, kCommentMaxBytes));
}

SaveLoadDialog::SaveLoadDialog(Kind kind, persist::Settings& live, persist::Settings& saved,
                               SaveLoadHooks hooks)
    : kind_(kind), live_(live), saved_(saved), hooks_(std::move(hooks)) {
    view_.title = kind == Kind::Save ? "セーブダイアログ" : "ロードダイアログ";
    view_.width = 560;
    view_.height = 400;

    // The list must be the first control, because list() returns view_.controls.front().
    ControlView list = platform::make_control(kIdSlotList, ControlKind::List);
    list.value = -1;
    for (int slot = 0; slot < kSlotCount; ++slot)
        list.items.push_back(hooks_.to_utf8(slot_line(slot, hooks_.read_slot(slot))));
    view_.controls.push_back(std::move(list));
    view_.controls.push_back(platform::make_control(kIdCommentLabel, ControlKind::Label,
                                                    "コメント入力(半角255文字相当まで)"));
    ControlView comment = platform::make_control(kIdComment, ControlKind::Edit);
    comment.max_bytes = static_cast<int>(kCommentMaxBytes);
    // When saving, the edit starts with the remembered comment. When loading, it is disabled, so
    // apply_change refuses typing and only select() fills it.
    if (kind == Kind::Save)
        comment.text = hooks_.to_utf8(std::string(persist::text_of(live_.save_comment)));
    else
        comment.enabled = false;
    view_.controls.push_back(std::move(comment));
    view_.controls.push_back(platform::make_control(platform::kIdOk, ControlKind::Button, "OK"));
    ControlView cancel =
        platform::make_control(platform::kIdCancel, ControlKind::Button, "キャンセル");
    cancel.same_line = true;
    view_.controls.push_back(std::move(cancel));

    // preselection counts from 1, with 0 meaning none: a value of 5 selects slot 4, and any value
    // outside 1..100 selects nothing.
    const int chosen = preselection();
    if (chosen > 0 && chosen <= kSlotCount) select(chosen - 1);
}

ControlView& SaveLoadDialog::control(int id) {
    // This dereferences the match without a check, so it is only called with ids the constructor
    // added.
    return *std::find_if(view_.controls.begin(), view_.controls.end(),
                         [id](const ControlView& c) { return c.id == id; });
}

const ControlView& SaveLoadDialog::list() const {
    return view_.controls.front();
}

// The slot the dialog opens on, plus 1 (0: none).
int SaveLoadDialog::preselection() const {
    const bool save = kind_ == Kind::Save;
    // This returns 0 when the setting for remembering the last slot is off.
    if ((save ? live_.save_select_last : live_.load_select_last) != 1) return 0;
    // With the skip-auto setting, the last slot saved from the dialog is chosen. Otherwise
    // last_any_saved_slot is chosen, or last_saved_slot when it is 0.
    if ((save ? live_.save_select_skip_auto : live_.load_select_skip_auto) == 1)
        return live_.last_saved_slot;
    return live_.last_any_saved_slot != 0 ? live_.last_any_saved_slot : live_.last_saved_slot;
}

void SaveLoadDialog::select(int slot) {
    control(kIdSlotList).value = slot;
    if (kind_ == Kind::Load) {
        const std::string& line = list().items[static_cast<size_t>(slot)];
        // Column 35 of the line in the game's code page: the comment.
        const std::string sjis = hooks_.to_sjis(line);
        // When the line is no longer than the column, the edit is cleared, so it never keeps the
        // comment of the slot selected before.
        control(kIdComment).text =
            sjis.size() > kSlotCommentColumn ? hooks_.to_utf8(sjis.substr(kSlotCommentColumn)) : "";
    }
}

void SaveLoadDialog::refresh_line(int slot) {
    // This rereads the slot after a save attempt, so the list shows what is now on disk.
    control(kIdSlotList).items[static_cast<size_t>(slot)] =
        hooks_.to_utf8(slot_line(slot, hooks_.read_slot(slot)));
}

bool SaveLoadDialog::save_slot(int slot) {
    // The comment is stored in both copies before any question, so a declined overwrite still
    // keeps it.
    const std::string comment = cut_comment(hooks_.to_sjis(control(kIdComment).text));
    persist::set_text(live_.save_comment, comment);
    persist::set_text(saved_.save_comment, comment);
    // The overwrite question is asked only when the setting is 1 and the slot's file already
    // exists.
    if (live_.save_confirm_overwrite == 1 && hooks_.slot_exists(slot) &&
        !hooks_.ask("上書きしますか？"))
        return false;
    // A save that was not written is not remembered as the last one.
    if (!hooks_.save(slot)) return false;
    for (persist::Settings* s : {&live_, &saved_}) {
        // Slots are stored from 1, as preselection reads them.
        s->last_saved_slot = slot + 1;
        s->last_any_saved_slot = slot + 1;
    }
    return true;
}

SaveLoadDialog::LoadOutcome SaveLoadDialog::load_slot(int slot) {
    // A missing file is not Declined, so OK still closes the dialog for it.
    if (!hooks_.slot_exists(slot)) return LoadOutcome::NoFile;
    if (live_.load_confirm == 1 && !hooks_.ask(kLoadQuestion)) return LoadOutcome::Declined;
    if (!hooks_.load(slot)) return LoadOutcome::Refused;
    loaded_ = true;
    return LoadOutcome::Loaded;
}

void SaveLoadDialog::ok() {
    const int slot = list().value;
    // OK with no slot selected closes at once. A declined or failed save keeps the dialog open,
    // and a load keeps it open only when the question was declined.
    if (slot >= 0 && slot < kSlotCount) {
        const bool done =
            kind_ == Kind::Save ? save_slot(slot) : load_slot(slot) != LoadOutcome::Declined;
        if (!done) return;
    }
    result_ = platform::kIdOk;
}

void SaveLoadDialog::double_click(int slot) {
    if (slot < 0 || slot >= kSlotCount) return;
    if (kind_ == Kind::Save) {
        // The click edges are dropped before the save, which may ask a question.
        hooks_.consume_click_edges();
        const bool done = save_slot(slot);
        // The line and the selection are refreshed even when nothing was written.
        refresh_line(slot);
        select(slot);
        if (done && live_.save_close_on_double_click == 1) result_ = platform::kIdOk;
        return;
    }
    // Selecting first shows the slot's comment before any question.
    select(slot);
    const LoadOutcome outcome = load_slot(slot);
    // A refused file ends the dialog, as a failed load always has.
    if (outcome == LoadOutcome::Refused ||
        (outcome == LoadOutcome::Loaded && live_.load_close_on_double_click == 1))
        result_ = platform::kIdOk;
}

void SaveLoadDialog::notify(int id, Notification what, int value, const std::string& text) {
    if (result_) return;
    // OK and cancel act on any notification, before the control rules run.
    switch (id) {
        case platform::kIdOk:
            ok();
            return;
        case platform::kIdCancel:
            result_ = platform::kIdCancel;
            return;
        default:
            break;
    }
    // The comment takes what is typed (it is disabled in the load dialog); the list is ours.
    const ControlView* c = apply_change(view_, id, what, value, text);
    // Changes to the comment edit are already stored in the view, so only the slot list needs
    // more.
    if (!c || c->id != kIdSlotList) return;
    // `value` is the slot index, which apply_change has already checked against the list.
    if (what == Notification::DoubleClicked)
        double_click(value);
    else
        select(value);
}

}  // namespace lv::dialogs
