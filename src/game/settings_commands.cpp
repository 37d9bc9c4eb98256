// The settings command: the settings dialog with its hooks into the engine's fonts (and
// the preview), its sound (mixer lines, voice and effect channels) and its pads.
#include <string>
#include <vector>

#include "dialogs/settings_dialog.h"
#include "game/engine.h"
#include "persist/shift_jis.h"
#include "text/font_list.h"
#include "text/font_locator.h"
#include "text/font_preview.h"

namespace lv {

void Engine::show_settings_dialog() {
    // The preview's slots live in a renderer of their own: the game's fonts stay as they
    // are while the dialog is open.
    text::TextRenderer preview_text;
    int voice_entry = -1;
    int se_entry = -1;

    dialogs::SettingsHooks h;
    // Fonts: the combo box, the sample, and the running text as the dialog leaves it.
    h.font.list = [] { return text::list_usable_fonts(); };
    h.font.installed_face = [](const std::string& face) -> std::string {
        const auto location = text::FontLocator::resolve(face, 0);
        if (!location) return {};
        return persist::utf8_to_sjis(location->family).value_or("");
    };
    h.font.draw_preview = [this, &preview_text](const std::string& face, int level, bool shadow) {
        text::draw_font_preview(preview_text, small_surface, face, level, shadow);
        return std::vector<uint32_t>(small_surface.pixels(),
                                     small_surface.pixels() + small_surface.pixel_count());
    };
    h.font.set_shadow = [this](bool on) { text.set_shadow(on); };
    h.font.recreate = [this] { create_fonts(); };

    // Sound: the mixer lines and channels at once, the samples, and putting them back.
    h.sound.set_mixer_volumes = [this](int32_t speaker, int32_t wave, int32_t midi) {
        audio::MixerVolumes& lines = sound.volumes();
        lines.set_speaker_volume(static_cast<uint32_t>(speaker));
        lines.set_wave_volume(static_cast<uint32_t>(wave));
        lines.set_midi_volume(static_cast<uint32_t>(midi));
    };
    h.sound.set_channel_volumes = [this](int32_t voice, int32_t se) {
        sound.set_voice_volume(voice);
        sound.set_se_volume(se);
    };
    h.sound.select_samples = [this, &voice_entry, &se_entry] {
        voice_entry = sound.current_voice_number();
        se_entry = sound.se_channel().current_entry();
        sound.stop_voice();
        sound.stop_se();
        // A name the archive lacks leaves the channel on its first entry.
        sound.select_voice_by_name(content.dialog_voice_sample);
        sound.se_channel().select_by_name(content.dialog_se_sample);
    };
    h.sound.play_voice_sample = [this] { sound.play_voice(); };
    h.sound.play_se_sample = [this] { sound.se_channel().play_current(); };
    h.sound.stop_samples = [this] {
        sound.stop_voice();
        sound.stop_se();
    };
    h.sound.restore_entries = [this, &voice_entry, &se_entry] {
        sound.stop_voice();
        sound.stop_se();
        sound.select_voice_by_number(voice_entry);
        sound.se_channel().select_by_number(se_entry);
    };
    h.sound.restore_mixer_volumes = [this] { apply_mixer_settings(); };
    h.sound.apply_music_setting = [this] { sound.set_no_bgm(settings.no_music == 1); };
    h.sound.music_output = sound.has_midi_output();

    // Pads: the attached ones, and the buttons pressed while the dialog is open.
    h.pad.list = [this] {
        std::vector<std::string> names;
        for (const platform::PadInfo& p : platform.pads()) names.push_back(p.name);
        return names;
    };
    h.pad.in_use = [this] {
        const auto pads = platform.pads();
        for (size_t i = 0; i < pads.size(); ++i)
            if (pads[i].id == pad.selected_id()) return static_cast<int>(i);
        return -1;
    };
    h.pad.poll_button = [this] {
        // No tick runs while the dialog is open: the pad's events are taken here.
        platform::InputEvent ev;
        while (platform.poll_pad_event(ev)) pad.on_event(ev, platform, settings, saved_settings);
        pad.update();
        for (int b = 0; b < input::pad_code::kButtons; ++b)
            if (pad.state().pressed(input::pad_code::kFirstButton + b)) return b;
        return -1;
    };
    h.pad.use = [this](int index) {
        const auto pads = platform.pads();
        if (index >= 0 && index < static_cast<int>(pads.size()))
            pad.use(pads[static_cast<size_t>(index)], settings, saved_settings);
    };

    h.to_utf8 = [](const std::string& sjis) { return persist::sjis_to_utf8_lossy(sjis); };
    h.to_sjis = [](const std::string& utf8) {
        return persist::utf8_to_sjis_keeping_what_fits(utf8);
    };
    h.set_comfort = [this](const persist::ComfortSettings& next) { change_comfort_settings(next); };

    dialogs::SettingsDialog dialog(settings, saved_settings, std::move(h), &comfort);
    run_dialog(dialog);
    // A dialog the platform could not show still closes: the samples and volumes go back.
    if (!dialog.result())
        dialog.notify(platform::kIdCancel, platform::Notification::Pressed, 0, "");
}

}  // namespace lv
