// The settings dialog as a model: its pages and texts, what each control writes into the
// settings block at OK and nothing at cancel, what is heard and seen at once and undone,
// and damaged settings shown as valid choices.
#include "dialogs/settings_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "persist/shift_jis.h"

namespace lv::dialogs {
namespace {

using platform::ControlKind;
using platform::kIdCancel;
using platform::kIdOk;
using platform::Notification;
namespace id = settings_id;

// Test texts are written in UTF-8, while the settings block and the font hooks hold Shift_JIS
// bytes. This converts a literal and unwraps the result directly.
std::string sjis(const std::string& utf8) {
    return persist::utf8_to_sjis(utf8).value();
}

// The engine around the dialog: every hook call, in order, and what it was given.
struct FakeEngine {
    persist::Settings live;
    persist::Settings saved;
    // Font names as Shift_JIS bytes, as the engine lists them; the combo shows them converted back
    // through to_utf8.
    std::vector<std::string> fonts = {sjis("IPAゴシック"), sjis("IPA明朝")};
    // Log of the hooks that have no value of their own (samples, pads, fonts, mixer, music), in
    // call order, so tests can compare whole sequences.
    std::vector<std::string> calls;
    struct Preview {
        std::string face;
        int level;
        bool shadow;
    };
    // Every draw_preview call is appended, so counting entries counts redraws.
    std::vector<Preview> previews;
    // -1 until set_mixer_volumes or restore_mixer_volumes runs, so a test can tell a call from
    // none.
    int speaker = -1, wave = -1, midi = -1;
    // Start at 1, which no slider position produces here (the dialog's values run from -100 to 0),
    // so an expected 0 also proves the hook was called.
    int voice_db = 1, se_db = 1;
    bool shadow = true;
    std::vector<std::string> pads;
    int pad_in_use = -1;
    // poll_button takes the front entry and returns -1 once the queue is empty.
    std::vector<int> presses;  // pad buttons, one taken per poll

    // Builds a fresh hook set whose lambdas capture this engine, so the engine must outlive any
    // dialog given these hooks.
    SettingsHooks hooks() {
        SettingsHooks h;
        h.font.list = [this] { return fonts; };
        // Only the default face constant resolves to an installed face, the first listed one; any
        // other face resolves to empty text.
        h.font.installed_face = [](const std::string& face) {
            return face == std::string(persist::kDefaultFontFace) ? sjis("IPAゴシック") : "";
        };
        h.font.draw_preview = [this](const std::string& face, int level, bool on) {
            previews.push_back({face, level, on});
            // Returns a full-size buffer filled with one colour; the tests check only its size and
            // the recorded arguments.
            return std::vector<uint32_t>(kPreviewWidth * kPreviewHeight, 0xFF008080u);
        };
        h.font.set_shadow = [this](bool on) { shadow = on; };
        h.sound.set_mixer_volumes = [this](int32_t s, int32_t w, int32_t m) {
            speaker = s;
            wave = w;
            midi = m;
        };
        h.sound.set_channel_volumes = [this](int32_t v, int32_t s) {
            voice_db = v;
            se_db = s;
        };
        h.sound.select_samples = [this] { calls.push_back("select samples"); };
        h.sound.play_voice_sample = [this] { calls.push_back("play voice"); };
        h.sound.play_se_sample = [this] { calls.push_back("play se"); };
        h.sound.stop_samples = [this] { calls.push_back("stop"); };
        h.sound.restore_entries = [this] { calls.push_back("restore entries"); };
        // What the engine does from the live settings, as it stands at the call.
        h.font.recreate = [this] {
            calls.push_back("fonts");
            // Reads live at call time, so after OK it sees the new drop_shadow and after cancel
            // the old one.
            shadow = live.drop_shadow == 1;
        };
        // Copies the live volumes into the mixer fields, so after cancel they show what live still
        // holds.
        h.sound.restore_mixer_volumes = [this] {
            calls.push_back("mixer");
            speaker = live.speaker_volume;
            wave = live.wave_volume;
            midi = live.midi_volume;
        };
        h.sound.apply_music_setting = [this] {
            // The logged text carries live.no_music, so a test sees which value the engine
            // applied.
            calls.push_back("music " + std::to_string(live.no_music));
        };
        h.to_utf8 = [](const std::string& s) { return persist::sjis_to_utf8_lossy(s); };
        // A failed conversion yields empty text instead of an error.
        h.to_sjis = [](const std::string& s) { return persist::utf8_to_sjis(s).value_or(""); };
        h.pad.list = [this] { return pads; };
        h.pad.in_use = [this] { return pad_in_use; };
        // One button per poll, consumed from the front; tests queue presses in advance and read
        // the rest of the queue to see how many were taken.
        h.pad.poll_button = [this] {
            if (presses.empty()) return -1;
            const int b = presses.front();
            presses.erase(presses.begin());
            return b;
        };
        // Logged with its index so a test can see which pad OK picked, or that none was.
        h.pad.use = [this](int index) { calls.push_back("use pad " + std::to_string(index)); };
        return h;
    }
};

// One thing the player does: a page shown, a value set, a button pressed.
struct Step {
    // Tab uses value as the page index. Set and Text both send Changed, one with a number and one
    // with text.
    enum Kind { Tab, Set, Press, Text } kind;
    int control = 0;
    int value = 0;
    std::string text;
};
Step tab(int page) {
    // The control id is 0 for a tab change; the dialog reads only the page in value.
    return {Step::Tab, 0, page, {}};
}
Step set(int control, int value) {
    return {Step::Set, control, value, {}};
}
Step press(int control) {
    return {Step::Press, control, 0, {}};
}
Step text(int control, std::string t) {
    return {Step::Text, control, 0, std::move(t)};
}

// Replays steps in order through notify, as the platform would deliver them; nothing is checked
// between steps.
void run(SettingsDialog& d, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Tab:
                d.notify(0, Notification::TabChanged, s.value, "");
                break;
            case Step::Set:
                d.notify(s.control, Notification::Changed, s.value, "");
                break;
            case Step::Press:
                d.notify(s.control, Notification::Pressed, 0, "");
                break;
            case Step::Text:
                d.notify(s.control, Notification::Changed, 0, s.text);
                break;
        }
    }
}

// Searches only the controls of the page now shown; nullptr means the id has no control there.
const platform::ControlView* control(const SettingsDialog& d, int control_id) {
    for (const auto& c : d.view().controls)
        if (c.id == control_id) return &c;
    return nullptr;
}

