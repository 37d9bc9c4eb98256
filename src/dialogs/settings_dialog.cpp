/*
 * Runs a tabbed settings dialog over a working copy of the settings, and only the page being shown
 * has controls. show_page builds a page's controls from working_ (and comfort_working_), and
 * store_page writes them back, so every page switch and every close must call store_page before
 * the controls are cleared. notify sends each control change into view_ and then to a per-page
 * handler, which may update working_ and call the font, sound or pad hooks at once. frame polls
 * the pad while the pad page is shown. close either copies the working copy into the saved and
 * live settings or drops it, and then sets result_, after which notify and frame do nothing.
 */
#include "dialogs/settings_dialog.h"

#include <algorithm>
#include <utility>

#include "dialogs/control_rules.h"
#include "dialogs/save_load_dialog.h"
#include "input/pad_state.h"
#include "text/glyph_format.h"

namespace lv::dialogs {

using platform::ControlKind;
using platform::ControlView;
using platform::Notification;
namespace id = settings_id;

namespace {

// Top of the mixer volume range: the mixer trackbars run from 0 to this value, and mixer_percent
// clamps to it.
constexpr int32_t kMixerMax = 65535;
// Volume per percent on a mixer up-down, so 100 percent sets 65500 rather than kMixerMax.
constexpr int kPercentStep = 655;
// The channel trackbars show decibels + 100.
constexpr int kDecibelOffset = 100;
// Message and effect speed sliders run from 0 to this value.
constexpr int kSpeedMax = 5;
// Highest auto-save slot number the spin box allows.
constexpr int kSlotMax = 99;

// Captions of the eight pad functions, at the same index as kPadRadios, kPadEdits and
// pad_assignment.
constexpr const char* kPadFunctions[8] = {
    "決定ボタン",   "キャンセルボタン",   "セーブ",      "ロード", "設定",
    "既読スキップ", "スクリーン切り替え", "強制クリック"};

// The pages' own id of a caption or note with no control number.
constexpr int kStatic = -1;

// Turns any nonzero control value into 1, so the settings written back hold only 0 or 1.
uint8_t checked(int value) {
    return value != 0 ? 1 : 0;
}

}  // namespace

// Clamps the volume, then scales it with integer division, which truncates. For example, 32767
// gives 3276700 / 65535 = 49, and -5 gives 0.
int mixer_percent(int32_t volume) {
    return static_cast<int>(std::clamp<int32_t>(volume, 0, kMixerMax) * 100 / kMixerMax);
}

// Clamps to 0..100 before scaling, so 50 percent gives 32750 and 150 percent gives 65500.
int32_t mixer_volume(int percent) {
    return std::clamp(percent, 0, 100) * kPercentStep;
}

// working_ starts as a copy of live, and only close writes back to live_ and saved_. The four base
// tabs are always present, and optional tabs are appended after them, so pages_ maps each tab
// number to its page.
SettingsDialog::SettingsDialog(persist::Settings& live, persist::Settings& saved,
                               SettingsHooks hooks, const persist::ComfortSettings* comfort)
    : live_(live), saved_(saved), hooks_(std::move(hooks)), working_(live) {
    view_.title = "設定";
    view_.width = 600;
    view_.height = 470;
    view_.tabs = {"基本", "サウンド", "セーブロード", "DirectX"};
    pages_ = {kBasePage, kSoundPage, kSaveLoadPage, kDirectXPage};
    // The pad tab is added only for a stored value of exactly 1. When it is absent, the comfort
    // page lands on tab 4 instead of 5.
    if (working_.pad_enabled == 1) {
        view_.tabs.push_back("ジョイスティック");
        pages_.push_back(kPadPage);
    }
    // The comfort options are copied, and the pointer is not kept after construction.
    if (comfort) {
        has_comfort_ = true;
        comfort_working_ = *comfort;
        view_.tabs.push_back("拡張");
        pages_.push_back(kComfortPage);
    }
    // Samples are selected once when the dialog opens, and close undoes this through
    // restore_entries.
    hooks_.sound.select_samples();
    show_page(0);
}

// Linear search of the shown page's controls only. A control on another page is not in
// view_.controls, so this returns nullptr for it.
ControlView* SettingsDialog::find(int control) {
    for (ControlView& c : view_.controls)
        if (c.id == control) return &c;
    return nullptr;
}

// Gives 0 for a control that is not on the shown page, so a store function reads 0 for anything
// missing.
int SettingsDialog::value_of(int control) {
    const ControlView* c = find(control);
    return c ? c->value : 0;
}

// Returns a reference to the control just added. The builders use each returned reference before
// they add the next control.
ControlView& SettingsDialog::add(int control, ControlKind kind, std::string text) {
    ControlView c = platform::make_control(control, kind, std::move(text));
    // Tags the control with the shown tab.
    c.tab = view_.tab;
    view_.controls.push_back(std::move(c));
    return view_.controls.back();
}

// A check box shows checked only for a stored 1.
ControlView& SettingsDialog::add_check(int control, std::string text, uint8_t setting) {
    ControlView& c = add(control, ControlKind::CheckBox, std::move(text));
    c.value = setting == 1 ? 1 : 0;
    return c;
}

// Clamps the stored value into the slider's range. For example, a message speed of 9 shows as 5,
// and store_base then writes back 5.
ControlView& SettingsDialog::add_slider(int control, std::string caption, int min, int max,
                                        int value) {
    ControlView& c = add(control, ControlKind::Slider, std::move(caption));
    c.min = min;
    c.max = max;
    c.value = std::clamp(value, min, max);
    return c;
}

// A spin box always sits on the same line as the control added before it.
ControlView& SettingsDialog::add_spin(int control, int min, int max, int value) {
    ControlView& c = add(control, ControlKind::Spin);
    c.min = min;
    c.max = max;
    c.value = std::clamp(value, min, max);
    c.same_line = true;
    return c;
}

// Clearing the controls drops every value on the old page, so callers must run store_page first,
// as notify does. OK and Cancel are appended after each page's own controls.
void SettingsDialog::show_page(int tab) {
    view_.controls.clear();
    view_.tab = tab;
    switch (page()) {
        case kBasePage:
            build_base();
            break;
        case kSoundPage:
            build_sound();
            break;
        case kSaveLoadPage:
            build_save_load();
            break;
        case kDirectXPage:
            build_directx();
            break;
        case kPadPage:
            build_pad();
            break;
        case kComfortPage:
            build_comfort();
            break;
        default:
            break;
    }
    // The OK and Cancel buttons are rebuilt for every page, because clear() removes them too.
    ControlView ok = platform::make_control(platform::kIdOk, ControlKind::Button, "OK");
    view_.controls.push_back(std::move(ok));
    ControlView cancel = platform::make_control(platform::kIdCancel, ControlKind::Button, "ｷｬﾝｾﾙ");
    cancel.same_line = true;
    view_.controls.push_back(std::move(cancel));
}

// Writes the shown page's controls into the working copies. It is called before a page switch and
// when closing.
void SettingsDialog::store_page() {
    switch (page()) {
        case kBasePage:
            store_base();
            break;
        case kSoundPage:
            // Any playing sample stops before the sound page's values are stored, whether the page
            // is being left or the dialog is closing.
            hooks_.sound.stop_samples();
            store_sound();
            break;
        case kSaveLoadPage:
            store_save_load();
            break;
        case kDirectXPage:
            store_directx();
            break;
        case kComfortPage:
            store_comfort();
            break;
        default:
            break;  // the pad page works on the working copy as it goes
    }
}

// --- base page ---------------------------------------------------------------------

void SettingsDialog::build_base() {
    // The font face is not stored from the combo box here. It is written into working_ only when
    // the font select button is pressed.
    add_slider(id::kMessageSpeed, "メッセージスピード", 0, kSpeedMax, working_.message_speed);
    add(kStatic, ControlKind::Label, "0 速い … 5 遅い").same_line = true;
    add_slider(id::kEffectSpeed, "画面効果スピード", 0, kSpeedMax, working_.effect_speed);
    add(kStatic, ControlKind::Label, "0 速い … 5 遅い").same_line = true;
    // The antialias setting is stored as a glyph format level, and text:: converts it to and from
    // slider positions 0..3.
    add_slider(id::kAntialias, "アンチエイリアス", 0, 3,
               text::position_for_glyph_format(working_.antialias_level));
    add(kStatic, ControlKind::Label, "0 なし … 3 最大").same_line = true;
    add_check(id::kDropShadow, "ドロップシャドウ", working_.drop_shadow);

    // fonts_ keeps the Shift-JIS names in the same order as the combo's UTF-8 items, so a combo
    // index also indexes fonts_.
    fonts_ = hooks_.font.list();
    ControlView& combo = add(id::kFontCombo, ControlKind::Combo, "フォント");
    for (const std::string& face : fonts_) combo.items.push_back(hooks_.to_utf8(face));
    // If the stored face is not listed, the installed face it is drawn with is looked up instead.
    // If neither is listed, the combo shows no selection (-1).
    const std::string face(persist::text_of(working_.font_face));
    auto at = std::find(fonts_.begin(), fonts_.end(), face);
    if (at == fonts_.end())
        at = std::find(fonts_.begin(), fonts_.end(), hooks_.font.installed_face(face));
    combo.value = at == fonts_.end() ? -1 : static_cast<int>(at - fonts_.begin());
    // Choosing in the combo alone changes nothing, because base_changed acts on this button and
    // not on kFontCombo.
    add(id::kFontSelect, ControlKind::Button, "フォント選択").same_line = true;

    ControlView& preview = add(id::kPreview, ControlKind::Picture);
    preview.picture_width = kPreviewWidth;
    preview.picture_height = kPreviewHeight;
    // The preview is drawn after its control is added, because repaint_preview finds it by id.
    repaint_preview();

    add_check(id::kConfirmExit, "ウィンドウを閉じる時に確認のメッセージを表示する",
              working_.confirm_exit);
    add_check(id::kConfirmNewGame, "最初から始めるを選択した時に確認のメッセージを表示する",
              working_.confirm_new_game);
}

// The speeds come from sliders clamped to 0..5, so the uint8_t cast cannot wrap.
void SettingsDialog::store_base() {
    working_.message_speed = static_cast<uint8_t>(value_of(id::kMessageSpeed));
    working_.effect_speed = static_cast<uint8_t>(value_of(id::kEffectSpeed));
    working_.antialias_level = text::glyph_format_for_position(value_of(id::kAntialias));
    working_.drop_shadow = checked(value_of(id::kDropShadow));
    working_.confirm_exit = checked(value_of(id::kConfirmExit));
    working_.confirm_new_game = checked(value_of(id::kConfirmNewGame));
}

// Draws from working_ rather than from the controls, so callers update working_ before calling
// this. Returns quietly when the preview is not on the shown page.
void SettingsDialog::repaint_preview() {
    ControlView* preview = find(id::kPreview);
    if (!preview) return;
    preview->pixels = hooks_.font.draw_preview(std::string(persist::text_of(working_.font_face)),
                                               working_.antialias_level, working_.drop_shadow == 1);
    // Forces the exact picture size: a short result is padded with 0xFF000000 pixels and a long
    // one is cut.
    preview->pixels.resize(static_cast<size_t>(kPreviewWidth) * kPreviewHeight, 0xFF000000u);
}

// Antialias, shadow and font choices go into working_ and the preview at once. Speeds and the
// confirm boxes wait for store_base.
void SettingsDialog::base_changed(int control) {
    switch (control) {
        case id::kAntialias:
            working_.antialias_level = text::glyph_format_for_position(value_of(id::kAntialias));
            repaint_preview();
            break;
        case id::kDropShadow:
            working_.drop_shadow = checked(value_of(id::kDropShadow));
            // The running text's shadow changes immediately. On close, recreate rebuilds the fonts
            // from live_, which undoes this change on cancel.
            hooks_.font.set_shadow(working_.drop_shadow == 1);
            repaint_preview();
            break;
        case id::kFontSelect: {
            const int entry = value_of(id::kFontCombo);
            // No selection (-1) or a stale index leaves the font unchanged.
            if (entry < 0 || entry >= static_cast<int>(fonts_.size())) return;
            persist::set_text(working_.font_face, fonts_[static_cast<size_t>(entry)]);
            repaint_preview();
            break;
        }
        default:
            break;
    }
}

// --- sound page --------------------------------------------------------------------

void SettingsDialog::build_sound() {
    add(kStatic, ControlKind::Group, "ミキサー");
    add_slider(id::kSpeaker, "スピーカー", 0, kMixerMax, working_.speaker_volume);
    add_spin(id::kSpeakerPercent, 0, 100, mixer_percent(working_.speaker_volume));
    add_slider(id::kWave, "WAVE", 0, kMixerMax, working_.wave_volume);
    add_spin(id::kWavePercent, 0, 100, mixer_percent(working_.wave_volume));
    add_slider(id::kMidi, "MIDI", 0, kMixerMax, working_.midi_volume);
    add_spin(id::kMidiPercent, 0, 100, mixer_percent(working_.midi_volume));
    add(kStatic, ControlKind::Group, "ボイス・効果音");
    // The voice and effect channels are stored as decibels (-100..0) and shown as 0..100. For
    // example, -30 shows as 70, and anything below -100 shows as 0.
    const int voice = std::clamp(working_.voice_volume + kDecibelOffset, 0, 100);
    const int se = std::clamp(working_.se_volume + kDecibelOffset, 0, 100);
    add_slider(id::kVoice, "ボイス", 0, 100, voice);
    // game_number records the game's own number for this control, which the header lists as 1045,
    // 1046 and 1001.
    add_spin(id::kVoiceSpin, 0, 100, voice).game_number = 1045;
    ControlView& play_voice = add(id::kPlayVoice, ControlKind::Button, "再生");
    play_voice.same_line = true;
    play_voice.game_number = 1001;
    add_slider(id::kSe, "効果音", 0, 100, se);
    add_spin(id::kSeSpin, 0, 100, se).game_number = 1046;
    add(id::kPlaySe, ControlKind::Button, "再生").same_line = true;
}

// The trackbars are the source of truth. Subtracting the offset turns a position of 70 back into
// -30 dB.
void SettingsDialog::store_sound() {
    working_.speaker_volume = value_of(id::kSpeaker);
    working_.wave_volume = value_of(id::kWave);
    working_.midi_volume = value_of(id::kMidi);
    working_.voice_volume = value_of(id::kVoice) - kDecibelOffset;
    working_.se_volume = value_of(id::kSe) - kDecibelOffset;
}

void SettingsDialog::sound_changed(int control) {
    struct Pair {
        int spin, slider;
        bool percent;
    };
    // Each up-down paired with its trackbar. percent marks the mixer pairs, which convert between
    // percent and volume, while the channel pairs copy the value unchanged.
    static constexpr Pair kPairs[] = {{id::kSpeakerPercent, id::kSpeaker, true},
                                      {id::kWavePercent, id::kWave, true},
                                      {id::kMidiPercent, id::kMidi, true},
                                      {id::kVoiceSpin, id::kVoice, false},
                                      {id::kSeSpin, id::kSe, false}};
    switch (control) {
        case id::kPlayVoice:
            hooks_.sound.play_voice_sample();
            return;
        case id::kPlaySe:
            hooks_.sound.play_se_sample();
            return;
        default:
            break;
    }
    const Pair* spin = nullptr;
    // Control ids in the table are distinct, so at most one entry matches.
    for (const Pair& p : kPairs)
        if (p.spin == control) spin = &p;
    if (spin) {
        // An up-down moves its own trackbar only.
        const int v = value_of(spin->spin);
        // For example, setting WAVE to 50 percent moves the WAVE trackbar to 32750.
        find(spin->slider)->value = spin->percent ? mixer_volume(v) : v;
    } else {
        // A trackbar: every up-down follows the trackbars.
        for (const Pair& p : kPairs) {
            // For example, a trackbar at 32767 shows 49. This also rewrites the up-down of the
            // pair that was just typed into.
            const int v = value_of(p.slider);
            find(p.spin)->value = p.percent ? mixer_percent(v) : v;
        }
    }
    // Every change on the page, from an up-down or a trackbar, pushes all three mixer lines and
    // both channels from the trackbars.
    hooks_.sound.set_mixer_volumes(value_of(id::kSpeaker), value_of(id::kWave),
                                   value_of(id::kMidi));
    hooks_.sound.set_channel_volumes(value_of(id::kVoice) - kDecibelOffset,
                                     value_of(id::kSe) - kDecibelOffset);
}

// --- save and load page ------------------------------------------------------------

void SettingsDialog::build_save_load() {
    const persist::Settings& w = working_;
    add(kStatic, ControlKind::Group, "セーブ");
    add_check(id::kSaveConfirmOverwrite, "上書きセーブ時に確認メッセージを表示する",
              w.save_confirm_overwrite);
    add_check(id::kSaveCloseOnDoubleClick,
              "項目をダブルクリックしてセーブした時、ダイアログを自動的に閉じる",
              w.save_close_on_double_click);
    add_check(id::kSaveSelectLast, "ダイアログを開いた時、最後にセーブしたデータを自動的に選択する",
              w.save_select_last);
    add_check(id::kSaveSelectSkipAuto, "ただしオートセーブでセーブされたデータは自動的に選択しない",
              w.save_select_skip_auto);
    add(kStatic, ControlKind::Group, "ロード");
    add_check(id::kLoadConfirm, "データロード時に確認メッセージを表示する", w.load_confirm);
    add_check(id::kLoadCloseOnDoubleClick,
              "ダブルクリックで選択してロードした時、ダイアログを自動的に閉じる",
              w.load_close_on_double_click);
    add_check(id::kLoadSelectLast, "ダイアログを開いた時、最後にセーブしたデータを自動的に選択する",
              w.load_select_last);
    add_check(id::kLoadSelectSkipAuto, "ただしオートセーブでセーブされたデータは自動的に選択しない",
              w.load_select_skip_auto);
    add(kStatic, ControlKind::Group, "オートセーブ");
    add_check(id::kAutoSaveOn, "オートセーブを有効にする", w.auto_save_on);
    add(kStatic, ControlKind::Label, "セーブ番号");
    // The slot is clamped to 0..99 for display, and store_save_load reads back the clamped value.
    add_spin(id::kAutoSaveSlot, 0, kSlotMax, w.auto_save_slot);
    add(kStatic, ControlKind::Label, "コメント");
    ControlView& comment = add(id::kAutoSaveComment, ControlKind::Edit);
    // The stored comment is Shift-JIS, and the edit box shows UTF-8.
    comment.text = hooks_.to_utf8(std::string(persist::text_of(w.auto_save_comment)));
    // Limits how many bytes the edit accepts, using the bound that cut_comment applies when the
    // comment is stored.
    comment.max_bytes = static_cast<int>(kCommentMaxBytes);
    comment.same_line = true;
}

void SettingsDialog::store_save_load() {
    persist::Settings& w = working_;
    w.save_confirm_overwrite = checked(value_of(id::kSaveConfirmOverwrite));
    w.save_close_on_double_click = checked(value_of(id::kSaveCloseOnDoubleClick));
    w.save_select_last = checked(value_of(id::kSaveSelectLast));
    w.save_select_skip_auto = checked(value_of(id::kSaveSelectSkipAuto));
    w.load_confirm = checked(value_of(id::kLoadConfirm));
    w.load_close_on_double_click = checked(value_of(id::kLoadCloseOnDoubleClick));
    w.load_select_last = checked(value_of(id::kLoadSelectLast));
    w.load_select_skip_auto = checked(value_of(id::kLoadSelectSkipAuto));
    w.auto_save_on = checked(value_of(id::kAutoSaveOn));
    // The slot comes from the spin box, so it is already within 0..kSlotMax.
    w.auto_save_slot = value_of(id::kAutoSaveSlot);
    // An untouched comment keeps its bytes, also ones the dialog could not show.
    if (comment_edited_)
        persist::set_text(w.auto_save_comment,
                          cut_comment(hooks_.to_sjis(find(id::kAutoSaveComment)->text)));
}

// --- DirectX page ------------------------------------------------------------------

void SettingsDialog::build_directx() {
    const persist::Settings& w = working_;
    add(kStatic, ControlKind::Label, "DirectXの設定は次回起動時から適用になります。");
    // This setting is saved but never copied into live_ by close.
    add_check(id::kUseDirectDraw, "ウインドウ切り替えにDirectDrawを使用する", w.use_directdraw);
    add(kStatic, ControlKind::Label, "　この環境では表示に影響しません（設定は保存されます）。");
    add_check(id::kKeepWindowMode, "次回起動時に現在のウインドウモードで起動する",
              w.keep_window_mode);
    const bool music = hooks_.sound.music_output;
    // When there is no music output, these boxes are grayed but still show their stored values,
    // and store_directx writes those values back unchanged.
    add_check(id::kUseDirectMusic, "再生にDirectMusicを使用する", w.use_directmusic).enabled =
        music;
    add(kStatic, ControlKind::Label,
        music ? "　この環境ではDirectMusicの代わりにMIDIファイルプレーヤーでBGMを再生します。"
              : "　この環境ではBGMを再生できません（MIDI出力がありません）。");
    add_check(id::kNoMusic, "BGMを再生しない", w.no_music).enabled = music;
    add(kStatic, ControlKind::Label, "　この設定だけはOKを押した時から適用になります。");
}

void SettingsDialog::store_directx() {
    working_.use_directdraw = checked(value_of(id::kUseDirectDraw));
    working_.keep_window_mode = checked(value_of(id::kKeepWindowMode));
    working_.use_directmusic = checked(value_of(id::kUseDirectMusic));
    working_.no_music = checked(value_of(id::kNoMusic));
}

// --- pad page ----------------------------------------------------------------------

namespace {
// An invalid code shows dashes. Otherwise the button is numbered from kFirstButton, so
// kFirstButton + 3 shows "BUTTON 3".
std::string assignment_text(int32_t code) {
    if (!input::valid_pad_code(code)) return "----------";
    return "BUTTON " + std::to_string(code - input::pad_code::kFirstButton);
}
}  // namespace

void SettingsDialog::build_pad() {
    const std::vector<std::string> pads =
        hooks_.pad.list ? hooks_.pad.list() : std::vector<std::string>{};
    if (pads.empty()) {
        add(kStatic, ControlKind::Label, "ジョイスティックが接続されていません");
    } else {
        add(kStatic, ControlKind::Label, "ジョイスティック");
        ControlView& list = add(id::kPadList, ControlKind::Combo);
        list.items = pads;
        list.same_line = true;
        // chosen_pad_ survives page switches. It is reset only when it is out of range for the
        // current list, and an in_use value of -1 (no pad) becomes entry 0.
        if (chosen_pad_ < 0 || chosen_pad_ >= static_cast<int>(pads.size()))
            chosen_pad_ = hooks_.pad.in_use ? std::max(hooks_.pad.in_use(), 0) : 0;
        list.value = chosen_pad_;
    }
    // All eight radios share group 1, so only one function can be chosen at a time.
    for (size_t f = 0; f < 8; ++f) {
        ControlView& radio = add(id::kPadRadios[f], ControlKind::Radio, kPadFunctions[f]);
        radio.group = 1;
        ControlView& edit = add(id::kPadEdits[f], ControlKind::Edit);
        edit.enabled = false;  // shows the button; it is set by pressing one
        edit.same_line = true;
    }
    add(id::kPadDisable, ControlKind::Button, "無効").game_number = 1001;
    refresh_pad_edits();
}

void SettingsDialog::refresh_pad_edits() {
    for (size_t f = 0; f < 8; ++f)
        if (ControlView* edit = find(id::kPadEdits[f]))
            edit->text = assignment_text(working_.pad_assignment[f]);
}

void SettingsDialog::frame() {
    // Does nothing once the dialog has closed, while another page is shown, or when there is no
    // poll hook.
    if (result_ || page() != kPadPage || !hooks_.pad.poll_button) return;
    // The chosen function first: the pad's presses are read only while one is chosen, so a
    // button held while the player picks one is still there to be assigned.
    for (size_t f = 0; f < 8; ++f) {
        const ControlView* radio = find(id::kPadRadios[f]);
        if (!radio || radio->value != 1) continue;
        const int button = hooks_.pad.poll_button();
        // When no button was pressed, the next frame tries again with the same function still
        // chosen.
        if (button < 0 || button >= input::pad_code::kButtons) return;
        const int32_t code = input::pad_code::kFirstButton + button;
        // One button serves one function: whoever had it loses it.
        for (size_t g = 0; g < 8; ++g)
            if (working_.pad_assignment[g] == code)
                working_.pad_assignment[g] = input::pad_code::kNone;
        // The new code always lands on the chosen function, even if that function already held it.
        working_.pad_assignment[f] = code;
        refresh_pad_edits();
        return;
    }
}

// Choosing from the list only records the entry, and the pad itself changes only on OK in close.
void SettingsDialog::pad_changed(int control) {
    if (control == id::kPadList) {
        chosen_pad_ = value_of(id::kPadList);
        return;
    }
    // The disable button clears the assignment of the chosen function and leaves the others alone.
    if (control != id::kPadDisable) return;
    for (size_t f = 0; f < 8; ++f) {
        const ControlView* radio = find(id::kPadRadios[f]);
        if (radio && radio->value == 1) working_.pad_assignment[f] = input::pad_code::kNone;
    }
    refresh_pad_edits();
}

// --- comfort page ------------------------------------------------------------------

namespace {
// Speed 10 (the fastest) sits at the slider's left end; the mapping is its own inverse.
int auto_advance_position(int speed) {
    // A speed outside 1..10 is clamped by the slider. For example, speed 0 maps to 11, shows as
    // position 10, and is stored back as speed 1.
    return 11 - speed;
}
}  // namespace

void SettingsDialog::build_comfort() {
    // The slider runs as the message speed's beside it: left fast, right slow.
    add_slider(id::kAutoAdvanceSpeed, "オートのスピード", 1, 10,
               auto_advance_position(comfort_working_.auto_advance_speed));
    add(kStatic, ControlKind::Label, "1 速い … 10 遅い").same_line = true;
    add_check(id::kTextToClipboard, "表示したテキストをクリップボードにコピーする",
              comfort_working_.copy_text_to_clipboard ? 1 : 0);
    add_check(id::kTextToStdout, "表示したテキストを標準出力に書き出す",
              comfort_working_.print_text ? 1 : 0);
    add_check(id::kLineBreaking, "句読点や小さい仮名を行頭に置かない（禁則処理）",
              comfort_working_.line_breaking_rule ? 1 : 0);
    add(kStatic, ControlKind::Label, "戻れる場面の数（0 で戻らない）");
    // 0 turns rollback off, and values above 1000 are clamped down to it.
    add_spin(id::kRollbackDepth, 0, 1000, comfort_working_.rollback_depth);
}

void SettingsDialog::store_comfort() {
    // The same mapping converts the slider position back into a speed.
    comfort_working_.auto_advance_speed = auto_advance_position(value_of(id::kAutoAdvanceSpeed));
    comfort_working_.copy_text_to_clipboard = value_of(id::kTextToClipboard) != 0;
    comfort_working_.print_text = value_of(id::kTextToStdout) != 0;
    comfort_working_.line_breaking_rule = value_of(id::kLineBreaking) != 0;
    comfort_working_.rollback_depth = value_of(id::kRollbackDepth);
}

// --- notifications -----------------------------------------------------------------

void SettingsDialog::close(int code) {
    // restore_entries runs first, and store_page then stops the samples if the sound page is
    // shown.
    hooks_.sound.restore_entries();
    // The shown page's edits must reach working_ before it is copied out, otherwise OK would lose
    // them.
    store_page();
    if (code == platform::kIdOk) {
        // These take effect at the next start: the running program keeps its own.
        const persist::Settings before = live_;
        // saved_ receives every choice, including the next-start fields, while live_ takes all but
        // the five fields restored below. For example, a changed use_directdraw reaches only
        // saved_.
        saved_ = working_;
        live_ = working_;
        live_.use_directdraw = before.use_directdraw;
        live_.sound_on = before.sound_on;
        live_.use_directmusic = before.use_directmusic;
        live_.keep_window_mode = before.keep_window_mode;
        live_.windowed = before.windowed;
        // Fonts are rebuilt from the new live_, so the chosen face, antialias level and shadow
        // take effect.
        hooks_.font.recreate();
        hooks_.sound.apply_music_setting();
        // The pad chosen in the list: its identity goes into both copies.
        if (hooks_.pad.use && chosen_pad_ >= 0 &&
            (!hooks_.pad.in_use || chosen_pad_ != hooks_.pad.in_use()))
            hooks_.pad.use(chosen_pad_);
        // Only a dialog built with comfort options hands them back.
        if (has_comfort_ && hooks_.set_comfort) hooks_.set_comfort(comfort_working_);
    } else {
        // On cancel, rebuilding from the untouched live_ undoes the preview shadow, and the mixer
        // lines are reset from live_.
        hooks_.font.recreate();
        hooks_.sound.restore_mixer_volumes();
    }
    // Runs on both paths: OK applies the new channel volumes and cancel puts back the old ones.
    hooks_.sound.set_channel_volumes(live_.voice_volume, live_.se_volume);
    // Set last. From here on, notify and frame ignore everything.
    result_ = code;
}

void SettingsDialog::notify(int control, Notification what, int value, const std::string& text) {
    if (result_) return;
    if (what == Notification::TabChanged) {
        // Reselecting the shown tab does nothing. Otherwise the old page is stored before its
        // controls are replaced.
        if (!is_other_tab(view_, value)) return;
        store_page();
        show_page(value);
        return;
    }
    if (control == platform::kIdOk || control == platform::kIdCancel) {
        // Only a press closes the dialog, and other notifications from OK or Cancel are dropped.
        if (what == Notification::Pressed) close(control);
        return;
    }
    // apply_change writes the change into the view, and a null result means it touched nothing.
    const ControlView* c = apply_change(view_, control, what, value, text);
    if (!c) return;
    // Once the comment has been edited, store_save_load replaces the stored comment with the edit
    // box's text.
    if (c->id == id::kAutoSaveComment) comment_edited_ = true;
    // The save/load, DirectX and comfort pages react only when they are stored.
    switch (page()) {
        case kBasePage:
            base_changed(c->id);
            break;
        case kSoundPage:
            sound_changed(c->id);
            break;
        case kPadPage:
            pad_changed(c->id);
            break;
        default:
            break;
    }
}

}  // namespace lv::dialogs
