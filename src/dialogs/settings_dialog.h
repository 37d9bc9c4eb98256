#pragma once
// The settings dialog: pages of controls over a working copy of the settings, OK and
// cancel. Like the game's own page windows, only the page shown has controls: a page is
// loaded from the working copy when it is shown (each value clamped to what its control
// can hold) and stored back when another page is shown or the dialog closes. OK copies
// the working copy into the settings; cancel drops it. What the player hears and sees at
// once (mixer and channel volumes, the live shadow, the samples) goes through the hooks,
// and closing undoes or keeps it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "persist/comfort_settings.h"
#include "persist/settings.h"
#include "platform/dialog.h"
#include "text/font_preview.h"

namespace lv::dialogs {

// Pages, in the order of their tabs. The pad page is there only with the pad setting on,
// the comfort page ("拡張", our own options) only when the engine hands its options over:
// a tab's number is its page's only while every page before it is there.
enum SettingsPage : int {
    kBasePage = 0,
    kSoundPage,
    kSaveLoadPage,
    kDirectXPage,
    kPadPage,
    kComfortPage
};

namespace settings_id {
// Base page.
inline constexpr int kFontSelect = 1001;
inline constexpr int kMessageSpeed = 1002;
inline constexpr int kEffectSpeed = 1004;
inline constexpr int kDropShadow = 1005;
inline constexpr int kAntialias = 1006;
inline constexpr int kFontCombo = 1007;
inline constexpr int kPreview = 1008;
inline constexpr int kConfirmExit = 1009;
inline constexpr int kConfirmNewGame = 1010;
// Sound page: trackbars and the up-downs beside them.
inline constexpr int kSpeaker = 1021;
inline constexpr int kWave = 1025;
inline constexpr int kMidi = 1029;
inline constexpr int kVoice = 1031;
inline constexpr int kSe = 1032;
inline constexpr int kSpeakerPercent = 1041;
inline constexpr int kWavePercent = 1042;
inline constexpr int kMidiPercent = 1043;
inline constexpr int kPlaySe = 1098;
// The game numbers these 1045, 1046 and 1001, as the save and load page's two check boxes
// and the base page's button; those numbers still name them on this page.
inline constexpr int kVoiceSpin = 1301;
inline constexpr int kSeSpin = 1302;
inline constexpr int kPlayVoice = 1303;
// Save and load page.
inline constexpr int kSaveConfirmOverwrite = 1044;
inline constexpr int kSaveCloseOnDoubleClick = 1045;
inline constexpr int kSaveSelectLast = 1046;
inline constexpr int kSaveSelectSkipAuto = 1047;
inline constexpr int kLoadConfirm = 1048;
inline constexpr int kLoadCloseOnDoubleClick = 1049;
inline constexpr int kLoadSelectLast = 1050;
inline constexpr int kLoadSelectSkipAuto = 1051;
inline constexpr int kAutoSaveOn = 1053;
inline constexpr int kAutoSaveSlot = 1054;  // the edit with its up-down (1052)
inline constexpr int kAutoSaveComment = 1055;
// DirectX page.
inline constexpr int kUseDirectDraw = 1056;
inline constexpr int kUseDirectMusic = 1057;
inline constexpr int kNoMusic = 1058;
inline constexpr int kKeepWindowMode = 1060;
// Pad page: a radio button and the edit showing its button, per game function.
inline constexpr int kPadDisable = 1304;  // the game's 1001, which still names it here
inline constexpr int kPadList = 1115;     // the attached pads, by name
inline constexpr int kPadRadios[8] = {1099, 1101, 1102, 1103, 1106, 1100, 1104, 1105};
inline constexpr int kPadEdits[8] = {1107, 1108, 1110, 1111, 1114, 1109, 1112, 1113};
// Comfort page (numbers of our own, clear of the game's resources, as are all from 1201).
inline constexpr int kAutoAdvanceSpeed = 1201;
inline constexpr int kTextToClipboard = 1202;
inline constexpr int kTextToStdout = 1203;
inline constexpr int kLineBreaking = 1204;
inline constexpr int kRollbackDepth = 1205;
}  // namespace settings_id

// The preview picture's size.
inline constexpr int kPreviewWidth = text::kPreviewWidth;
inline constexpr int kPreviewHeight = text::kPreviewHeight;

// The fonts: what the base page offers and draws, and the running text's look.
struct SettingsFontHooks {
    // Face names (Shift-JIS) the font combo box offers, in the system's order.
    std::function<std::vector<std::string>()> list;
    // The installed face a stored name is drawn with (Shift-JIS), for a name that is not
    // itself in the list (the Windows default face, a face since removed).
    std::function<std::string(const std::string& face)> installed_face;
    // The font sample: kPreviewWidth x kPreviewHeight pixels drawn with the face, the
    // anti-alias level (1, 4, 5 or 6) and the shadow.
    std::function<std::vector<uint32_t>(const std::string& face, int level, bool shadow)>
        draw_preview;
    // The running text's shadow, at once.
    std::function<void(bool on)> set_shadow;
    // Closing: the fonts (face, anti-alias level, shadow) from the live settings.
    std::function<void()> recreate;
};

// The sound page: what is heard at once, the samples, and closing.
struct SettingsSoundHooks {
    // The speaker, WAVE and MIDI mixer lines (0..65535), at once.
    std::function<void(int32_t speaker, int32_t wave, int32_t midi)> set_mixer_volumes;
    // The voice and effect channels (decibels, -100..0), at once.
    std::function<void(int32_t voice, int32_t se)> set_channel_volumes;
    // Opening: remember the channels' entries, stop both, select the two samples.
    std::function<void()> select_samples;
    std::function<void()> play_voice_sample;
    std::function<void()> play_se_sample;
    std::function<void()> stop_samples;
    // Closing: stop both channels and select the remembered entries again.
    std::function<void()> restore_entries;
    // Closing, from the live settings: the four mixer lines, and whether music plays.
    std::function<void()> restore_mixer_volumes;
    std::function<void()> apply_music_setting;
    // Whether the runtime can play music at all (false: no MIDI output, as in a build
    // without a synthesizer); without it the music settings are grayed.
    bool music_output = true;
};

// The pad page (all may be empty): the names of the attached pads (UTF-8), which of them is
// in use (-1: none), the first button (0..31) pressed since the last call (-1: none), and
// the pad to use from now on (closing with OK).
struct SettingsPadHooks {
    std::function<std::vector<std::string>()> list;
    std::function<int()> in_use;
    std::function<int()> poll_button;
    std::function<void(int index)> use;
};

struct SettingsHooks {
    SettingsFontHooks font;
    SettingsSoundHooks sound;
    SettingsPadHooks pad;
    // Conversions between the game's code page and the dialog's UTF-8.
    std::function<std::string(const std::string& sjis)> to_utf8;
    std::function<std::string(const std::string& utf8)> to_sjis;
    // Closing with OK on a dialog with the comfort page: the options chosen (the engine
    // uses them and writes LantrnVo.ini; sys_.dat never holds them).
    std::function<void(const persist::ComfortSettings&)> set_comfort;
};

// A mixer volume's up-down: percent shown for a volume, and the volume a percent sets.
int mixer_percent(int32_t volume);
int32_t mixer_volume(int percent);

class SettingsDialog : public platform::Dialog {
  public:
    // `live` and `saved` are the running settings and the copy written to sys_.dat.
    // With `comfort`, the dialog has the comfort page, working on a copy of those options.
    SettingsDialog(persist::Settings& live, persist::Settings& saved, SettingsHooks hooks,
                   const persist::ComfortSettings* comfort = nullptr);