// A missing control fails the test and yields -999, which no control range here contains, so later
// checks fail too.
int value(const SettingsDialog& d, int control_id) {
    const auto* c = control(d, control_id);
    EXPECT_NE(c, nullptr) << control_id;
    return c ? c->value : -999;
}

// Four distinct volumes, so a mix-up between mixer channels shows. 40000 also gives a percent that
// is not round: 40000 * 100 / 65535 = 61.
persist::Settings start_settings() {
    persist::Settings s;
    s.speaker_volume = 40000;
    s.wave_volume = 30000;
    s.midi_volume = 20000;
    s.cd_volume = 10000;
    return s;
}

TEST(SettingsDialog, PagesControlsAndTexts) {
    FakeEngine e;
    e.live = start_settings();
    // The view exists from construction, showing the first page.
    SettingsDialog d(e.live, e.saved, e.hooks());
    EXPECT_EQ(d.view().title, "設定");
    EXPECT_EQ(d.view().tabs,
              (std::vector<std::string>{"基本", "サウンド", "セーブロード", "DirectX"}));
    struct Expected {
        int page, control;
        ControlKind kind;
        const char* text;
        int min, max;
    };
    // One row per control: its page, kind, and where set, its text and range. A null text skips
    // the text check; the range is checked only for sliders and spins.
    const std::vector<Expected> table = {
        {kBasePage, id::kMessageSpeed, ControlKind::Slider, nullptr, 0, 5},
        {kBasePage, id::kEffectSpeed, ControlKind::Slider, nullptr, 0, 5},
        {kBasePage, id::kAntialias, ControlKind::Slider, nullptr, 0, 3},
        {kBasePage, id::kDropShadow, ControlKind::CheckBox, "ドロップシャドウ", 0, 0},
        {kBasePage, id::kFontCombo, ControlKind::Combo, nullptr, 0, 0},
        {kBasePage, id::kFontSelect, ControlKind::Button, "フォント選択", 0, 0},
        {kBasePage, id::kConfirmExit, ControlKind::CheckBox,
         "ウィンドウを閉じる時に確認のメッセージを表示する", 0, 0},
        {kBasePage, id::kConfirmNewGame, ControlKind::CheckBox,
         "最初から始めるを選択した時に確認のメッセージを表示する", 0, 0},
        {kBasePage, id::kPreview, ControlKind::Picture, nullptr, 0, 0},
        {kSoundPage, id::kSpeaker, ControlKind::Slider, nullptr, 0, 65535},
        {kSoundPage, id::kWave, ControlKind::Slider, nullptr, 0, 65535},
        {kSoundPage, id::kMidi, ControlKind::Slider, nullptr, 0, 65535},
        {kSoundPage, id::kSpeakerPercent, ControlKind::Spin, nullptr, 0, 100},
        {kSoundPage, id::kWavePercent, ControlKind::Spin, nullptr, 0, 100},
        {kSoundPage, id::kMidiPercent, ControlKind::Spin, nullptr, 0, 100},
        {kSoundPage, id::kVoice, ControlKind::Slider, nullptr, 0, 100},
        {kSoundPage, id::kSe, ControlKind::Slider, nullptr, 0, 100},
        {kSoundPage, id::kVoiceSpin, ControlKind::Spin, nullptr, 0, 100},
        {kSoundPage, id::kSeSpin, ControlKind::Spin, nullptr, 0, 100},
        {kSoundPage, id::kPlayVoice, ControlKind::Button, "再生", 0, 0},
        {kSoundPage, id::kPlaySe, ControlKind::Button, "再生", 0, 0},
        {kSaveLoadPage, id::kSaveConfirmOverwrite, ControlKind::CheckBox,
         "上書きセーブ時に確認メッセージを表示する", 0, 0},
        {kSaveLoadPage, id::kSaveCloseOnDoubleClick, ControlKind::CheckBox,
         "項目をダブルクリックしてセーブした時、ダイアログを自動的に閉じる", 0, 0},
        {kSaveLoadPage, id::kSaveSelectLast, ControlKind::CheckBox,
         "ダイアログを開いた時、最後にセーブしたデータを自動的に選択する", 0, 0},
        {kSaveLoadPage, id::kSaveSelectSkipAuto, ControlKind::CheckBox,
         "ただしオートセーブでセーブされたデータは自動的に選択しない", 0, 0},
        {kSaveLoadPage, id::kLoadConfirm, ControlKind::CheckBox,
         "データロード時に確認メッセージを表示する", 0, 0},
        {kSaveLoadPage, id::kLoadCloseOnDoubleClick, ControlKind::CheckBox,
         "ダブルクリックで選択してロードした時、ダイアログを自動的に閉じる", 0, 0},
        {kSaveLoadPage, id::kLoadSelectLast, ControlKind::CheckBox,
         "ダイアログを開いた時、最後にセーブしたデータを自動的に選択する", 0, 0},
        {kSaveLoadPage, id::kLoadSelectSkipAuto, ControlKind::CheckBox,
         "ただしオートセーブでセーブされたデータは自動的に選択しない", 0, 0},
        {kSaveLoadPage, id::kAutoSaveOn, ControlKind::CheckBox, "オートセーブを有効にする", 0, 0},
        {kSaveLoadPage, id::kAutoSaveSlot, ControlKind::Spin, nullptr, 0, 99},
        {kSaveLoadPage, id::kAutoSaveComment, ControlKind::Edit, "オートセーブ", 0, 0},
        {kDirectXPage, id::kUseDirectDraw, ControlKind::CheckBox,
         "ウインドウ切り替えにDirectDrawを使用する", 0, 0},
        {kDirectXPage, id::kKeepWindowMode, ControlKind::CheckBox,
         "次回起動時に現在のウインドウモードで起動する", 0, 0},
        {kDirectXPage, id::kUseDirectMusic, ControlKind::CheckBox, "再生にDirectMusicを使用する", 0,
         0},
        {kDirectXPage, id::kNoMusic, ControlKind::CheckBox, "BGMを再生しない", 0, 0},
    };
    for (const Expected& x : table) {
        // Switches to the row's page first, because control() sees only the page shown.
        run(d, {tab(x.page)});
        const auto* c = control(d, x.control);
        ASSERT_NE(c, nullptr) << x.control;
        EXPECT_EQ(c->kind, x.kind) << x.control;
        EXPECT_EQ(c->tab, x.page) << x.control;
        EXPECT_TRUE(c->enabled) << x.control;
        if (x.text) {
            EXPECT_EQ(c->text, x.text) << x.control;
        }
        if (x.kind == ControlKind::Slider || x.kind == ControlKind::Spin) {
            EXPECT_EQ(c->min, x.min) << x.control;
            EXPECT_EQ(c->max, x.max) << x.control;
        }
    }
    run(d, {tab(kDirectXPage)});
    bool fixed_text = false;
    // This note has no id to look it up by, so the test scans every control's text.
    for (const auto& c : d.view().controls)
        fixed_text = fixed_text || c.text == "DirectXの設定は次回起動時から適用になります。";
    EXPECT_TRUE(fixed_text);
    EXPECT_EQ(control(d, kIdOk)->text, "OK");
    EXPECT_EQ(control(d, kIdCancel)->text, "ｷｬﾝｾﾙ");
    // Only the page shown has controls (several numbers mean one thing on one page and
    // another on the next).
    EXPECT_EQ(control(d, id::kMessageSpeed), nullptr);
}

TEST(SettingsDialog, PadPageOnlyWithThePadSetting) {
    FakeEngine e;
    // Without pad_enabled in the live block there is no pad page, whatever pads are attached.
    SettingsDialog without(e.live, e.saved, e.hooks());
    EXPECT_EQ(without.view().tabs.size(), 4u);

    FakeEngine p;
    p.live.pad_enabled = 1;
    // e.pads is empty here, so no pad is attached.
    SettingsDialog d(p.live, p.saved, p.hooks());
    ASSERT_EQ(d.view().tabs.size(), 5u);
    EXPECT_EQ(d.view().tabs[4], "ジョイスティック");
    // The stored pad is not attached: the page says so and still edits the table.
    run(d, {tab(kPadPage)});
    bool note = false;
    for (const auto& c : d.view().controls)
        note = note || c.text == "ジョイスティックが接続されていません";
    EXPECT_TRUE(note);
    // With no pad attached there is no pad list, yet the function radios are still there.
    EXPECT_EQ(control(d, id::kPadList), nullptr);
    EXPECT_EQ(control(d, id::kPadRadios[0])->text, "決定ボタン");
}

// Every control has a number of its own across the pages; where the game gives one number
// to controls on several pages (1001, 1045, 1046), that number names the one on the page
// shown, as input files written with the game's numbers do.
TEST(SettingsDialog, NoNumberNamesControlsOnTwoPagesAndTheGamesNumbersStillWork) {
    FakeEngine e;
    e.live.pad_enabled = 1;
    e.pads = {"pad"};
    persist::ComfortSettings comfort;
    // pad_enabled and a comfort block make all six pages exist, so every control is collected.
    SettingsDialog d(e.live, e.saved, e.hooks(), &comfort);
    std::map<int, int> page_of;
    for (int tab_index = 0; tab_index < static_cast<int>(d.view().tabs.size()); ++tab_index) {
        run(d, {tab(tab_index)});
        for (const auto& c : d.view().controls) {
            // Negative ids belong to controls that are not looked up by number. OK and Cancel
            // appear on every page, so they are left out of the uniqueness check.
            if (c.id < 0 || c.id == kIdOk || c.id == kIdCancel) continue;
            // emplace reports false when the id is already mapped, which names both pages in the
            // failure message.
            const auto [at, fresh] = page_of.emplace(c.id, d.page());
            EXPECT_TRUE(fresh) << c.id << " on pages " << at->second << " and " << d.page();
        }
    }
    // At least 50 distinct ids, so the walk did cover all the pages.
    EXPECT_GE(page_of.size(), 50u);

    struct Case {
        int page;
        std::vector<Step> steps;
        int control;       // the control the game's number reaches
        int value;         // its value after
        const char* call;  // a hook call it makes, or ""
    };
    // The same number reaches a different control on each page: 1045 sets the voice spin on the
    // sound page but a check box on the save/load page; 1001 plays the voice sample there but
    // clears the chosen function on the pad page.
    const Case cases[] = {
        {kSoundPage, {set(1045, 30)}, id::kVoiceSpin, 30, ""},
        {kSoundPage, {set(1046, 40)}, id::kSeSpin, 40, ""},
        {kSoundPage, {press(1001)}, id::kPlayVoice, 0, "play voice"},
        {kSaveLoadPage, {set(1045, 0)}, id::kSaveCloseOnDoubleClick, 0, ""},
        {kPadPage, {set(id::kPadRadios[1], 1), press(1001)}, id::kPadRadios[1], 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // All cases share one dialog, so the log is cleared before each and only that case's calls
        // are compared.
        e.calls.clear();
        run(d, {tab(c.page)});
        run(d, c.steps);
        EXPECT_EQ(value(d, c.control), c.value);
        // An empty call text means the case makes no hook call worth checking.
        if (*c.call) {
            EXPECT_EQ(e.calls, std::vector<std::string>{c.call});
        }
    }
    // "無効" cleared the chosen function's button.
    EXPECT_EQ(control(d, id::kPadEdits[1])->text, "----------");
    // Function 0 was not chosen, so it still shows its default from the settings block.
    EXPECT_EQ(control(d, id::kPadEdits[0])->text, "BUTTON 0");
    // The up-downs moved their trackbars, which the sound page keeps.
    run(d, {tab(kSoundPage)});
    // Values set on the sound page survive the trips to other pages made by the later cases.
    EXPECT_EQ(value(d, id::kVoice), 30);
    EXPECT_EQ(value(d, id::kSe), 40);
}

// A press while a function's radio is chosen assigns it; "無効" unassigns the chosen one.
struct PadAssignCase {
    const char* name;
    // Pad button numbers, handed out one per frame() poll.
    std::vector<int> presses;         // one per poll (frame)
    std::vector<Step> steps;          // before the polls
    // Stored codes are the button number plus 48 (button 9 is 57); 255 means unassigned.
    std::map<int, int32_t> expected;  // function -> code after OK (others: defaults)
};

TEST(SettingsDialog, PadPageAssignsTheButtonPressedToTheChosenFunction) {
    const std::vector<PadAssignCase> cases = {
        {"no radio chosen: the press is ignored", {9}, {}, {}},
        {"save gets button 9", {9}, {set(id::kPadRadios[2], 1)}, {{2, 57}}},
        // Cancel had button 3: it loses it.
        {"save gets button 3 from cancel", {3}, {set(id::kPadRadios[2], 1)}, {{2, 51}, {1, 255}}},
        {"the last press wins", {9, 12}, {set(id::kPadRadios[7], 1)}, {{7, 60}}},
        {"disable", {}, {set(id::kPadRadios[1], 1), press(id::kPadDisable)}, {{1, 255}}},
        {"the radio moves",
         {20},
         {set(id::kPadRadios[0], 1), set(id::kPadRadios[5], 1)},
         {{5, 68}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeEngine p;
        p.live.pad_enabled = 1;
        // Seeds a function holding a button, so taking that button from it can be checked.
        p.live.pad_assignment[1] = 51;   // cancel has button 3
        // 151 is above 83 and shows as unassigned, yet it is never touched, so OK writes it back
        // unchanged.
        p.live.pad_assignment[3] = 151;  // load: not a code, shown unassigned
        p.pads = {"Pad A"};
        p.pad_in_use = 0;
        p.presses = c.presses;
        SettingsDialog d(p.live, p.saved, p.hooks());
        run(d, {tab(kPadPage)});
        run(d, c.steps);
        // One more frame than queued presses, so every press is polled and a final poll finds the
        // queue empty.
        for (size_t i = 0; i < c.presses.size() + 1; ++i) d.frame();
        // Expected table: the block's defaults, the two seeded entries, then the case's changes.
        auto expected = persist::Settings{}.pad_assignment;
        expected[1] = 51;
        expected[3] = 151;
        for (const auto& [f, code] : c.expected) expected[static_cast<size_t>(f)] = code;
        // Display rule for a code: 255 or anything above 83 shows dashes; otherwise it shows
        // BUTTON and code - 48 (57 shows BUTTON 9).
        for (size_t f = 0; f < 8; ++f)
            EXPECT_EQ(control(d, id::kPadEdits[f])->text,
                      expected[f] == 255 || expected[f] > 83
                          ? "----------"
                          : "BUTTON " + std::to_string(expected[f] - 48))
                << f;
        run(d, {press(kIdOk)});
        EXPECT_EQ(p.live.pad_assignment, expected);
        // OK writes the pad table into both the live block and the saved copy.
        EXPECT_EQ(p.saved.pad_assignment, expected);
    }
}

// A button pressed before any function is chosen is not read (and so not lost): once the
// player picks the function, the press is there to be assigned.
TEST(SettingsDialog, PadPressesAreReadOnlyWhileAFunctionIsChosen) {
    FakeEngine p;
    p.live.pad_enabled = 1;
    p.pads = {"Pad A"};
    p.pad_in_use = 0;
    p.presses = {9};
    SettingsDialog d(p.live, p.saved, p.hooks());
    run(d, {tab(kPadPage)});
    // Three frames with no function chosen leave the queued press unread.
    for (int i = 0; i < 3; ++i) d.frame();
    EXPECT_EQ(p.presses, std::vector<int>{9}) << "read with no function chosen";
    run(d, {set(id::kPadRadios[2], 1)});
    // One frame after the radio is chosen takes the waiting press and assigns it to function 2.
    d.frame();
    EXPECT_TRUE(p.presses.empty());
    EXPECT_EQ(control(d, id::kPadEdits[2])->text, "BUTTON 9");
}

TEST(SettingsDialog, PadPageListsTheAttachedPadsAndOkUsesTheChosenOne) {
    FakeEngine p;
    p.live.pad_enabled = 1;
    p.pads = {"Pad A", "Pad B"};
    p.pad_in_use = 0;
    SettingsDialog d(p.live, p.saved, p.hooks());
    run(d, {tab(kPadPage)});
    ASSERT_NE(control(d, id::kPadList), nullptr);
    EXPECT_EQ(control(d, id::kPadList)->items, p.pads);
    // The list starts on the pad the engine reports in use.
    EXPECT_EQ(control(d, id::kPadList)->value, 0);
    run(d, {set(id::kPadList, 1), tab(kBasePage), tab(kPadPage)});
    EXPECT_EQ(control(d, id::kPadList)->value, 1);  // kept across pages
    run(d, {press(kIdOk)});
    // OK tells the engine to switch to the chosen pad, after its other calls.
    EXPECT_EQ(p.calls.back(), "use pad 1");

    FakeEngine same;
    same.live.pad_enabled = 1;
    same.pads = {"Pad A"};
    same.pad_in_use = 0;
    SettingsDialog unchanged(same.live, same.saved, same.hooks());
    run(unchanged, {tab(kPadPage), press(kIdOk)});
    // rfind at position 0 tests for a prefix: with the pad choice unchanged, OK makes no use-pad
    // call at all.
    for (const auto& call : same.calls) EXPECT_EQ(call.rfind("use pad", 0), std::string::npos);
}

// What each page's controls write into the block at OK; cancel after the same steps
// leaves both blocks as they were.
TEST(SettingsDialog, ControlChangesToBlockAtOkAndNothingAtCancel) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::function<void(persist::Settings&)> expected;
    };
    // Each case's steps, plus a function that applies to start_settings() the changes OK should
    // write. Under cancel, nothing should change.
    const std::vector<Case> cases = {
        {"speeds",
         {set(id::kMessageSpeed, 5), set(id::kEffectSpeed, 0)},
         [](persist::Settings& s) {
             s.message_speed = 5;
             s.effect_speed = 0;
         }},
        {"anti-alias lowest",
         {set(id::kAntialias, 0)},
         [](persist::Settings& s) { s.antialias_level = 1; }},
        {"anti-alias 1 and 2",
         {set(id::kAntialias, 1), set(id::kAntialias, 2)},
         [](persist::Settings& s) { s.antialias_level = 5; }},
        {"shadow and confirmations",
         {set(id::kDropShadow, 0), set(id::kConfirmExit, 0), set(id::kConfirmNewGame, 1)},
         [](persist::Settings& s) {
             s.drop_shadow = 0;
             s.confirm_exit = 0;
             s.confirm_new_game = 1;
         }},
        {"font chosen and taken",
         {set(id::kFontCombo, 1), press(id::kFontSelect)},
         [](persist::Settings& s) { persist::set_text(s.font_face, sjis("IPA明朝")); }},
        {"font chosen, not taken", {set(id::kFontCombo, 1)}, [](persist::Settings&) {}},
        {"mixer trackbars",
         {tab(kSoundPage), set(id::kSpeaker, 65535), set(id::kWave, 0), set(id::kMidi, 12345)},
         [](persist::Settings& s) {
             s.speaker_volume = 65535;
             s.wave_volume = 0;
             s.midi_volume = 12345;
         }},
        {"mixer up-downs",
         {tab(kSoundPage), set(id::kSpeakerPercent, 100), set(id::kWavePercent, 1),
          set(id::kMidiPercent, 0)},
         [](persist::Settings& s) {
             s.speaker_volume = 65500;
             s.wave_volume = 655;
             s.midi_volume = 0;
         }},
        {"voice and effects",
         {tab(kSoundPage), set(id::kVoice, 70), set(id::kSeSpin, 0)},
         [](persist::Settings& s) {
             s.voice_volume = -30;
             s.se_volume = -100;
         }},
        {"save and load checks",
         {tab(kSaveLoadPage), set(id::kSaveConfirmOverwrite, 0),
          set(id::kSaveCloseOnDoubleClick, 0), set(id::kSaveSelectLast, 0),
          set(id::kSaveSelectSkipAuto, 0), set(id::kLoadConfirm, 0),
          set(id::kLoadCloseOnDoubleClick, 0), set(id::kLoadSelectLast, 0),
          set(id::kLoadSelectSkipAuto, 0), set(id::kAutoSaveOn, 0)},
         [](persist::Settings& s) {
             s.save_confirm_overwrite = s.save_close_on_double_click = s.save_select_last =
                 s.save_select_skip_auto = 0;
             s.load_confirm = s.load_close_on_double_click = s.load_select_last =
                 s.load_select_skip_auto = 0;
             s.auto_save_on = 0;
         }},
        {"auto-save slot and comment",
         {tab(kSaveLoadPage), set(id::kAutoSaveSlot, 0), text(id::kAutoSaveComment, "自動")},
         [](persist::Settings& s) {
             s.auto_save_slot = 0;
             persist::set_text(s.auto_save_comment, sjis("自動"));
         }},
        {"changes kept across pages",
         {set(id::kMessageSpeed, 4), tab(kDirectXPage), set(id::kNoMusic, 1), tab(kBasePage),
          tab(kSoundPage), set(id::kSe, 50)},
         [](persist::Settings& s) {
             s.message_speed = 4;
             s.no_music = 1;
             // The effects slider at 50 is stored as 50 - 100 = -50.
             s.se_volume = -50;
         }},
    };
    for (const Case& c : cases) {
        // Each case runs twice, on a fresh engine each time, so the OK and cancel runs cannot
        // affect each other.
        for (const int close : {kIdOk, kIdCancel}) {
            FakeEngine e;
            e.live = start_settings();
            // Both blocks start equal, so after cancel either one differing from the start shows a
            // stray write.
            e.saved = e.live;
            // Kept as serialized bytes, so the cancel check compares every field, including those
            // the Settings type may not compare.
            const persist::SettingsBlock before = persist::serialize_settings(e.live);
            SettingsDialog d(e.live, e.saved, e.hooks());
            run(d, c.steps);
            run(d, {press(close)});
            EXPECT_EQ(d.result(), close) << c.name;
            persist::Settings expected = start_settings();
            if (close == kIdOk) c.expected(expected);
            // Compares serialized blocks, so any field changed outside the case's expectation
            // fails too.
            EXPECT_EQ(persist::serialize_settings(e.saved), persist::serialize_settings(expected))
                << c.name << " " << close;
            EXPECT_EQ(persist::serialize_settings(e.live), persist::serialize_settings(expected))
                << c.name << " " << close;
            if (close == kIdCancel) {
                // Cancel must leave the live block byte for byte as it was before the dialog
                // existed.
                EXPECT_EQ(persist::serialize_settings(e.live), before);
            }
        }
    }
}

// The DirectX page's values reach the saved copy; the running program keeps its own until
// the next start. Whether music plays is the one that changes at once.
TEST(SettingsDialog, NextStartValuesStayLiveAfterOk) {
    FakeEngine e;
    // Full-screen state is set before opening, so the test can check that OK leaves it alone.
    e.live.windowed = 0;  // running in full screen
    SettingsDialog d(e.live, e.saved, e.hooks());
    run(d, {tab(kDirectXPage), set(id::kUseDirectDraw, 0), set(id::kUseDirectMusic, 1),
            set(id::kKeepWindowMode, 1), set(id::kNoMusic, 1), press(kIdOk)});
    EXPECT_EQ(e.saved.use_directdraw, 0);
    EXPECT_EQ(e.saved.use_directmusic, 1);
    EXPECT_EQ(e.saved.keep_window_mode, 1);
    EXPECT_EQ(e.saved.no_music, 1);
    // The DirectX choices reach only the saved copy; live keeps its previous values (1, 0, 0)
    // until the next start.
    EXPECT_EQ(e.live.use_directdraw, 1);
    EXPECT_EQ(e.live.use_directmusic, 0);
    EXPECT_EQ(e.live.keep_window_mode, 0);
    // no_music alone is copied to live as well, and before the music hook runs, since that hook
    // reads live and logs 1.
    EXPECT_EQ(e.live.no_music, 1);
    EXPECT_EQ(e.live.windowed, 0);
    EXPECT_EQ(e.live.sound_on, 1);
    EXPECT_EQ(e.calls.back(), "music 1");
}

// Without a MIDI output (a build without a synthesizer) the music settings cannot work:
// they are grayed, say why, and a change aimed at them does nothing.
TEST(SettingsDialog, MusicSettingsAreGrayedWithoutAMidiOutput) {
    for (const bool output : {true, false}) {
        SCOPED_TRACE(output);
        FakeEngine e;
        SettingsHooks h = e.hooks();
        // The hook set is copied and this flag changed before the dialog takes it; the flag
        // decides whether the music controls work.
        h.sound.music_output = output;
        SettingsDialog d(e.live, e.saved, h);
        run(d, {tab(kDirectXPage)});
        for (const int id : {id::kUseDirectMusic, id::kNoMusic}) {
            const auto* c = control(d, id);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->enabled, output) << id;
        }
        bool says_why = false;
        for (const auto& c : d.view().controls)
            says_why = says_why || c.text.find("MIDI出力がありません") != std::string::npos;
        EXPECT_EQ(says_why, !output);
        // With no output, the dialog ignores these changes, so saved keeps 0 for both.
        run(d, {set(id::kUseDirectMusic, 1), set(id::kNoMusic, 1), press(kIdOk)});
        EXPECT_EQ(e.saved.use_directmusic, output ? 1 : 0);
        EXPECT_EQ(e.saved.no_music, output ? 1 : 0);
    }
}