    const platform::DialogView& view() const override { return view_; }
    void notify(int control, platform::Notification what, int value,
                const std::string& text) override;
    std::optional<int> result() const override { return result_; }
    // The pad page's poll: a pressed button goes to the function whose radio is chosen.
    void frame() override;

    const persist::Settings& working() const { return working_; }
    const persist::ComfortSettings& comfort_working() const { return comfort_working_; }
    // The page shown (SettingsPage), whatever its tab's number.
    int page() const { return pages_.at(static_cast<size_t>(view_.tab)); }

  private:
    platform::ControlView* find(int id);
    int value_of(int id);
    platform::ControlView& add(int id, platform::ControlKind kind, std::string text = {});
    platform::ControlView& add_check(int id, std::string text, uint8_t setting);
    platform::ControlView& add_slider(int id, std::string caption, int min, int max, int value);
    platform::ControlView& add_spin(int id, int min, int max, int value);

    // Shows the page of tab `tab`.
    void show_page(int tab);
    void store_page();
    void build_base();
    void build_sound();
    void build_save_load();
    void build_directx();
    void build_pad();
    void build_comfort();
    void store_comfort();
    void refresh_pad_edits();
    void pad_changed(int id);
    void store_base();
    void store_sound();
    void store_save_load();
    void store_directx();

    // What a change does at once.
    void base_changed(int id);
    void sound_changed(int id);
    void repaint_preview();
    void close(int code);

    persist::Settings& live_;
    persist::Settings& saved_;
    SettingsHooks hooks_;
    persist::Settings working_;
    bool has_comfort_ = false;
    persist::ComfortSettings comfort_working_;
    std::vector<int> pages_;  // the page of each tab
    platform::DialogView view_;
    std::optional<int> result_;
    std::vector<std::string> fonts_;  // Shift-JIS, the combo's entries
    bool comment_edited_ = false;
    int chosen_pad_ = -1;  // the pad list's entry, kept across pages
};

}  // namespace lv::dialogs