TEST(SettingsDialog, MixerPercent) {
    // The percent is volume * 100 / 65535, rounded down: 655 gives 0.9995, so 0; 656 gives 1.001,
    // so 1; 32767 gives 49.99, so 49.
    const std::vector<std::pair<int32_t, int>> percent = {
        {0, 0}, {654, 0}, {655, 0}, {656, 1}, {32767, 49}, {65500, 99}, {65535, 100}};
    for (auto [volume, p] : percent) EXPECT_EQ(mixer_percent(volume), p) << volume;
    // The reverse is percent * 655, so 100 maps to 65500, not 65535, and 1 maps to 655, which
    // reads back as 0 percent.
    EXPECT_EQ(mixer_volume(100), 65500);
    EXPECT_EQ(mixer_volume(1), 655);
}

// Trackbars and up-downs follow each other, and every move is heard at once; cancel puts
// back what the live settings hold.
TEST(SettingsDialog, SoundPageIsHeardAtOnceAndCancelUndoesIt) {
    FakeEngine e;
    e.live = start_settings();
    e.live.voice_volume = -10;
    SettingsDialog d(e.live, e.saved, e.hooks());
    run(d, {tab(kSoundPage)});
    // Voice -10 shows as position 90, on the slider and the spin alike.
    EXPECT_EQ(value(d, id::kSpeakerPercent), 61);  // 40000 * 100 / 65535
    EXPECT_EQ(value(d, id::kVoice), 90);
    EXPECT_EQ(value(d, id::kVoiceSpin), 90);

    run(d, {set(id::kWavePercent, 100)});
    // The trackbar follows the spin at 100 * 655 = 65500. The spin keeps 100, although 65500 alone
    // would read back as 99.
    EXPECT_EQ(value(d, id::kWave), 65500);
    EXPECT_EQ(value(d, id::kWavePercent), 100);
    EXPECT_EQ(e.wave, 65500);
    // Each change sends all three mixer volumes together, so the speaker value comes from the
    // dialog's copy, not -1.
    EXPECT_EQ(e.speaker, 40000);
    run(d, {set(id::kWave, 65535)});
    EXPECT_EQ(value(d, id::kWavePercent), 100);
    run(d, {set(id::kWave, 1000)});
    // 1000 * 100 / 65535 = 1.5, so the spin shows 1, while the mixer gets the exact 1000.
    EXPECT_EQ(value(d, id::kWavePercent), 1);
    EXPECT_EQ(e.wave, 1000);
    run(d, {set(id::kSeSpin, 25)});
    EXPECT_EQ(value(d, id::kSe), 25);
    // The effects spin at 25 moves its trackbar and sends 25 - 100 = -75. The voice is sent too,
    // at its unchanged -10.
    EXPECT_EQ(e.se_db, -75);
    EXPECT_EQ(e.voice_db, -10);
    run(d, {set(id::kVoice, 100)});
    EXPECT_EQ(value(d, id::kVoiceSpin), 100);
    EXPECT_EQ(e.voice_db, 0);

    // Cancel restores the mixer from live and sends live's channel volumes again: voice -10 and
    // effects 0.
    run(d, {press(kIdCancel)});
    EXPECT_EQ(e.wave, 30000);
    EXPECT_EQ(e.speaker, 40000);
    EXPECT_EQ(e.midi, 20000);
    EXPECT_EQ(e.voice_db, -10);
    EXPECT_EQ(e.se_db, 0);
    // Nothing heard during the dialog was written into live.
    EXPECT_EQ(e.live.wave_volume, 30000);
}

// The samples are selected at opening and played by the two buttons; closing stops the
// channels and selects their entries again, before anything is applied.
TEST(SettingsDialog, SamplesSelectedPlayedAndEntriesRestored) {
    for (const int close : {kIdOk, kIdCancel}) {
        FakeEngine e;
        SettingsDialog d(e.live, e.saved, e.hooks());
        run(d, {tab(kSoundPage), press(id::kPlayVoice), press(id::kPlaySe), press(close)});
        // After OK the engine applies the music setting; after cancel it restores the mixer from
        // live. Either way this is the last call.
        const std::string applied = close == kIdOk ? "music 0" : "mixer";
        // Selection happens once, at opening. Closing restores the entries, then stops the
        // channels, before fonts and sound are applied.
        EXPECT_EQ(e.calls, (std::vector<std::string>{"select samples", "play voice", "play se",
                                                     "restore entries", "stop", "fonts", applied}))
            << close;
    }
}

// The shadow check box changes the running text at once; cancel puts the live setting
// back, OK keeps the new one.
TEST(SettingsDialog, ShadowIsSeenAtOnceAndCancelRestoresIt) {
    for (const int close : {kIdOk, kIdCancel}) {
        FakeEngine e;
        SettingsDialog d(e.live, e.saved, e.hooks());
        run(d, {set(id::kDropShadow, 0)});
        // set_shadow is called as soon as the box changes, before any close.
        EXPECT_FALSE(e.shadow);
        run(d, {press(close)});
        // Closing recreates fonts from live: OK has written 0 there, so the shadow is off; after
        // cancel live still holds the shadow setting, so it is on.
        EXPECT_EQ(e.shadow, close == kIdCancel);
    }
}

TEST(SettingsDialog, PreviewFollowsTheWorkingCopy) {
    FakeEngine e;
    e.live.antialias_level = 5;
    SettingsDialog d(e.live, e.saved, e.hooks());
    // The preview is on the base page, which is shown when the dialog opens, so no tab step is
    // needed.
    const auto* preview = control(d, id::kPreview);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->picture_width, kPreviewWidth);
    EXPECT_EQ(preview->picture_height, kPreviewHeight);
    EXPECT_EQ(preview->pixels.size(), static_cast<size_t>(kPreviewWidth) * kPreviewHeight);
    // Exactly one preview is drawn at construction, from the live face, level and shadow.
    ASSERT_EQ(e.previews.size(), 1u);
    EXPECT_EQ(e.previews[0].face, std::string(persist::kDefaultFontFace));
    EXPECT_EQ(e.previews[0].level, 5);
    EXPECT_TRUE(e.previews[0].shadow);

    run(d, {set(id::kAntialias, 0), set(id::kDropShadow, 0)});
    // Each of the two changes redraws once. The second keeps the level 1 set by the first and
    // turns the shadow off.
    ASSERT_EQ(e.previews.size(), 3u);
    EXPECT_EQ(e.previews[1].level, 1);
    EXPECT_EQ(e.previews[2].level, 1);
    EXPECT_FALSE(e.previews[2].shadow);
    // Choosing in the combo alone draws nothing new; the button takes the face.
    run(d, {set(id::kFontCombo, 1)});
    EXPECT_EQ(e.previews.size(), 3u);
    run(d, {press(id::kFontSelect)});
    ASSERT_EQ(e.previews.size(), 4u);
    EXPECT_EQ(e.previews[3].face, sjis("IPA明朝"));
    // The select button also writes the face into the dialog's working copy, which later preview
    // draws use.
    EXPECT_EQ(std::string(persist::text_of(d.working().font_face)), sjis("IPA明朝"));
}

TEST(SettingsDialog, FontComboNamesTheFaceInUse) {
    struct Case {
        std::string face;  // UTF-8
        int entry;
    };
    // entry is the expected combo index: an exact name match, the default face mapped through
    // installed_face to entry 0, or -1 when nothing matches.
    const std::vector<Case> cases = {
        {"IPA明朝", 1},
        {"ＭＳ ゴシック", 0},  // the Windows default stands for the installed gothic
        {"どこにもない書体", -1},
    };
    for (const Case& c : cases) {
        FakeEngine e;
        persist::set_text(e.live.font_face, sjis(c.face));
        SettingsDialog d(e.live, e.saved, e.hooks());
        const auto* combo = control(d, id::kFontCombo);
        ASSERT_NE(combo, nullptr);
        // The combo shows the engine's list converted to UTF-8, in list order.
        EXPECT_EQ(combo->items, (std::vector<std::string>{"IPAゴシック", "IPA明朝"}));
        EXPECT_EQ(combo->value, c.entry) << c.face;
        // Nothing chosen: the button keeps the stored face.
        run(d, {press(id::kFontSelect), press(kIdOk)});
        EXPECT_EQ(std::string(persist::text_of(e.saved.font_face)),
                  c.entry < 0 ? sjis(c.face) : sjis(c.entry == 1 ? "IPA明朝" : "IPAゴシック"));
    }
    // A face is named by its entry or by its text.
    FakeEngine e;
    SettingsDialog d(e.live, e.saved, e.hooks());
    // A Changed with text picks the entry whose name matches that text.
    d.notify(id::kFontCombo, Notification::Changed, 0, "IPA明朝");
    EXPECT_EQ(value(d, id::kFontCombo), 1);
    // An index past the two entries is ignored and the choice stays 1.
    d.notify(id::kFontCombo, Notification::Changed, 7, "");
    EXPECT_EQ(value(d, id::kFontCombo), 1);
}

// Damaged values open as the nearest valid choice; OK writes what the controls showed,
// cancel writes nothing.
TEST(SettingsDialog, BadValuesAreShownClamped) {
    FakeEngine e;
    // Every value here is outside its control's range; the block below checks each control's
    // clamped display.
    e.live.message_speed = 9;
    e.live.effect_speed = 200;
    e.live.antialias_level = 3;
    e.live.drop_shadow = 2;
    e.live.confirm_exit = 7;
    e.live.speaker_volume = -5;
    e.live.wave_volume = 70000;
    e.live.voice_volume = -150;
    e.live.se_volume = 20;
    e.live.auto_save_slot = 150;
    e.live.auto_save_on = 2;
    persist::set_text(e.live.font_face, sjis("どこにもない書体"));
    // A copy of the damaged block to compare against after cancel.
    const persist::Settings damaged = e.live;
    e.saved = damaged;

    {
        SettingsDialog d(e.live, e.saved, e.hooks());
        EXPECT_EQ(value(d, id::kMessageSpeed), 5);
        EXPECT_EQ(value(d, id::kEffectSpeed), 5);
        // Anti-alias level 3 shows as position 3, which OK later writes as level 6.
        EXPECT_EQ(value(d, id::kAntialias), 3);
        EXPECT_EQ(value(d, id::kDropShadow), 0);
        EXPECT_EQ(value(d, id::kConfirmExit), 0);
        // An unknown face leaves the combo at -1 rather than picking a nearest entry.
        EXPECT_EQ(value(d, id::kFontCombo), -1);
        run(d, {tab(kSoundPage)});
        EXPECT_EQ(value(d, id::kSpeaker), 0);
        EXPECT_EQ(value(d, id::kWave), 65535);
        EXPECT_EQ(value(d, id::kWavePercent), 100);
        // Voice -150 clamps to position 0 and effects 20 to position 100 (slider = 100 + value).
        EXPECT_EQ(value(d, id::kVoice), 0);
        EXPECT_EQ(value(d, id::kSe), 100);
        run(d, {tab(kSaveLoadPage)});
        EXPECT_EQ(value(d, id::kAutoSaveSlot), 99);
        EXPECT_EQ(value(d, id::kAutoSaveOn), 0);
        run(d, {set(id::kAutoSaveSlot, -4)});
        // A typed slot below the range is clamped to 0.
        EXPECT_EQ(value(d, id::kAutoSaveSlot), 0);
        run(d, {set(id::kAutoSaveSlot, 150), press(kIdCancel)});
    }
    // Cancel leaves both blocks with the damaged values, even though the controls showed them
    // clamped.
    EXPECT_EQ(persist::serialize_settings(e.live), persist::serialize_settings(damaged));
    EXPECT_EQ(persist::serialize_settings(e.saved), persist::serialize_settings(damaged));

    SettingsDialog d(e.live, e.saved, e.hooks());
    // Only page switches, then OK: the clamped values shown are written even though no control was
    // changed.
    run(d, {tab(kSoundPage), tab(kSaveLoadPage), press(kIdOk)});
    EXPECT_EQ(e.saved.message_speed, 5);
    EXPECT_EQ(e.saved.effect_speed, 5);
    EXPECT_EQ(e.saved.antialias_level, 6);
    EXPECT_EQ(e.saved.drop_shadow, 0);
    EXPECT_EQ(e.saved.confirm_exit, 0);
    EXPECT_EQ(e.saved.speaker_volume, 0);
    EXPECT_EQ(e.saved.wave_volume, 65535);
    // Position 0 is written as 0 - 100 = -100 and position 100 as 0.
    EXPECT_EQ(e.saved.voice_volume, -100);
    EXPECT_EQ(e.saved.se_volume, 0);
    EXPECT_EQ(e.saved.auto_save_slot, 99);
    EXPECT_EQ(e.saved.auto_save_on, 0);
    // The face is kept: the renderer falls back for it as it always has.
    EXPECT_EQ(std::string(persist::text_of(e.saved.font_face)), sjis("どこにもない書体"));
}

TEST(SettingsDialog, AutoSaveComment) {
    // An edited comment is cut to 255 bytes of whole characters.
    FakeEngine e;
    SettingsDialog d(e.live, e.saved, e.hooks());
    std::string long_text = "x";
    // One ASCII byte plus 200 two-byte characters makes 401 Shift_JIS bytes.
    for (int i = 0; i < 200; ++i) long_text += "あ";
    run(d, {tab(kSaveLoadPage)});
    EXPECT_EQ(control(d, id::kAutoSaveComment)->max_bytes, 255);
    run(d, {text(id::kAutoSaveComment, long_text), press(kIdOk)});
    // Whole characters only: 1 + 127 * 2 = 255 bytes, as 128 characters would need 257.
    EXPECT_EQ(persist::text_of(e.saved.auto_save_comment).size(), 255u);

    // An untouched one keeps its bytes, also those no character stands for.
    FakeEngine f;
    // Bytes that do not convert to UTF-8, so a round trip through the edit control could not keep
    // them.
    const std::string odd = "\x82\x01z";
    persist::set_text(f.live.auto_save_comment, odd);
    SettingsDialog g(f.live, f.saved, f.hooks());
    // Another control on the page changes, so OK writes the page, while the comment stays
    // untouched.
    run(g, {tab(kSaveLoadPage), set(id::kAutoSaveOn, 0), press(kIdOk)});
    EXPECT_EQ(std::string(persist::text_of(f.saved.auto_save_comment)), odd);
    EXPECT_EQ(f.saved.auto_save_on, 0);
}

TEST(SettingsDialog, NothingAfterTheEndAndNothingOnAnotherPage) {
    FakeEngine e;
    SettingsDialog d(e.live, e.saved, e.hooks());
    // The voice's up-down (the game's 1045) is on the sound page: on the base page there is
    // none.
    run(d, {set(id::kVoiceSpin, 3), set(1045, 3), tab(9), tab(-1)});
    EXPECT_EQ(d.page(), kBasePage);
    // After OK, later notifications are ignored: the result stays OK and speed 0 is not written.
    run(d, {press(kIdOk), set(id::kMessageSpeed, 0), press(kIdCancel)});
    EXPECT_EQ(d.result(), kIdOk);
    // message_speed keeps the value of a default block, 2.
    EXPECT_EQ(e.live.message_speed, 2);
    // The close sent live's voice volume, 0, rather than the 3 aimed at the missing spin; voice_db
    // started at 1, so the call is visible.
    EXPECT_EQ(e.voice_db, 0);
}

// The comfort page ("拡張") is the last tab, after the pad page when there is one. It works
// on a copy of the comfort options: OK hands the copy to the engine, cancel drops it, and
// the settings block (what goes to sys_.dat) is the same as without it.
TEST(SettingsDialog, ComfortPageHandsItsOptionsOverOnlyAtOk) {
    struct Case {
        const char* name;
        bool pad_page;
        int close;
    };
    // Cases: both pad layouts with OK, plus a cancel. The tab index differs by layout, the
    // behaviour does not.
    for (const Case c : {Case{"no pad page, OK", false, kIdOk}, Case{"pad page, OK", true, kIdOk},
                         Case{"cancel", false, kIdCancel}}) {
        SCOPED_TRACE(c.name);
        FakeEngine e;
        e.live.pad_enabled = c.pad_page ? 1 : 0;
        e.saved = e.live;
        // A dialog with no comfort block and the same starting settings; the blocks must match it
        // at the end.
        FakeEngine plain;  // the same dialog without the comfort page
        plain.live = e.live;
        plain.saved = e.saved;
        persist::ComfortSettings comfort;
        comfort.auto_advance_speed = 3;
        comfort.print_text = true;
        // Every set_comfort call is recorded, so the test can count handoffs as well as check
        // their contents.
        std::vector<persist::ComfortSettings> handed;
        SettingsHooks h = e.hooks();
        h.set_comfort = [&handed](const persist::ComfortSettings& s) { handed.push_back(s); };
        SettingsDialog d(e.live, e.saved, std::move(h), &comfort);
        SettingsDialog without(plain.live, plain.saved, plain.hooks());

        // The comfort page comes after the four fixed pages and the pad page, if there is one.
        const int comfort_tab = c.pad_page ? 5 : 4;
        ASSERT_EQ(d.view().tabs.size(), static_cast<size_t>(comfort_tab + 1));
        EXPECT_EQ(d.view().tabs.back(), "拡張");
        EXPECT_EQ(without.view().tabs.size(), static_cast<size_t>(comfort_tab));
        run(d, {tab(comfort_tab)});
        EXPECT_EQ(d.page(), kComfortPage);
        // Unlike the file's value(), a missing control yields -1 here without failing.
        const auto value = [&d](int control) {
            for (const auto& v : d.view().controls)
                if (v.id == control) return v.value;
            return -1;
        };
        // Left is fast, as on the message speed's slider: speed 3 of 10 sits at 8.
        EXPECT_EQ(value(id::kAutoAdvanceSpeed), 8);
        EXPECT_EQ(value(id::kTextToStdout), 1);
        EXPECT_EQ(value(id::kTextToClipboard), 0);
        EXPECT_EQ(value(id::kLineBreaking), 0);
        // 200 is the rollback depth of a default comfort block, since the test sets only the speed
        // and printing.
        EXPECT_EQ(value(id::kRollbackDepth), 200);
        // A value beyond the slider or the spin is kept within it; a page change keeps the
        // copy.
        run(d, {set(id::kAutoAdvanceSpeed, 42), set(id::kTextToClipboard, 1),
                set(id::kTextToStdout, 0), set(id::kLineBreaking, 1), set(id::kRollbackDepth, 5000),
                tab(kBasePage), tab(comfort_tab)});
        // 42 clamps to 10, which maps back to speed 11 - 10 = 1.
        EXPECT_EQ(value(id::kAutoAdvanceSpeed), 10);  // the slowest
        EXPECT_EQ(value(id::kRollbackDepth), 1000);
        run(d, {press(c.close)});
        run(without, {press(c.close)});
        // The caller's comfort block is only read: the dialog edits a copy.
        EXPECT_EQ(comfort.auto_advance_speed, 3);  // the engine's own copy is the engine's
        if (c.close == kIdOk) {
            ASSERT_EQ(handed.size(), 1u);
            persist::ComfortSettings expected;
            // Speed 1 comes from position 10. The other fields are the last values set, with the
            // depth clamped to 1000.
            expected.auto_advance_speed = 1;
            expected.copy_text_to_clipboard = true;
            expected.print_text = false;
            expected.line_breaking_rule = true;
            expected.rollback_depth = 1000;
            EXPECT_EQ(handed[0], expected);
        } else {
            EXPECT_TRUE(handed.empty());
        }
        // With or without the comfort page, the saved block and live settings end up the same.
        EXPECT_EQ(persist::serialize_settings(e.saved), persist::serialize_settings(plain.saved));
        EXPECT_EQ(e.live, plain.live);
    }
}

}  // namespace
}  // namespace lv::dialogs
